// The player's settings file: its text both ways, a damaged one set aside, a change kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/headless/headless.h"
#include "platform/machine/player_settings.h"

namespace {

TEST(PlayerSettingsTest, TheTextReadsBackAndLinesLeftOutKeepTheirDefaults) {
  const PlayerSettings changed{.sound = false, .fullscreen = true, .scale = 3, .stoneMarks = true};
  EXPECT_EQ(ReadSettingsText(SettingsText(changed)), changed);
  EXPECT_EQ(ReadSettingsText(SettingsText(PlayerSettings{})), PlayerSettings{});
  EXPECT_EQ(SettingsText(changed), "sound off\nfullscreen on\nmarks on\nscale 3\n");
  EXPECT_EQ(ReadSettingsText(""), PlayerSettings{});
  EXPECT_EQ(ReadSettingsText("\nmarks on\n\n"), (PlayerSettings{.stoneMarks = true}));
}

TEST(PlayerSettingsTest, ADamagedTextIsNoSettings) {
  for (const char* damaged : {"sound maybe\n", "scale 9\n", "scale -1\n", "scale 2x\n", "colour red\n",
                              "sound on", "sound\n", "sound  on\n", "\x01\x02\n", "fullscreen ON\n"}) {
    EXPECT_EQ(ReadSettingsText(damaged), std::nullopt) << damaged;
  }
}

TEST(PlayerSettingsTest, ADamagedFileIsSetAsideWithOneLineAndTheDefaultsHold) {
  MemoryStore store;
  store.records[SettingsKeeper::kRecordName] = "sound off\nscale 12\n";
  testing::internal::CaptureStderr();
  SettingsKeeper keeper(&store);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(keeper.kept(), PlayerSettings{});
  EXPECT_EQ(store.records.count(SettingsKeeper::kRecordName), 0u);
  ASSERT_EQ(store.records.size(), 1u) << "the damaged file is kept aside";
  EXPECT_EQ(store.records.begin()->second, "sound off\nscale 12\n");
  EXPECT_TRUE(errors.starts_with("pellarune: the settings file is damaged: set aside as ")) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(PlayerSettingsTest, AChangeIsKeptForTheNextRunAndAFailedWriteSaysSo) {
  MemoryStore store;
  {
    SettingsKeeper keeper(&store);
    keeper.Change([](PlayerSettings& kept) { kept.fullscreen = true; });
  }
  SettingsKeeper next(&store);
  EXPECT_EQ(next.kept(), (PlayerSettings{.fullscreen = true}));

  store.failWrites = true;
  testing::internal::CaptureStderr();
  next.Change([](PlayerSettings& kept) { kept.sound = false; });
  EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with("pellarune: the settings are not kept: "));
  EXPECT_FALSE(next.kept().sound) << "the run goes on with the change";
}

}  // namespace
