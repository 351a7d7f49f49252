// Where the screens put things, judged the way a player would notice: an
// arrow under the leaderboard or on another arrow, a table taller than its
// rows, a notice over the table, a banner over the player, a landscape
// window laid out as a shrunken portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/signals/Hub.h"
#include "levels/LevelObject.h"
#include "match/MatchPlayerData.h"
#include "platform/app/Screen.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/PopupObject.h"
#include "ui/buttons/StateButton.h"
#include "ui/indicators/ArrowLayout.h"
#include "ui/indicators/Indicator.h"
#include "ui/indicators/IndicatorParts.h"
#include "ui/indicators/IndicatorSystem.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/screens/BattleScreen.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/WinScreen.h"

namespace {

using Data::Hub;
using Data::Matchmaking::MatchPlayerData;
using Platform::Rect;
using Platform::Vector2;
using Profile::PlayerProfile;
using UI::Indicators::ArrowSlot;

// The comparisons are strict, so rectangles that only touch do not overlap: one spanning x 0 to 10
// and one starting at x 10 give 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Half a unit of slack on each side absorbs rounding: an inner left edge 0.4 outside still passes,
// 0.6 outside fails.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
         inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
Rect WorldRectOf(const Platform::Component& c) { return c.GetComponent<Platform::RectTransform>()->WorldRect(); }
// Turns a centre and half extents into a corner and full size: centre (0, 0) with half (540, 960)
// becomes -540, -960, 1080, 1920.
Rect BoxAt(const Vector2& centre, const Vector2& half) {
  return {centre.x - half.x, centre.y - half.y, 2.f * half.x, 2.f * half.y};
}

// Calls ArrangeArrows directly, with no engine or scene. Coordinates have their origin in the
// middle of the layer and y grows upwards, so the table covers x -540 to -100 and y 560 to 960.
TEST(ArrowLayoutTest, ArrowsLeaveBlockedRectanglesAndEachOtherAndStayOnTheLayer) {
  const Vector2 layer(540.f, 960.f);  // half of 1080x1920
  const Vector2 half(70.f);
  const Rect board{-540.f, 560.f, 440.f, 400.f};  // the top-left table
  const Rect pause{400.f, 800.f, 140.f, 160.f};
  const std::array<Rect, 2> blocked{board, pause};
  struct Case {
    const char* what;
    std::vector<Vector2> desired;
  };
  // The recurring 470 and 890 are the layer's half size less the arrow's, 540 - 70 and 960 - 70:
  // the farthest out a centre can be while the arrow is still wholly on the layer.
  const Case cases[] = {
      {"under the table at the left edge", {{-470.f, 700.f}}},
      {"under the table at the top edge", {{-300.f, 890.f}}},
      {"in the top-left corner", {{-470.f, 890.f}}},
      {"under the pause button", {{470.f, 890.f}}},
      {"two on one spot of the right edge", {{470.f, 0.f}, {470.f, 0.f}}},
      {"three crowding the bottom edge", {{0.f, -890.f}, {30.f, -890.f}, {-20.f, -890.f}}},
      {"two at the table's foot", {{-470.f, 560.f}, {-470.f, 540.f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ArrowSlot> slots;
    for (const Vector2& d : c.desired) slots.push_back({d, half, {}});
    UI::Indicators::ArrangeArrows(slots, blocked, layer, 10.f);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const Rect r = BoxAt(slots[i].placed, half);
      EXPECT_TRUE(Inside(r, BoxAt({0.f, 0.f}, layer))) << "arrow " << i << " left the layer";
      for (const Rect& b : blocked) EXPECT_FALSE(Overlap(r, b)) << "arrow " << i << " at " << r.x << "," << r.y;
      // Starting at i + 1 checks each pair once and keeps an arrow from being compared with
      // itself.
      for (std::size_t j = i + 1; j < slots.size(); ++j)
        EXPECT_FALSE(UI::Indicators::BoxesOverlap(slots[i].placed, half, slots[j].placed, half))
            << "arrows " << i << " and " << j;
      // Rules out layouts that pass by parking arrows far away. The corner case needs the most
      // room: from (-470, 890) the arrow clears the table by going down to y 490, 400 away, or
      // right to x -30, 440 away, and both fit under 450.
      EXPECT_LT(glm::length(slots[i].placed - slots[i].desired), 450.f) << "near where it wanted to be";
    }
  }
  // A free arrow stays where it is.
  std::vector<ArrowSlot> lone{{{-470.f, -100.f}, half, {}}};
  UI::Indicators::ArrangeArrows(lone, blocked, layer, 10.f);
  EXPECT_EQ(lone[0].placed, Vector2(-470.f, -100.f));
}

// Adds the steps these tests share on top of the screens fixture: finding a scene object, changing
// the window shape and announcing a match table.
class HudLayoutTest : public TestSupport::ScreensFixture {
 protected:
  template <class T>
  T& Find() {
    // The scene must already contain a T, as the result is dereferenced without a check.
    return *scene().FindObjectOfType<T>();
  }
  // The frames after the change let the layout follow the new size before a test reads rectangles.
  void Shape(int width, int height) {
    Platform::Screen::SetSize(width, height);
    Frames(2);
  }
  // A match table of `count` players, the human one last.
  void Players(int count) {
    // Frees the entries of the previous call, so a test must not hold on to record pointers across
    // two calls.
    records.clear();
    list.clear();
    for (int i = 0; i < count; ++i) {
      auto r = std::make_unique<MatchPlayerData>();
      r->Name = i + 1 == count ? "Player" : "Bot" + std::to_string(i);
      // Scores drop by one per entry, so the list is already in score order: six players get 100
      // down to 95, with the human at 95.
      r->TotalScore = 100 - i;
      r->IsAlive = true;
      r->ControlledByPlayer = i + 1 == count;
      r->Color = Platform::Color(0.1f, 0.1f, 0.55f, 1.f);  // a dark blue, as some skins are
      list.push_back(r.get());
      // The pointer stays valid after the move into records, because moving a unique_ptr leaves
      // the object it owns where it is.
      if (r->ControlledByPlayer) Hub::PlayerDataAdded.Fire(r.get());
      records.push_back(std::move(r));
    }
    Hub::PlayersGenerated.Fire(&list);
    Frames(1);
  }
  // Owns the entries; list points at the same objects in the same order. Both are members, so they
  // outlive the signal that hands out the list's address.
  std::vector<std::unique_ptr<MatchPlayerData>> records;
  std::vector<MatchPlayerData*> list;
};

// Drives the real arrows in the running scene, where the layout test above feeds in bare numbers.
// The arrows are switched on by hand, so no dashers have to stand in the right places.
TEST_F(HudLayoutTest, ArrowsKeepOffTheLeaderboardThePauseButtonAndEachOther) {
  Tap(*lobby->_loadLevelBtn);
  Players(6);
  Hub::LevelGenerationCompleted.Fire(0, nullptr);  // the markers' updates run from here
  auto& system = Find<UI::Indicators::IndicatorSystem>();
  // Measured after the table is filled, since the panel's height depends on its number of rows.
  const Rect board = WorldRectOf(*Find<UI::Leaderboards::LeaderboardUI>()._panel);
  const Rect pause = WorldRectOf(*inGame->_pauseBtn);
  // Targets straight under the HUD, and three on one point of the left edge.
  const Vector2 points[] = {board.center(), pause.center(), {0.f, 300.f}, {0.f, 300.f}, {0.f, 310.f}};
  std::vector<UI::Indicators::ArrowIndicator*> arrows;
  // Borrows the system's first five indicators, so it must have created at least that many.
  for (std::size_t i = 0; i < std::size(points); ++i) {
    UI::Indicators::ArrowIndicator& arrow = *system._indicators[i]->_arrow;
    arrow.Toggle(true);
    arrow.UpdateState(points[i], 10 + static_cast<int>(i));
    arrows.push_back(&arrow);
  }
  // The layout gets a frame between the requested points and the reading of the rectangles; the
  // points themselves do collide.
  Frames(1);
  // Here the origin is the screen's corner, not its middle as in the layer coordinates of
  // ArrowLayoutTest.
  const Rect screen{0.f, 0.f, static_cast<float>(Platform::Screen::width()),
                    static_cast<float>(Platform::Screen::height())};
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    const Rect a = WorldRectOf(*arrows[i]);
    EXPECT_FALSE(Overlap(a, board)) << "arrow " << i << " under the leaderboard";
    EXPECT_FALSE(Overlap(a, pause)) << "arrow " << i << " under the pause button";
    EXPECT_TRUE(Inside(a, screen)) << "arrow " << i;
    for (std::size_t j = i + 1; j < arrows.size(); ++j)
      EXPECT_FALSE(Overlap(a, WorldRectOf(*arrows[j]))) << "arrows " << i << " and " << j;
  }
}

TEST_F(HudLayoutTest, TheLeaderboardIsAsTallAsItsRowsAndEveryNameReads) {
  Tap(*lobby->_loadLevelBtn);
  auto& board = Find<UI::Leaderboards::LeaderboardUI>();
  struct Case {
    int players;
    int rows;  // shown, the placeholder counted
  };
  // Nine players still give six rows, the cap. Three players come straight after nine to prove
  // that the panel shrinks again and does not merely grow.
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{6, 6}, Case{9, 6}, Case{3, 3}}) {
    Players(c.players);
    EXPECT_FLOAT_EQ(board._panel->sizeDelta().y, c.rows * board._rowHeight + board._panelPadding)
        << c.players << " players";
    const Rect panel = WorldRectOf(*board._panel);
    // Items are reused between tables, so those not shown are skipped: their rectangles may lie
    // outside the shorter panel.
    for (UI::Leaderboards::LeaderboardItem* item : board._items)
      if (item->shown()) {
        EXPECT_TRUE(Inside(WorldRectOf(*item), panel)) << "a row outside the panel";
      }
  }
  // A dark skin colour is lifted until it reads on the dark panel, keeping its hue.
  const Platform::Color shown = board._items[0]->_nameText->color();
  // The small allowance covers float rounding when a colour is lifted exactly to the 0.5 limit.
  EXPECT_GE(UI::Leaderboards::LeaderboardItem::Luminance(shown), 0.5f - 1e-4f);
  // In the record blue leads red by 0.45 (0.55 against 0.1). Lightening may narrow that lead, but
  // more than 0.2 of it has to remain.
  EXPECT_GT(shown.b, shown.r + 0.2f) << "still blue";
  const Platform::Color yellow(1.f, 0.9f, 0.2f, 1.f);  // light already: as it is
  EXPECT_EQ(UI::Leaderboards::LeaderboardItem::Readable(yellow, 0.5f), yellow);
}

