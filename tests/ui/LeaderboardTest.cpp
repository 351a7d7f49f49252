/*
 * Drives a leaderboard of hand-built rows through hub signals and reads it back as short strings,
 * one per row, to compare with an expected table. A test first builds the board, then announces a
 * list of players, which also starts the game and runs a frame, and then reads the rows. Later
 * changes of score or life are made on those same player objects and followed by more frames. Rows
 * and players are only ever appended to the fixture's lists, so a test that builds several boards
 * has to empty both lists between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/signals/Hub.h"
#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardUI.h"

namespace {

using Data::Hub;
using Data::Matchmaking::MatchPlayerData;
using UI::Leaderboards::LeaderboardItem;

// A table of `rows` rows and a list of players named P0, P1, ... in list
// order (sorted by the test as the matchmaker would).
class LeaderboardTest : public TestSupport::EngineFixture {
 protected:
  // The object stays inactive until the board and its rows are fully wired. Without highlights the
  // marker objects still exist and only the flag is off, so a row that ignored the flag would be
  // seen to light up.
  void Build(int rows, bool highlights = true) {
    Platform::GameObject& go = Make("Leaderboard");
    go.SetActive(false);
    // The root is a child and not the board's own object, so hiding the table leaves the object
    // that carries the board active, and a later start can show it again.
    root = &Make("Root", &go.transform());
    placeholder = &Make("Placeholder", &root->transform());
    // Starts hidden, as do both highlights of each row, so one found active was switched on by the
    // board.
    placeholder->SetActive(false);
    auto& board = go.AddComponent<UI::Leaderboards::LeaderboardUI>();
    board._root = root;
    board._placeholder = placeholder;
    for (int i = 0; i < rows; ++i) {
      Platform::GameObject& row = Make("Row", &root->transform());
      auto& item = row.AddComponent<LeaderboardItem>();
      item._sceneObject = &row;
      item._hasHighlight = highlights;
      auto text = [&](const char* name) {
        Platform::GameObject& t = Make(name, &row.transform());
        t.AddComponent<Platform::RectTransform>();
        return &t.AddComponent<Platform::Text>();
      };
      item._positionText = text("Rank");
      item._nameText = text("Name");
      item._totalMassText = text("Mass");
      item._highlightGO = &Make("Highlight", &row.transform());
      item._highlightGO->SetActive(false);
      item._deathHighlightGO = &Make("Dead", &row.transform());
      item._deathHighlightGO->SetActive(false);
      items.push_back(&item);
      // Same order as `items`, so index i means the same row to the test and to the board.
      board._items.push_back(&item);
    }
    go.SetActive(true);
  }
  // Players with these scores (list order), alive unless marked; `human` is the player's index.
  void Players(const std::vector<int>& scores, const std::vector<bool>& alive, int human) {
    // Scores must come in falling order, since nothing here sorts them. An empty `alive` means
    // everyone lives; otherwise it needs one entry for each score.
    for (std::size_t i = 0; i < scores.size(); ++i) {
      auto p = std::make_unique<MatchPlayerData>();
      p->Name = "P" + std::to_string(i);
      p->TotalScore = scores[i];
      p->IsAlive = alive.empty() || alive[i];
      p->ControlledByPlayer = static_cast<int>(i) == human;
      // Red rises by 0.1 with the index, so a row's colour tells whose it is, and a green of 0.8
      // keeps it apart from the grey of the consumed.
      p->Color = Platform::Color(0.1f * static_cast<float>(i), 0.8f, 0.2f, 1.f);
      // The plain pointer is taken before the move, which leaves `p` empty. `owned` is never
      // cleared during a test, so players of an earlier case stay alive after `list` is emptied.
      list.push_back(p.get());
      owned.push_back(std::move(p));
    }
    // Each player is announced first, then the list as a whole, then the start. The list goes out
    // by address, so it has to outlive the signal's use of it.
    for (MatchPlayerData* p : list) Hub::PlayerDataAdded.Fire(p);
    Hub::PlayersGenerated.Fire(&list);
    Hub::GameStarted.Fire();
    Frames(1);
  }
  // "rank name" of a row, or "-" when hidden; a '*' marks the highlight, a '+' the death marker.
  std::string Row(int i) const {
    const LeaderboardItem& item = *items[static_cast<std::size_t>(i)];
    // Asked first, because a hidden row may still carry the text of its last player.
    if (!item._sceneObject->activeSelf()) return "-";
    std::string s = item._positionText->text() + " " + item._nameText->text();
    if (item._highlightGO->activeSelf()) s += "*";
    if (item._deathHighlightGO->activeSelf()) s += "+";
    return s;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) out.push_back(Row(i));
    return out;
  }

  Platform::GameObject* root = nullptr;
  Platform::GameObject* placeholder = nullptr;
  std::vector<LeaderboardItem*> items;
  std::vector<MatchPlayerData*> list;
  std::vector<std::unique_ptr<MatchPlayerData>> owned;
};

using Table = std::vector<std::string>;

TEST_F(LeaderboardTest, AllFitAliveFirstThenConsumedInGreyAndSpareRowsHidden) {
  Build(10);
  // Sorted by score; two of the six consumed (they keep their last score).
  Players({40, 30, 25, 20, 15, 10}, {true, false, true, true, false, true}, 2);
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_TRUE(root->activeSelf());
  // The living come first in score order, 40, 25, 20 and 10, then the consumed with 30 and 15.
  // Ranks follow this new order: P1 has the second best score but stands fifth.
  EXPECT_EQ(Shown(), (Table{"1. P0", "2. P2*", "3. P3", "4. P5", "5. P1+", "6. P4+", "-", "-", "-", "-"}));
  const Platform::Color grey = items[4]->_nameText->color();
  EXPECT_FLOAT_EQ(grey.r, 0.5f);
  EXPECT_FLOAT_EQ(grey.g, 0.5f);
  // Row 1 holds P2, the third in the list, hence the different indices.
  EXPECT_FLOAT_EQ(items[1]->_nameText->color().r, list[2]->Color.r) << "alive rows take the player's colour";
  EXPECT_EQ(items[0]->_totalMassText->text(), "40");
  EXPECT_EQ(items[5]->_totalMassText->text(), "15");
}

// On the limit: as many players as rows is no overflow (the shipped board
// has six rows and levels with five bots bring six players); one more is.
TEST_F(LeaderboardTest, ExactlyAsManyPlayersAsRowsFitWithoutThePlaceholder) {
  struct Case {
    const char* what;
    int players;
    Table rows;
    bool placeholder;
  };
  // With seven players the placeholder takes the place of the first row, four rows go to the
  // leaders and the last to the player, so P4 and P5 are left out.
  const Case cases[] = {
      {"six players on six rows: all of them, the player last in its own place",
       6,
       {"1. P0", "2. P1", "3. P2", "4. P3", "5. P4", "6. P5*"},
       false},
      {"seven players: the placeholder and the player's row",
       7,
       {"-", "1. P0", "2. P1", "3. P2", "4. P3", "7. P6*"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `root` and `placeholder` now point at the new board, but rows are appended, which is why the
    // case clears `items` and `list` when it ends.
    Build(6);
    std::vector<int> scores;
    for (int i = 0; i < c.players; ++i) scores.push_back(60 - 5 * i);
    Players(scores, {}, c.players - 1);
    EXPECT_EQ(placeholder->activeSelf(), c.placeholder);
    EXPECT_EQ(Shown(), c.rows);
    items.clear();
    list.clear();
  }
}

TEST_F(LeaderboardTest, OverflowShowsTheTopUnderThePlaceholderAndKeepsTheLastRowForThePlayer) {
  struct Case {
    const char* what;
    std::vector<bool> alive;
    int human;
    Table rows;
  };
  const std::vector<int> scores{80, 70, 60, 50, 40, 30, 20, 10};
  // Eight players on five rows: the first row gives way to the placeholder, the next three show
  // the top three, and only the last varies. In the fourth case P6 is consumed and drops to the
  // very end of the order, so the last row simply goes to the fourth in rank.
  const Case cases[] = {
      {"player seventh: the last row becomes the player at list rank 7",
       {},
       6,
       {"-", "1. P0", "2. P1", "3. P2", "7. P6*"}},
      {"player second, more than three alive: the last row shows the last alive",
       {},
       1,
       {"-", "1. P0", "2. P1*", "3. P2", "8. P7"}},
      {"player second, three alive: the last row shows the lowest consumed",
       {true, true, true, false, false, false, false, false},
       1,
       {"-", "1. P0", "2. P1*", "3. P2", "8. P7+"}},
      {"a consumed player who does not fit keeps no row",
       {true, true, true, true, true, true, false, true},
       6,
       {"-", "1. P0", "2. P1", "3. P2", "4. P3"}},
      {"player fourth fills the last row itself", {}, 3, {"-", "1. P0", "2. P1", "3. P2", "4. P3*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(5);
    // The fourth case's player is consumed: its list is still sorted by score.
    Players(scores, c.alive, c.human);
    EXPECT_TRUE(placeholder->activeSelf());
    EXPECT_EQ(Shown(), c.rows);
    items.clear();
    list.clear();
  }
}

TEST_F(LeaderboardTest, EmptyListLeavesTheTableAndUnhighlightableRowsNeverHighlight) {
  Build(3, false);
  Players({9, 5}, {}, 0);
  EXPECT_EQ(Shown(), (Table{"1. P0", "2. P1", "-"})) << "no highlight on rows without one";
  std::vector<MatchPlayerData*> empty;
  Hub::PlayersGenerated.Fire(&empty);
  // A changed score would show up if the rows were still refreshed. After the empty list the mass
  // has to stay at 9.
  list[0]->TotalScore = 1;
  Frames(2);
  EXPECT_EQ(Shown(), (Table{"1. P0", "2. P1", "-"}));
  EXPECT_EQ(items[0]->_totalMassText->text(), "9");
}

TEST_F(LeaderboardTest, HiddenAtTheMatchsEndAndAWarmRebuildAllocatesNothing) {
  Build(5);
  std::vector<int> scores;
  for (int i = 0; i < 9; ++i) scores.push_back(100 - i * 7);
  Players(scores, {}, 3);
  // Scores move and rows change hands, as in play; the second round shows
  // only numbers the string cache has seen.
  auto play = [&] {
    for (int f = 0; f < 30; ++f) {
      list[static_cast<std::size_t>(f % 9)]->TotalScore += 3;
      // The false values fall on P4, P7 and P1, at frames 0, 3 and 6 and again later. They stay
      // consumed until the reset below, so rows change hands early in each round.
      list[static_cast<std::size_t>((f + 4) % 9)]->IsAlive = f % 3 != 0;
      Frames(1);
    }
    // Puts everything back to the start, so the second round runs through exactly the same numbers
    // as the first.
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i]->TotalScore = scores[i];
      list[i]->IsAlive = true;
    }
  };
  play();
  {
    // Created after the warm-up round and gone at the end of the block, so it counts the second
    // round alone.
    TestSupport::AllocationCounter counter;
    play();
    EXPECT_EQ(counter.count(), 0u);
  }
  Hub::LevelWin.Fire({0, 100});
  EXPECT_FALSE(root->activeSelf());
  // The table is shown again in between, so the last check proves that GameOver hides it too and
  // does not just find it hidden by the win.
  Hub::GameStarted.Fire();
  EXPECT_TRUE(root->activeSelf());
  Hub::GameOver.Fire({});
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
