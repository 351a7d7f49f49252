/*
 * Checks that a scene listed twice gives its first track, theme_a rather than theme_b for Game,
 * and that an unlisted scene gives a null pointer.
 */
#include <gtest/gtest.h>

#include "settings/MusicSettings.h"

using Audio::Music::MusicSettings;

TEST(MusicSettings, LooksUpTheFirstTrackOfASceneAndNothingForOthers) {
  MusicSettings m;
  EXPECT_FLOAT_EQ(m.TrackFadeoutTime, 1.f);
  m.MusicSceneList = {{"Game", "theme_a"}, {"Lobby", "calm"}, {"Game", "theme_b"}};
  m.OnEnable();
  ASSERT_NE(m.GetAudioForCurrentScene("Game"), nullptr);
  EXPECT_EQ(*m.GetAudioForCurrentScene("Game"), "theme_a");
  EXPECT_EQ(*m.GetAudioForCurrentScene("Lobby"), "calm");
  EXPECT_EQ(m.GetAudioForCurrentScene("Credits"), nullptr);
}