// Both window shapes the game is played in.
struct WindowShape {
  int width, height;
};
// The first three have sides in the ratio 9:16, two of them lying on their side; 390x844 is
// slimmer, so its two sides ask for different scales.
const WindowShape kShapes[] = {{540, 960}, {1024, 576}, {1280, 720}, {390, 844}};

// All shapes run through one lobby, so this also covers a window that changes shape while the
// lobby is open.
TEST_F(HudLayoutTest, TheUiScalesByTheShorterSideAndALandscapeLobbyKeepsItsPiecesApart) {
  auto& canvas = *lobby->_loadLevelBtn->GetComponentInParent<Platform::Canvas>();
  for (const WindowShape s : kShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Shape(s.width, s.height);
    const float shorter = static_cast<float>(std::min(s.width, s.height));
    const float longer = static_cast<float>(std::max(s.width, s.height));
    // At 1280x720 both ratios are 0.667, while a scale taken from the width would be 1280 / 1080 =
    // 1.19. At 390x844 they are 0.361 and 0.440, and the smaller one keeps the layout within the
    // width.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), std::min(shorter / 1080.f, longer / 1920.f));
    const Rect screen{0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height)};
    const Platform::Component* pieces[] = {lobby->_loadLevelBtn,      lobby->_startBiggerBtn->_button,
                                           lobby->_playerNameInput,   lobby->_levelText,
                                           lobby->_soundBtn->_button, lobby->_vibroBtn->_button};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
      const Rect r = WorldRectOf(*pieces[i]);
      EXPECT_TRUE(Inside(r, screen)) << "piece " << i;
      for (std::size_t j = i + 1; j < std::size(pieces); ++j)
        EXPECT_FALSE(Overlap(r, WorldRectOf(*pieces[j]))) << "pieces " << i << " and " << j;
    }
  }
}

