/*
 * Keeps one process-wide list of named options and actions, shows it as an ImGui window and writes
 * edits back through stored callbacks. The Add functions fill an Entry and hand it to Put, which
 * keeps the category list in step with the entries. Draw reads current values through the getters
 * and just notes what the user changed; once the window is closed it passes the change to
 * SetFloat, SetInt, SetBool or Invoke, which other code can call directly as well. Nothing is
 * drawn unless the shared state is both enabled and visible.
 */
#include "platform/ui/DebugPanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/ui/UiService.h"

namespace Platform {
namespace {

struct PanelState {
  std::vector<DebugPanel::Entry> entries;
  std::vector<std::string> categories;
  bool enabled = false;
  // True only while enabled is true: SetVisible and HandleInput check enabled first, and
  // SetEnabled(false) clears both.
  bool visible = false;
  Key toggle = Key::F1;
};
// Built on the first call, so code that registers options during static initialization finds it
// ready.
PanelState& ThePanel() {
  static PanelState s;
  return s;
}

// Derives the list from the entries instead of patching it: a category sits where its first entry
// sits and disappears with its last one. Entries in categories A, B, A give the list A, B.
void RebuildCategories() {
  PanelState& s = ThePanel();
  s.categories.clear();
  for (auto& e : s.entries)
    if (std::find(s.categories.begin(), s.categories.end(), e.category) == s.categories.end())
      s.categories.push_back(e.category);
}

void Put(DebugPanel::Entry entry) {
  UiService::Ensure();
  PanelState& s = ThePanel();
  for (auto& e : s.entries) {
    if (e.category == entry.category && e.name == entry.name) {
      // Replacing in place keeps the entry's position in the window. The category is the same by
      // the match above, so the category list needs no rebuild.
      e = std::move(entry);
      return;
    }
  }
  s.entries.push_back(std::move(entry));
  RebuildCategories();
}

// The category takes no part in the match: the first entry in list order with this name and kind
// is returned. The pointer goes into the vector, so adding or removing entries can invalidate it.
DebugPanel::Entry* FindMutable(std::string_view name, DebugPanel::Kind kind) {
  for (auto& e : ThePanel().entries)
    if (e.name == name && e.kind == kind) return &e;
  return nullptr;
}

void Notify(const DebugPanel::Entry& e) {
  if (e.onChanged) e.onChanged();
}

}  // namespace

bool DebugPanel::IsEnabled() { return ThePanel().enabled; }
void DebugPanel::SetEnabled(bool enabled) {
  UiService::Ensure();
  ThePanel().enabled = enabled;
  // Enabling again later leaves the panel hidden until the toggle key or SetVisible shows it.
  if (!enabled) ThePanel().visible = false;
}
bool DebugPanel::IsVisible() { return ThePanel().visible; }
void DebugPanel::SetVisible(bool visible) { ThePanel().visible = visible && ThePanel().enabled; }
Key DebugPanel::toggleKey() { return ThePanel().toggle; }
void DebugPanel::SetToggleKey(Key key) { ThePanel().toggle = key; }

void DebugPanel::AddFloat(std::string category, std::string name, std::function<float()> get,
                          std::function<void(float)> set, float min, float max, std::function<void()> onChanged) {
  Entry e;
  e.category = std::move(category);
  e.name = std::move(name);
  e.kind = Kind::Float;
  e.getFloat = std::move(get);
  e.setFloat = std::move(set);
  e.min = min;
  e.max = max;
  e.onChanged = std::move(onChanged);
  Put(std::move(e));
}

// Wraps the pointer in a getter and a setter and forwards to the overload above. The variable is
// read at each draw, so it must outlive the entry, and changes made to it elsewhere show up in the
// panel.
void DebugPanel::AddFloat(std::string category, std::string name, float* value, float min, float max,
                          std::function<void()> onChanged) {
  AddFloat(
      std::move(category), std::move(name), [value] { return *value; }, [value](float v) { *value = v; }, min, max,
      std::move(onChanged));
}

void DebugPanel::AddInt(std::string category, std::string name, std::function<int()> get, std::function<void(int)> set,
                        int min, int max, std::function<void()> onChanged) {
  Entry e;
  e.category = std::move(category);
  e.name = std::move(name);
  e.kind = Kind::Int;
  e.getInt = std::move(get);
  e.setInt = std::move(set);
  // Both kinds share the float bounds; whole numbers up to 16777216 in magnitude survive the round
  // trip back to int exactly.
  e.min = static_cast<float>(min);
  e.max = static_cast<float>(max);
  e.step = 1.f;
  e.onChanged = std::move(onChanged);
  Put(std::move(e));
}

void DebugPanel::AddInt(std::string category, std::string name, int* value, int min, int max,
                        std::function<void()> onChanged) {
  AddInt(
      std::move(category), std::move(name), [value] { return *value; }, [value](int v) { *value = v; }, min, max,
      std::move(onChanged));
}

void DebugPanel::AddBool(std::string category, std::string name, std::function<bool()> get,
                         std::function<void(bool)> set, std::function<void()> onChanged) {
  Entry e;
  e.category = std::move(category);
  e.name = std::move(name);
  e.kind = Kind::Bool;
  e.getBool = std::move(get);
  e.setBool = std::move(set);
  e.onChanged = std::move(onChanged);
  Put(std::move(e));
}

void DebugPanel::AddBool(std::string category, std::string name, bool* value, std::function<void()> onChanged) {
  AddBool(
      std::move(category), std::move(name), [value] { return *value; }, [value](bool v) { *value = v; },
      std::move(onChanged));
}

void DebugPanel::AddAction(std::string category, std::string name, std::function<void()> action) {
  Entry e;
  e.category = std::move(category);
  e.name = std::move(name);
  e.kind = Kind::Action;
  e.action = std::move(action);
  Put(std::move(e));
}

// Unlike the setters, this needs the category too, so an entry of the same name in another
// category stays.
bool DebugPanel::Remove(std::string_view category, std::string_view name) {
  auto& list = ThePanel().entries;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.category == category && e.name == name; });
  if (it == list.end()) return false;
  list.erase(it);
  RebuildCategories();
  return true;
}

