/*
 * Holds the live tuning values in one shared object and ties them to the options panel through a
 * table of member pointers. RegisterInPanel turns each table row into panel callbacks; an edit
 * there runs the option's setter, which stores the value and fires a Hub signal with the option's
 * name, and then raises PropertyChanged. Code that calls a setter directly gets the Hub signal
 * alone. The actions bypass the stored values and go straight to the player profile or to a Hub
 * signal.
 */
#include "settings/SROptions.h"

#include "framework/signals/Hub.h"
#include "platform/host/Engine.h"
#include "platform/ui/DebugPanel.h"
#include "profile/PlayerProfile.h"

namespace {

// Initialised for its side effect, which hands Reset to the engine; the bool itself carries no
// information.
const bool g_reset = Platform::Engine::RegisterReset([] { SROptions::Reset(); });

using E = SROptions::Entry;
using Kind = E::Kind;
// These helpers fill Entry by position and so depend on its member order: getter and setter for
// float, int and bool, then invoke. Int passes two nulls to step over the float pair, Bool four
// and Action six; pointers left off the end default to null.
constexpr E Float(const char* n, const char* c, float (SROptions::*g)() const, void (SROptions::*st)(float)) {
  return {n, c, Kind::Float, g, st};
}
constexpr E Int(const char* n, const char* c, int (SROptions::*g)() const, void (SROptions::*st)(int)) {
  return {n, c, Kind::Int, nullptr, nullptr, g, st};
}
constexpr E Bool(const char* n, const char* c, bool (SROptions::*g)() const, void (SROptions::*st)(bool)) {
  return {n, c, Kind::Bool, nullptr, nullptr, nullptr, nullptr, g, st};
}
constexpr E Action(const char* n, const char* c, void (SROptions::*a)()) {
  return {n, c, Kind::Action, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, a};
}

// Option rows use the same N_ constants that the setters send, so the name in the panel and the
// name in the signal cannot drift apart. A new option needs a row here, a setter and a line in
// Reset.
const E kEntries[] = {
    Float(SROptions::N_MaxMoveSpeed, "Balance", &SROptions::MaxMoveSpeed, &SROptions::SetMaxMoveSpeed),
    Int(SROptions::N_StartBiggerCount, "Balance", &SROptions::StartBiggerCount, &SROptions::SetStartBiggerCount),
    Bool(SROptions::N_InterpolatePlayerDir, "Balance", &SROptions::InterpolatePlayerDir,
         &SROptions::SetInterpolatePlayerDir),
    Float(SROptions::N_DirInterpolationSpeed, "Balance", &SROptions::DirInterpolationSpeed,
          &SROptions::SetDirInterpolationSpeed),
    Float(SROptions::N_ShootingRange, "Battle", &SROptions::ShootingRange, &SROptions::SetShootingRange),
    Float(SROptions::N_ShootingAngle, "Battle", &SROptions::ShootingAngle, &SROptions::SetShootingAngle),
    Float(SROptions::N_ShootDelay, "Battle", &SROptions::ShootDelay, &SROptions::SetShootDelay),
    Int(SROptions::N_ShootCost, "Battle", &SROptions::ShootCost, &SROptions::SetShootCost),
    Int(SROptions::N_ShootDamage, "Battle", &SROptions::ShootDamage, &SROptions::SetShootDamage),
    Action("AddSoftCurrency1000", "Economy", &SROptions::AddSoftCurrency1000),
    Action("IncreasePlayer10", "Gameplay", &SROptions::IncreasePlayer10),
    Action("IncreasePlayer20", "Gameplay", &SROptions::IncreasePlayer20),
    Action("WinLevel", "Levels", &SROptions::WinLevel),
};

// Stores the value, then announces it under the option's name.
template <class T, class S>
void Store(T& field, T value, S& signal, const char* name) {
  // Stored first, so a listener that reads the option back through its getter sees the new value.
  // The old value is not compared: setting 5 over 5 still fires.
  field = value;
  signal.Fire(name, value);
}

}  // namespace

SROptions& SROptions::Current() {
  // Built on the first call and the same object from then on, so the panel callbacks can keep its
  // address.
  static SROptions current;
  return current;
}

bool SROptions::IsPanelEnabled() { return Platform::DebugPanel::IsEnabled(); }
void SROptions::SetPanelEnabled(bool enabled) { Platform::DebugPanel::SetEnabled(enabled); }