// Each pass shows the notices and both duel panels in one window shape, measures them against the
// table and the space of the player's label, and then ends the match before the next shape.
TEST_F(HudLayoutTest, NoticesKeepOffTheLeaderboardAndTheDuelBannerOffThePlayer) {
  Tap(*lobby->_loadLevelBtn);
  auto& board = Find<UI::Leaderboards::LeaderboardUI>();
  for (const WindowShape s : kShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Shape(s.width, s.height);
    // Filled again after each change of shape, so the table is measured at full height in the new
    // layout.
    Players(9);  // the tallest table
    Hub::CurrentPlayerConsumedDasher.Fire();
    Hub::CurrentPlayerConsumed.Fire();
    // The popups grow into place; measured earlier, they would be too small to reveal an overlap.
    Seconds(0.6f);  // fully grown
    const Rect table = WorldRectOf(*board._panel);
    EXPECT_FALSE(Overlap(WorldRectOf(*inGame->_killPopup), table)) << "KILL! runs into the table";
    EXPECT_FALSE(Overlap(WorldRectOf(*inGame->_playerKilledPopup), table));
    // The player's tower stands a little below the middle of the screen and
    // its label rises with it towards the top as it grows: the column above
    // 45 % of the height is the label's.
    const float unit = static_cast<float>(std::min(Platform::Screen::width(), Platform::Screen::height())) / 1080.f;
    // Worked for 1280x720: unit is 0.667 and foot is 324, so the label's column is 266.7 wide,
    // starts at x 506.7 and runs from y 324 up to 720.
    const float foot = Platform::Screen::height() * 0.45f;
    const Rect label{Platform::Screen::width() * 0.5f - 200.f * unit, foot, 400.f * unit,
                     Platform::Screen::height() - foot};
    EXPECT_FALSE(Overlap(WorldRectOf(*inGame->_killPopup), label)) << "KILL! over the player's own label";
    Hub::BattleStarted.Fire();
    Seconds(0.4f);  // popped in
    // Both panels are switched on by hand, so each is checked whichever of them the signal has
    // brought up.
    for (Platform::GameObject* panel : {battle->_prepeareToBattleUI, battle->_battleUI}) {
      panel->SetActive(true);
      // The band is the parent of the first text found in the panel, and its rectangle is the one
      // compared, not the panel's own.
      const auto* band = panel->GetComponentInChildren<Platform::Text>()->transform().parent();
      EXPECT_FALSE(Overlap(band->gameObject().GetComponent<Platform::RectTransform>()->WorldRect(), label))
          << panel->name() << " covers the player's label: band "
          << band->gameObject().GetComponent<Platform::RectTransform>()->WorldRect().y << "+"
          << band->gameObject().GetComponent<Platform::RectTransform>()->WorldRect().height << " label " << label.y
          << "+" << label.height;
      EXPECT_FALSE(Overlap(band->gameObject().GetComponent<Platform::RectTransform>()->WorldRect(), table));
      EXPECT_FALSE(Overlap(band->gameObject().GetComponent<Platform::RectTransform>()->WorldRect(),
                           WorldRectOf(*inGame->_killPopup)))
          << "the duel's first kill would write KILL! over the banner";
    }
    // Ends this pass's match and gives the screens time to react before the window changes shape.
    Hub::GameOver.Fire({});
    Seconds(2.f);
  }
}