// Drops the registrations but leaves the enabled and visible flags and the toggle key alone; Reset
// restores those too.
void DebugPanel::Clear() {
  ThePanel().entries.clear();
  ThePanel().categories.clear();
}

const std::vector<DebugPanel::Entry>& DebugPanel::entries() { return ThePanel().entries; }
const std::vector<std::string>& DebugPanel::categories() { return ThePanel().categories; }

// Matches by name alone, whatever the kind. The result points into the live list, so don't keep it
// across a registration or removal.
const DebugPanel::Entry* DebugPanel::Find(std::string_view name) {
  for (auto& e : ThePanel().entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Also returns false when the entry has no setter, and then the change callback does not run. The
// old value is not compared, so setting an equal value still calls both.
bool DebugPanel::SetFloat(std::string_view name, float value) {
  Entry* e = FindMutable(name, Kind::Float);
  if (!e || !e->setFloat) return false;
  // With a range of 0 to 10, a value of 12 is stored as 10. Equal bounds, such as the default 0
  // and 0, mean no limit. ImGui sliders accept typed values outside their range, so panel edits
  // need this as well.
  if (e->min < e->max) value = std::clamp(value, e->min, e->max);
  e->setFloat(value);
  Notify(*e);
  return true;
}

bool DebugPanel::SetInt(std::string_view name, int value) {
  Entry* e = FindMutable(name, Kind::Int);
  if (!e || !e->setInt) return false;
  if (e->min < e->max) value = std::clamp(value, static_cast<int>(e->min), static_cast<int>(e->max));
  e->setInt(value);
  Notify(*e);
  return true;
}

bool DebugPanel::SetBool(std::string_view name, bool value) {
  Entry* e = FindMutable(name, Kind::Bool);
  if (!e || !e->setBool) return false;
  e->setBool(value);
  Notify(*e);
  return true;
}

// An action has no value to change, so onChanged is not called.
bool DebugPanel::Invoke(std::string_view name) {
  Entry* e = FindMutable(name, Kind::Action);
  if (!e || !e->action) return false;
  e->action();
  return true;
}

void DebugPanel::HandleInput() {
  PanelState& s = ThePanel();
  if (s.enabled && Input::GetKeyDown(s.toggle)) s.visible = !s.visible;
}

void DebugPanel::Draw() {
  PanelState& s = ThePanel();
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  // ImGui widgets may only be submitted between NewFrame and the end of the frame; the flag from
  // imgui_internal.h tells whether one is open.
  if (!s.enabled || !s.visible || !ctx || !ctx->WithinFrameScope) return;

  // A change is applied after the window is closed: its callbacks may add or
  // remove entries.
  int changed = -1;
  float fValue = 0.f;
  int iValue = 0;
  bool bValue = false;

  // FirstUseEver applies these only when ImGui has no saved settings for the window, so a place
  // and size the user chose are kept.
  ImGui::SetNextWindowPos(ImVec2(10.f, 10.f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380.f, 420.f), ImGuiCond_FirstUseEver);
  bool open = true;
  if (ImGui::Begin("Options", &open)) {
    for (const std::string& category : s.categories) {
      if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const Entry& e = s.entries[i];
        if (e.category != category) continue;
        // The index keeps widget IDs distinct when two entries have the same name, since ImGui
        // otherwise derives the ID from the label.
        ImGui::PushID(static_cast<int>(i));
        switch (e.kind) {
          case Kind::Float: {
            float v = e.getFloat ? e.getFloat() : 0.f;
            // The widget edits a local copy. The setter runs after the window is closed, and the
            // getter supplies the new value at the next draw.
            bool edited = e.min < e.max ? ImGui::SliderFloat(e.name.c_str(), &v, e.min, e.max)
                                        : ImGui::DragFloat(e.name.c_str(), &v, e.step);
            if (edited) {
              changed = static_cast<int>(i);
              fValue = v;
            }
            break;
          }
          case Kind::Int: {
            int v = e.getInt ? e.getInt() : 0;
            bool edited = e.min < e.max
                              ? ImGui::SliderInt(e.name.c_str(), &v, static_cast<int>(e.min), static_cast<int>(e.max))
                              : ImGui::InputInt(e.name.c_str(), &v);
            if (edited) {
              changed = static_cast<int>(i);
              iValue = v;
            }
            break;
          }
          case Kind::Bool: {
            bool v = e.getBool ? e.getBool() : false;
            if (ImGui::Checkbox(e.name.c_str(), &v)) {
              changed = static_cast<int>(i);
              bValue = v;
            }
            break;
          }
          case Kind::Action:
            if (ImGui::Button(e.name.c_str())) changed = static_cast<int>(i);
            break;
        }
        ImGui::PopID();
      }
    }
  }
  // ImGui requires End for every Begin, even when Begin returns false for a collapsed window, so
  // this stays outside the if.
  ImGui::End();
  // The close button only hides the panel; it stays enabled, so the toggle key can bring it back.
  if (!open) s.visible = false;

  if (changed < 0 || changed >= static_cast<int>(s.entries.size())) return;
  const Entry& e = s.entries[static_cast<std::size_t>(changed)];
  std::string name = e.name;  // the callbacks may replace the entry
  switch (e.kind) {
    case Kind::Float: SetFloat(name, fValue); break;
    case Kind::Int: SetInt(name, iValue); break;
    case Kind::Bool: SetBool(name, bValue); break;
    case Kind::Action: Invoke(name); break;
  }
}

void DebugPanel::Reset() {
  PanelState& s = ThePanel();
  s.entries.clear();
  s.categories.clear();
  s.enabled = false;
  s.visible = false;
  s.toggle = Key::F1;
}

}  // namespace Platform
