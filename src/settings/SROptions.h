#pragma once
#include <span>
#include <string_view>

#include "framework/signals/Signal.h"

// The tuning options of the in-game options panel: balance and battle values
// and four actions. Each option setter stores the value, then fires its Hub
// signal with the option's name and the value. Game components take these
// values over their own only while the panel is enabled.
class SROptions {
 public:
  static constexpr const char* N_MaxMoveSpeed = "MaxMoveSpeed";
  static constexpr const char* N_StartBiggerCount = "StartBiggerCount";
  static constexpr const char* N_InterpolatePlayerDir = "InterpolatePlayerDir";
  static constexpr const char* N_DirInterpolationSpeed = "DirInterpolationSpeed";
  static constexpr const char* N_ShootingRange = "ShootingRange";
  static constexpr const char* N_ShootingAngle = "ShootingAngle";
  static constexpr const char* N_ShootDelay = "ShootDelay";
  static constexpr const char* N_ShootCost = "ShootCost";
  static constexpr const char* N_ShootDamage = "ShootDamage";

  static SROptions& Current();

  // Whether the options panel is on for this run (off by default; the game's
  // command line turns it on).
  static bool IsPanelEnabled();
  static void SetPanelEnabled(bool enabled);
  // Lists the options and actions in the panel, by category.
  static void RegisterInPanel();

  float MaxMoveSpeed() const { return _maxMoveSpeed; }
  void SetMaxMoveSpeed(float value);
  int StartBiggerCount() const { return _startBiggerCount; }
  void SetStartBiggerCount(int value);
  bool InterpolatePlayerDir() const { return _interpolatePlayerDir; }
  void SetInterpolatePlayerDir(bool value);
  float DirInterpolationSpeed() const { return _dirInterpolationSpeed; }
  void SetDirInterpolationSpeed(float value);
  float ShootingRange() const { return _shootingRange; }
  void SetShootingRange(float value);
  float ShootingAngle() const { return _shootingAngle; }
  void SetShootingAngle(float value);
  float ShootDelay() const { return _shootDelay; }
  void SetShootDelay(float value);
  int ShootCost() const { return _shootCost; }
  void SetShootCost(int value);
  int ShootDamage() const { return _shootDamage; }
  void SetShootDamage(int value);

  void AddSoftCurrency1000();
  void IncreasePlayer10();
  void IncreasePlayer20();
  void WinLevel();

  // For the panel; the option setters do not raise it.
  SignalsFramework::Signal<std::string_view> PropertyChanged;
  void OnPropertyChanged(std::string_view propertyName) { PropertyChanged.Fire(propertyName); }

  // How the panel presents an option or action.
  struct Entry {
    enum class Kind { Float, Int, Bool, Action };
    const char* name;
    const char* category;
    Kind kind;
    float (SROptions::*getFloat)() const = nullptr;
    void (SROptions::*setFloat)(float) = nullptr;
    int (SROptions::*getInt)() const = nullptr;
    void (SROptions::*setInt)(int) = nullptr;
    bool (SROptions::*getBool)() const = nullptr;
    void (SROptions::*setBool)(bool) = nullptr;
    void (SROptions::*invoke)() = nullptr;
  };
  // In panel order.
  static std::span<const Entry> Entries();

  // Zero values and no listeners (each new engine).
  static void Reset();

 private:
  float _maxMoveSpeed = 0.f;
  int _startBiggerCount = 0;
  bool _interpolatePlayerDir = false;
  float _dirInterpolationSpeed = 0.f;
  float _shootingRange = 0.f;
  float _shootingAngle = 0.f;
  float _shootDelay = 0.f;
  int _shootCost = 0;
  int _shootDamage = 0;
};
