#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace RuntimeSettings {

struct DebugPanelDefaults;

// When created, and only while the options panel is enabled: lists the tuning
// options in the panel and gives them their default values through the
// setters (each fires its signal).
class DebugPanelInitializer final : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(DebugPanelInitializer, Platform::Behaviour)
  std::shared_ptr<const DebugPanelDefaults> _defaultOptions;

  // The panel's switch for the run (the command line sets it).
  static bool PanelEnabled();
  static void SetPanelEnabled(bool enabled);

 protected:
  void Awake() override;
};

}  // namespace RuntimeSettings