std::span<const SROptions::Entry> SROptions::Entries() { return kEntries; }

// Like the other setters, takes the value as given, with no range check.
void SROptions::SetMaxMoveSpeed(float value) {
  Store(_maxMoveSpeed, value, Data::Hub::SROptionsFloatChanged, N_MaxMoveSpeed);
}
void SROptions::SetStartBiggerCount(int value) {
  Store(_startBiggerCount, value, Data::Hub::SROptionsIntChanged, N_StartBiggerCount);
}
void SROptions::SetInterpolatePlayerDir(bool value) {
  Store(_interpolatePlayerDir, value, Data::Hub::SROptionsBoolChanged, N_InterpolatePlayerDir);
}
void SROptions::SetDirInterpolationSpeed(float value) {
  Store(_dirInterpolationSpeed, value, Data::Hub::SROptionsFloatChanged, N_DirInterpolationSpeed);
}
void SROptions::SetShootingRange(float value) {
  Store(_shootingRange, value, Data::Hub::SROptionsFloatChanged, N_ShootingRange);
}
void SROptions::SetShootingAngle(float value) {
  Store(_shootingAngle, value, Data::Hub::SROptionsFloatChanged, N_ShootingAngle);
}
void SROptions::SetShootDelay(float value) {
  Store(_shootDelay, value, Data::Hub::SROptionsFloatChanged, N_ShootDelay);
}
void SROptions::SetShootCost(int value) { Store(_shootCost, value, Data::Hub::SROptionsIntChanged, N_ShootCost); }
void SROptions::SetShootDamage(int value) { Store(_shootDamage, value, Data::Hub::SROptionsIntChanged, N_ShootDamage); }

// Changes the profile directly, while the other three actions just fire a signal and leave the
// effect to its subscribers.
void SROptions::AddSoftCurrency1000() { Profile::PlayerProfile::AddSoftCurrency(1000); }
void SROptions::IncreasePlayer10() { Data::Hub::IncreasePlayer.Fire(10); }
void SROptions::IncreasePlayer20() { Data::Hub::IncreasePlayer.Fire(20); }
void SROptions::WinLevel() { Data::Hub::SRCheatsLevelWin.Fire(); }

void SROptions::RegisterInPanel() {
  using Platform::DebugPanel;
  // The callbacks are kept beyond this call, so they capture this pointer and copies of the member
  // pointers, not the loop's reference.
  SROptions* o = &Current();
  for (const Entry& e : kEntries) {
    // An edit made in the panel calls the setter (which fires the option's
    // signal), then raises PropertyChanged for the panel.
    auto changed = [o, name = e.name] { o->OnPropertyChanged(name); };
    // A row has non-null pointers just for its own kind, so each case may use no other pair.
    switch (e.kind) {
      case Kind::Float:
        DebugPanel::AddFloat(
            e.category, e.name, [o, g = e.getFloat] { return (o->*g)(); },
            [o, st = e.setFloat](float v) { (o->*st)(v); }, 0.f, 0.f, changed);
        break;
      case Kind::Int:
        DebugPanel::AddInt(
            e.category, e.name, [o, g = e.getInt] { return (o->*g)(); }, [o, st = e.setInt](int v) { (o->*st)(v); }, 0,
            0, changed);
        break;
      case Kind::Bool:
        DebugPanel::AddBool(
            e.category, e.name, [o, g = e.getBool] { return (o->*g)(); }, [o, st = e.setBool](bool v) { (o->*st)(v); },
            changed);
        break;
      // An action changes no option, so it gets no changed callback and PropertyChanged stays
      // silent.
      case Kind::Action: DebugPanel::AddAction(e.category, e.name, [o, a = e.invoke] { (o->*a)(); }); break;
    }
  }
}

void SROptions::Reset() {
  // Writes the fields directly instead of through the setters, so no Hub signal announces the
  // return to zero.
  SROptions& o = Current();
  o._maxMoveSpeed = 0.f;
  o._startBiggerCount = 0;
  o._interpolatePlayerDir = false;
  o._dirInterpolationSpeed = 0.f;
  o._shootingRange = 0.f;
  o._shootingAngle = 0.f;
  o._shootDelay = 0.f;
  o._shootCost = 0;
  o._shootDamage = 0;
  o.PropertyChanged.ClearSubscribers();
  (void)g_reset;
}
