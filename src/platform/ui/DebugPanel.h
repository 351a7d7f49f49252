#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Input.h"

namespace Platform {

// The in-game options panel: an ImGui window listing registered options and
// actions by category, shown and hidden by a key (F1 unless changed). Code
// fills the registry with fields (a getter and a setter, or a pointer) and
// actions; a change made in the panel calls the setter, then the change
// callback. `enabled` is the panel's switch for the whole run (off by
// default): while off it is never shown and game code keeps its own values.
class DebugPanel {
 public:
  enum class Kind { Float, Int, Bool, Action };

  struct Entry {
    std::string category;
    std::string name;
    Kind kind = Kind::Float;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<void()> action;
    std::function<void()> onChanged;
    float min = 0.f, max = 0.f;  // a slider when min < max, a drag field otherwise
    float step = 0.1f;
  };

  static bool IsEnabled();
  static void SetEnabled(bool enabled);
  static bool IsVisible();
  static void SetVisible(bool visible);
  static Key toggleKey();
  static void SetToggleKey(Key key);

  // Registration; an entry with the same category and name is replaced.
  static void AddFloat(std::string category, std::string name, std::function<float()> get,
                       std::function<void(float)> set, float min = 0.f, float max = 0.f,
                       std::function<void()> onChanged = {});
  static void AddFloat(std::string category, std::string name, float* value, float min = 0.f, float max = 0.f,
                       std::function<void()> onChanged = {});
  static void AddInt(std::string category, std::string name, std::function<int()> get, std::function<void(int)> set,
                     int min = 0, int max = 0, std::function<void()> onChanged = {});
  static void AddInt(std::string category, std::string name, int* value, int min = 0, int max = 0,
                     std::function<void()> onChanged = {});
  static void AddBool(std::string category, std::string name, std::function<bool()> get, std::function<void(bool)> set,
                      std::function<void()> onChanged = {});
  static void AddBool(std::string category, std::string name, bool* value, std::function<void()> onChanged = {});
  static void AddAction(std::string category, std::string name, std::function<void()> action);
  static bool Remove(std::string_view category, std::string_view name);
  static void Clear();

  static const std::vector<Entry>& entries();
  // Categories in order of first registration.
  static const std::vector<std::string>& categories();
  static const Entry* Find(std::string_view name);

  // The same paths a panel edit takes (setter, then the change callback);
  // false when no entry of that name and kind exists.
  static bool SetFloat(std::string_view name, float value);
  static bool SetInt(std::string_view name, int value);
  static bool SetBool(std::string_view name, bool value);
  static bool Invoke(std::string_view name);

  // Frame loop: the toggle key (input slot) and the window (inside an ImGui frame).
  static void HandleInput();
  static void Draw();
  static void Reset();
};

}  // namespace Platform