// Follows a lost match from the player's death to the fail screen. The order of the signals and of
// the changes to the records is what fixes the expected place.
TEST_F(HudLayoutTest, ResultsCentreTheRewardAndSayThePlaceKillsAndMass) {
  Tap(*lobby->_loadLevelBtn);
  Players(5);
  // Still the lowest score, and a number no other record has, so the mass text cannot pass by
  // showing another player's.
  records[4]->TotalScore = 57;  // the player
  PlayerProfile::Stats().Kills = 2;
  // Four of the five are alive at the player's death, the player included, which makes the place
  // #4.
  records[1]->IsAlive = false;  // one bot out: three are left when the player is eaten
  Hub::CurrentPlayerConsumed.Fire();
  // Were the place worked out only at GameOver, this second loss would leave three alive and the
  // screen would say #3.
  records[2]->IsAlive = false;  // eaten while the fail screen waits: no change of place
  Hub::GameOver.Fire({});
  // One digit and four digits, because the block's width, and with it the centring, changes with
  // the text.
  for (int reward : {7, 1234}) {
    Hub::PlayerRewardCalculated.Fire(reward);
    Seconds(1.2f);
    // A fatal check, since positions read from a screen that is not showing would mean nothing.
    ASSERT_TRUE(fail->visible());
    const Rect coin = WorldRectOf(*fail->_rewardCoin);
    const Rect text = WorldRectOf(*fail->_rewardText);
    // The text's rectangle can be wider than its characters, so the visible right end comes from
    // the preferred width. That is in local units; world width over local width converts it: at a
    // ratio of 0.5, a preferred 80 covers 40 on screen.
    const float textRight = text.x + fail->_rewardText->preferredSize().x *
                                         fail->_rewardText->GetComponent<Platform::RectTransform>()->WorldRect().width /
                                         fail->_rewardText->GetComponent<Platform::RectTransform>()->rect().width;
    const float blockCentre = (coin.x + textRight) * 0.5f;
    // The restart button's middle stands for the middle of the card.
    const float cardCentre = WorldRectOf(*fail->_restartBtn).center().x;
    EXPECT_NEAR(blockCentre, cardCentre, 3.f) << "coin and +" << reward << " centred on the card";
  }
  EXPECT_EQ(fail->_placeText->text(), "#4");
  EXPECT_EQ(fail->_killsText->text(), "2");
  EXPECT_EQ(fail->_massText->text(), "57");
}

