/*
 * Checks how the option values held by SROptions travel: a setter stores the value and fires the
 * Data::Hub signal for its type, and listeners take it from there. DebugPanelInitializer lists the
 * option table in Platform::DebugPanel and sends the defaults through the same setters, while
 * edits made in the panel come back through them too. Order matters throughout: the panel flag has
 * to be set before a component wakes, and a recorder sees only what fires after it has subscribed.
 * The last test covers loading the defaults from JSON and needs no engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <variant>

#include "SettingsTestSupport.h"
#include "framework/signals/Hub.h"
#include "platform/core/Component.h"
#include "platform/log/LogCapture.h"
#include "platform/ui/DebugPanel.h"
#include "profile/PlayerProfile.h"
#include "settings/DebugPanelDefaults.h"
#include "settings/DebugPanelInitializer.h"
#include "settings/SROptions.h"
#include "support/ProcessToken.h"

using RuntimeSettings::DebugPanelDefaults;
using RuntimeSettings::DebugPanelInitializer;
using Kind = SROptions::Entry::Kind;

namespace {

// Every option signal fired, in order: (signal, option name, value).
struct Fired {
  std::string signal;
  std::string name;
  // Equality also compares which alternative is held, so an int 1 does not match a bool true, and
  // an option sent with the wrong type fails the comparison.
  std::variant<float, int, bool> value;
  bool operator==(const Fired&) const = default;
};

class SROptionsTest : public SettingsTests::SettingsFixture {
 protected:
  // All three callbacks append to one list, so the order between signals of different types is
  // kept. The name is copied into a string because the entry outlives the view passed to the
  // callback.
  void Record() {
    Data::Hub::SROptionsFloatChanged.Subscribe([this](std::string_view n, float v) {
      fired.push_back({"Float", std::string(n), v});
    });
    Data::Hub::SROptionsIntChanged.Subscribe([this](std::string_view n, int v) {
      fired.push_back({"Int", std::string(n), v});
    });
    Data::Hub::SROptionsBoolChanged.Subscribe([this](std::string_view n, bool v) {
      fired.push_back({"Bool", std::string(n), v});
    });
  }
  DebugPanelInitializer& CreateInitializer(std::shared_ptr<const DebugPanelDefaults> defaults) {
    auto& go = MakeInactive("DebugPanel");
    auto& init = go.AddComponent<DebugPanelInitializer>();
    // Has to precede SetActive, because Awake runs on activation and would otherwise find no
    // defaults. Passing nullptr is allowed and gives the case without defaults.
    init._defaultOptions = std::move(defaults);
    go.SetActive(true);
    return init;
  }
  std::vector<Fired> fired;
};

TEST_F(SROptionsTest, EachSetterStoresItsValueAndFiresItsSignalWithItsName) {
  Record();
  int propertyChanged = 0;
  SROptions& o = SROptions::Current();
  o.PropertyChanged.Subscribe([&](std::string_view) { ++propertyChanged; });
  int options = 0;
  for (const auto& e : SROptions::Entries()) {
    // Actions have no value to set or read back, so they are left out of the count as well.
    if (e.kind == Kind::Action) continue;
    ++options;
    // Cleared for each option so that the comparison below expects exactly one signal; a missing
    // one and a repeated one both fail.
    fired.clear();
    SCOPED_TRACE(e.name);
    switch (e.kind) {
      case Kind::Float:
        (o.*e.setFloat)(3.5f);
        EXPECT_EQ((o.*e.getFloat)(), 3.5f);
        EXPECT_EQ(fired, (std::vector<Fired>{{"Float", e.name, 3.5f}}));
        break;
      case Kind::Int:
        (o.*e.setInt)(-4);
        EXPECT_EQ((o.*e.getInt)(), -4);
        EXPECT_EQ(fired, (std::vector<Fired>{{"Int", e.name, -4}}));
        break;
      case Kind::Bool:
        (o.*e.setBool)(true);
        EXPECT_TRUE((o.*e.getBool)());
        EXPECT_EQ(fired, (std::vector<Fired>{{"Bool", e.name, true}}));
        break;
      case Kind::Action: break;
    }
  }
  // The table has 13 entries, 4 of them actions. A new option changes this number and the list in
  // the next test.
  EXPECT_EQ(options, 9);
  EXPECT_EQ(propertyChanged, 0);  // the setters do not raise it
}

TEST_F(SROptionsTest, OptionsAndActionsCarryTheirCategories) {
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& e : SROptions::Entries()) got.emplace_back(e.name, e.category);
  // The order is compared too, not just the pairs.
  const std::vector<std::pair<std::string, std::string>> expected = {{"MaxMoveSpeed", "Balance"},
                                                                     {"StartBiggerCount", "Balance"},
                                                                     {"InterpolatePlayerDir", "Balance"},
                                                                     {"DirInterpolationSpeed", "Balance"},
                                                                     {"ShootingRange", "Battle"},
                                                                     {"ShootingAngle", "Battle"},
                                                                     {"ShootDelay", "Battle"},
                                                                     {"ShootCost", "Battle"},
                                                                     {"ShootDamage", "Battle"},
                                                                     {"AddSoftCurrency1000", "Economy"},
                                                                     {"IncreasePlayer10", "Gameplay"},
                                                                     {"IncreasePlayer20", "Gameplay"},
                                                                     {"WinLevel", "Levels"}};
  EXPECT_EQ(got, expected);
}

TEST_F(SROptionsTest, AddSoftCurrency1000CreditsTheProfileThroughItsSetter) {
  // Set before subscribing, so only the action's own change is recorded. Starting from 25 tells
  // adding from overwriting: 25 + 1000 gives 1025, not 1000.
  Profile::PlayerProfile::SetSoftCurrency(25);
  std::vector<int> balances;
  Data::Hub::SoftCurrencyChanged.Subscribe([&](int v) { balances.push_back(v); });
  SROptions::Current().AddSoftCurrency1000();
  EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), 1025);
  EXPECT_EQ(balances, (std::vector<int>{1025}));
}

TEST_F(SROptionsTest, TheOtherActionsFireTheirSignals) {
  std::vector<int> increases;
  int wins = 0;
  Data::Hub::IncreasePlayer.Subscribe([&](int v) { increases.push_back(v); });
  Data::Hub::SRCheatsLevelWin.Subscribe([&] { ++wins; });
  SROptions::Current().IncreasePlayer10();
  SROptions::Current().IncreasePlayer20();
  SROptions::Current().WinLevel();
  EXPECT_EQ(increases, (std::vector<int>{10, 20}));
  EXPECT_EQ(wins, 1);
}

// A stand-in for a gun: takes the shooting angle from the options when it is
// created, only while the panel is enabled, and follows later changes of it.
class AngleListener final : public Platform::Component {
 public:
  DASHERS_COMPONENT(AngleListener, Platform::Component)
  float _shootingAngle = 140.f;
  // Kept at half of _shootingAngle; Take writes both together.
  float _halfAngle = 70.f;

 protected:
  // The panel flag is read once, here, so enabling the panel later does not connect a listener
  // that is already awake. The current value is taken first, since the signal reports only later
  // changes.
  void Awake() override {
    if (!SROptions::IsPanelEnabled()) return;
    Take(SROptions::Current().ShootingAngle());
    Data::Hub::SROptionsFloatChanged
        .Subscribe([this](std::string_view name, float v) {
          // One signal carries all the float options, so without this check a new ShootDelay would
          // be taken as an angle.
          if (name == SROptions::N_ShootingAngle) Take(v);
        })
        .AddTo(gameObject());
  }

 private:
  void Take(float angle) {
    _shootingAngle = angle;
    _halfAngle = angle / 2.f;
  }
};

TEST_F(SROptionsTest, WithThePanelEnabledEveryListenerFollowsTheShootingAngle) {
  SROptions::SetPanelEnabled(true);
  auto defaults = std::make_shared<DebugPanelDefaults>();
  defaults->ShootingAngle = 140.f;
  // Has to run before the guns are created, as they read the angle in Awake. Without it the option
  // would still be 0 and the half angle 0 instead of 70.
  CreateInitializer(defaults);
  std::vector<AngleListener*> guns;
  for (int i = 0; i < 3; ++i) guns.push_back(&engine->scene().CreateGameObject("Gun").AddComponent<AngleListener>());
  for (auto* g : guns) EXPECT_FLOAT_EQ(g->_halfAngle, 70.f);

  // Starts after the initializer, which keeps the signals for the defaults out of the list.
  Record();
  SROptions::Current().SetShootingAngle(60.f);
  EXPECT_EQ(fired, (std::vector<Fired>{{"Float", "ShootingAngle", 60.f}}));
  for (auto* g : guns) {
    EXPECT_FLOAT_EQ(g->_shootingAngle, 60.f);
    EXPECT_FLOAT_EQ(g->_halfAngle, 30.f);
  }
}

TEST_F(SROptionsTest, WithThePanelDisabledListenersKeepTheirOwnValues) {
  ASSERT_FALSE(SROptions::IsPanelEnabled());
  auto& gun = engine->scene().CreateGameObject("Gun").AddComponent<AngleListener>();
  // Record is not called in this test because its own subscription would make this count 1.
  EXPECT_EQ(Data::Hub::SROptionsFloatChanged.SubscriberCount(), 0u);
  SROptions::Current().SetShootingAngle(60.f);
  EXPECT_FLOAT_EQ(gun._halfAngle, 70.f);
}

TEST_F(SROptionsTest, TheInitializerDoesNothingWhileThePanelIsDisabled) {
  Record();
  auto defaults = std::make_shared<DebugPanelDefaults>();
  // A nonzero default, so that reading 0 at the end shows it was not applied.
  defaults->ShootDamage = 3;
  CreateInitializer(defaults);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(Platform::DebugPanel::entries().empty());
  EXPECT_EQ(SROptions::Current().ShootDamage(), 0);
}

TEST_F(SROptionsTest, TheInitializerListsTheOptionsAndAssignsTheDefaultsInOrder) {
  SROptions::SetPanelEnabled(true);
  Record();
  auto defaults = std::make_shared<DebugPanelDefaults>(
      DebugPanelDefaults::LoadFromFile(SettingsTests::AssetPath("settings/DebugPanelDefaults.json").string()));
  CreateInitializer(defaults);
  // Values come from the loaded asset, so retuning it leaves this list valid; only the angle of
  // 140 below is pinned.
  const std::vector<Fired> expected = {
      {"Float", "MaxMoveSpeed", defaults->MaxMoveSpeed},
      {"Int", "StartBiggerCount", defaults->StartBiggerCount},
      {"Bool", "InterpolatePlayerDir", defaults->InterpolatePlayerDir},
      {"Float", "DirInterpolationSpeed", defaults->DirInterpolationSpeed},
      {"Float", "ShootingRange", defaults->ShootingRange},
      {"Float", "ShootingAngle", defaults->ShootingAngle},
      {"Float", "ShootDelay", defaults->ShootDelay},
      {"Int", "ShootCost", defaults->ShootCost},
      {"Int", "ShootDamage", defaults->ShootDamage},
  };
  EXPECT_EQ(fired, expected);
  EXPECT_FLOAT_EQ(SROptions::Current().ShootingAngle(), 140.f);  // the asset's value
  // The 13 entries reduce to 5 categories, each listed once in order of first appearance.
  EXPECT_EQ(Platform::DebugPanel::categories(),
            (std::vector<std::string>{"Balance", "Battle", "Economy", "Gameplay", "Levels"}));
  EXPECT_EQ(Platform::DebugPanel::entries().size(), SROptions::Entries().size());
}

TEST_F(SROptionsTest, WithoutDefaultsTheOptionsStayAtZeroAndNothingFires) {
  SROptions::SetPanelEnabled(true);
  Record();
  CreateInitializer(nullptr);
  // With null defaults no setter is called, yet the panel is still filled.
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(Platform::DebugPanel::entries().size(), SROptions::Entries().size());
  EXPECT_EQ(SROptions::Current().MaxMoveSpeed(), 0.f);
}

TEST_F(SROptionsTest, PanelEditsGoThroughTheSettersAndRaisePropertyChanged) {
  SROptions::SetPanelEnabled(true);
  CreateInitializer(nullptr);
  Record();
  std::vector<std::string> changed;
  SROptions::Current().PropertyChanged.Subscribe([&](std::string_view n) { changed.emplace_back(n); });
  Profile::PlayerProfile::SetSoftCurrency(0);
  EXPECT_TRUE(Platform::DebugPanel::SetFloat("ShootingAngle", 90.f));
  EXPECT_TRUE(Platform::DebugPanel::SetInt("ShootCost", 2));
  EXPECT_TRUE(Platform::DebugPanel::SetBool("InterpolatePlayerDir", true));
  EXPECT_TRUE(Platform::DebugPanel::Invoke("AddSoftCurrency1000"));
  EXPECT_EQ(fired,
            (std::vector<Fired>{
                {"Float", "ShootingAngle", 90.f}, {"Int", "ShootCost", 2}, {"Bool", "InterpolatePlayerDir", true}}));
  // Invoking the action adds nothing here or to the option signals; it shows only in the currency
  // balance. Since direct setter calls do not raise PropertyChanged, it belongs to the panel's
  // edit path.
  EXPECT_EQ(changed, (std::vector<std::string>{"ShootingAngle", "ShootCost", "InterpolatePlayerDir"}));
  EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), 1000);
}

TEST_F(SROptionsTest, ANewEngineStartsFromZeroValues) {
  SROptions::Current().SetShootDelay(2.f);
  host.reset();
  // Destroyed explicitly first, because assigning straight from make_unique would build the new
  // engine while the old one still existed.
  engine.reset();
  engine = std::make_unique<Platform::Engine>();
  EXPECT_EQ(SROptions::Current().ShootDelay(), 0.f);
  EXPECT_FALSE(SROptions::IsPanelEnabled());
}

TEST(DebugPanelDefaultsAsset, ADamagedFieldIsLoggedAndLeftAtZero) {
  auto path = std::filesystem::temp_directory_path() / ("dashers_defaults_" + TestSupport::ProcessToken() + ".json");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(path) << R"({"ShootingRange": "far", "ShootCost": 2})";
  Platform::LogCapture log;
  auto d = DebugPanelDefaults::LoadFromFile(path.string());
  std::filesystem::remove(path);
  // A string where a number is expected leaves that field at 0 and does not stop the load:
  // ShootCost, which follows it, is still read as 2.
  EXPECT_EQ(d.ShootingRange, 0.f);
  EXPECT_EQ(d.ShootCost, 2);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, path.filename().string()), 1);
}

}  // namespace
