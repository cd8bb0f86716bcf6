// Without the memory for the demo, the program says so in one line and the player plays.
#include <gtest/gtest.h>

#include "shell/game_run.h"
#include "shell/menu.h"
#include "tests/game/counting_allocator.h"
#include "tests/support/headless_fixture.h"

namespace {

using OutOfMemoryTest = HeadlessTest;

TEST_F(OutOfMemoryTest, TheDemoIsLeftOffWithOneLine) {
  testing::internal::CaptureStderr();
  counting_allocator::refusing = true;
  Settings demo;
  demo.demoKeysPerSecond = 30;
  demo.original = true;  // the comforts' few bytes are not refused here, only the demo's solver
  Session session(game, demo);
  counting_allocator::refusing = false;
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pellarune: not enough memory for the demo: the games are the player's\n");
  machine.TypeExtended(60);  // F2
  machine.TypeKey(27);       // Esc
  EXPECT_EQ(RunPellarune(session), 0);
  EXPECT_TRUE(machine.keysExhausted) << "the player's Esc did not end a game of the player's";
  EXPECT_EQ(machine.keysRead(), 3u);
}

}  // namespace