// The cases run in order on one lobby and build on each other: the last one relies on the purchase
// made in the one before.
TEST_F(HudLayoutTest, StartBiggerShowsThreeLooksForAffordableTooDearAndBought) {
  UI::Buttons::StateButton& bigger = *lobby->_startBiggerBtn;
  struct Case {
    int balance;
    bool buy;
    Platform::GameObject* look;
  };
  // 99 and 100 sit on either side of the price, so a comparison that is off by one shows up.
  const Case cases[] = {
      {99, false, bigger._disabledState},
      {100, false, bigger._enabledState},
      {100, true, lobby->_startBiggerBought},
      {500, false, lobby->_startBiggerBought},  // rich again: still bought
  };
  for (const Case& c : cases) {
    PlayerProfile::SetSoftCurrency(c.balance);
    // The balance is set first, so the tap finds enough money for the purchase.
    if (c.buy) Tap(*bigger._button);
    int shown = 0;
    for (Platform::GameObject* look : {bigger._enabledState, bigger._disabledState, lobby->_startBiggerBought}) {
      shown += look->activeSelf() ? 1 : 0;
      EXPECT_EQ(look->activeSelf(), look == c.look) << "balance " << c.balance << ", look " << look->name();
    }
    EXPECT_EQ(shown, 1);
  }
  // Starting a match uses up the purchase. The balance was last set to 500, which covers the
  // price, so back in the lobby the enabled look is expected and not the disabled one.
  Tap(*lobby->_loadLevelBtn);
  Hub::RequestLobbyTransition.Fire();
  EXPECT_TRUE(bigger._enabledState->activeSelf()) << "the bought start was used: on sale again";
  EXPECT_FALSE(lobby->_startBiggerBought->activeSelf());
}

}  // namespace
