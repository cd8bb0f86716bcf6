// The text console, keyboard, speaker, timer and random operations on the headless machine.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/machine/random.h"
#include "tests/support/headless_fixture.h"
#include "platform/platform.h"

namespace {

class ConsoleTest : public HeadlessTest {};

TEST_F(ConsoleTest, WritesGoRightwardInTheCurrentColoursAndStopAtTheLastColumn) {
  SetTextForeground(14);
  SetTextBackground(9);  // only the low three bits count: 1
  MoveTextCursor(77, 3);
  WriteText("abcdef");
  EXPECT_EQ(TextRow(3, 76, 80), " abcd");
  EXPECT_EQ(machine.screen().Cell(77, 3), (TextCell{'a', 14, 1}));
  EXPECT_EQ(TextRow(4, 1, 3), "   ");  // nothing wrapped
  MoveTextCursor(2, 2);
  WriteText("x");
  EXPECT_EQ(machine.screen().cursorColumn, 3);
  EXPECT_EQ(machine.screen().cursorRow, 2);
}

TEST_F(ConsoleTest, MovesOffTheScreenAreIgnored) {
  MoveTextCursor(10, 12);
  for (auto [column, row] : std::array<std::array<uint8_t, 2>, 4>{{{0, 5}, {81, 5}, {5, 0}, {5, 26}}}) {
    MoveTextCursor(column, row);
    EXPECT_EQ(machine.screen().cursorColumn, 10);
    EXPECT_EQ(machine.screen().cursorRow, 12);
  }
}

TEST_F(ConsoleTest, ClearsFillTheScreenInTheCurrentColoursAndHomeTheCursor) {
  SetTextForeground(4);
  SetTextBackground(7);
  MoveTextCursor(30, 20);
  WriteText("zz");
  ClearTextScreen();
  for (const TextCell& cell : machine.screen().cells) ASSERT_EQ(cell, (TextCell{' ', 4, 7}));
  EXPECT_EQ(machine.screen().cursorColumn, 1);
  EXPECT_EQ(machine.screen().cursorRow, 1);
  BlankTextScreen();
  for (const TextCell& cell : machine.screen().cells) ASSERT_EQ(cell, (TextCell{' ', 4, 0}));
}

TEST_F(ConsoleTest, KeysComeOutInTheOrderTypedWithExtendedKeysAsZeroAndScanCode) {
  machine.TypeExtended(59);
  machine.TypeExtended(59);
  machine.TypeCharacters(";H");
  const std::vector<uint8_t> expected = {0, 59, 0, 59, 59, 'H'};
  for (uint8_t byte : expected) EXPECT_EQ(ReadKeyCode(), byte);
  EXPECT_THROW(ReadKeyCode(), ProgramExit);
  EXPECT_TRUE(machine.keysExhausted);
}

TEST_F(ConsoleTest, ReadLineDropsWhatWasTypedBeforeReturn) {
  machine.TypeCharacters("abc");
  machine.TypeExtended(72);
  machine.TypeCharacters("\rx\r\r");
  ReadLine();
  EXPECT_EQ(machine.keysRead(), 6u);
  ReadLine();
  ReadLine();
  EXPECT_EQ(machine.keysWaiting(), 0u);
}

TEST_F(ConsoleTest, TonesAreRecordedOnTheVirtualClockAndVeryLowOnesDoNothing) {
  ToneOn(880);
  WaitMilliseconds(200);
  ToneOn(1320);  // changes the pitch without a gap
  WaitMilliseconds(300);
  ToneOn(18);  // too low to sound: the 1320 Hz tone goes on
  WaitMilliseconds(0);
  WaitMilliseconds(100);
  ToneOff();
  WaitMilliseconds(25);
  ToneOff();
  const std::vector<ToneRecord> expected = {{880, 0, 200}, {1320, 200, 400}};
  EXPECT_EQ(machine.tones(), expected);
  EXPECT_EQ(machine.nowMs(), 625u);
  EXPECT_FALSE(machine.toneSounding());
}

// A long run keeps every record: none stops at the room reserved up front.
TEST_F(ConsoleTest, TheRecordsKeepEveryEntryOfALongRun) {
  constexpr size_t kEntries = (1 << 16) + 100;
  machine.recordDrawing = true;
  for (size_t i = 0; i < kEntries; ++i) {
    ToneOn(440);
    WaitMilliseconds(1);
    ToneOff();
    RandomBelow(3);
    PlotPixel(1, 1, 15);
  }
  ASSERT_EQ(machine.tones().size(), kEntries);
  EXPECT_EQ(machine.tones().back(), (ToneRecord{440, kEntries - 1, 1}));
  EXPECT_EQ(machine.randomBounds().size(), kEntries);
  EXPECT_EQ(machine.drawCalls.size(), kEntries);
}

TEST_F(ConsoleTest, RandomNumbersAreUniformAndASeedReplaysThem) {
  machine.seed = 42;
  SeedRandomFromClock();
  std::array<int, 4> counts{};
  std::vector<uint16_t> first;
  for (int i = 0; i < 40000; ++i) {
    const uint16_t value = RandomBelow(4);
    ASSERT_LT(value, 4);
    ++counts[value];
    if (i < 100) first.push_back(value);
  }
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);

  // The next game of the run gets its own sequence; a new run with the same seed replays.
  SeedRandomFromClock();
  std::vector<uint16_t> second;
  for (int i = 0; i < 100; ++i) second.push_back(RandomBelow(4));
  EXPECT_NE(first, second);

  HeadlessBackend replay;
  replay.seed = 42;
  InstalledMachine installedReplay(replay);
  SeedRandomFromClock();
  std::vector<uint16_t> again;
  for (int i = 0; i < 100; ++i) again.push_back(RandomBelow(4));
  EXPECT_EQ(first, again);
  EXPECT_NE(DerivedSeed(42, 0), DerivedSeed(43, 0));
  EXPECT_NE(DerivedSeed(42, 0), DerivedSeed(42, 1));
}

TEST_F(ConsoleTest, ScriptedRandomValuesComeFirstTakenModuloTheBound) {
  machine.scriptedRandom = {3, 7, 1};
  EXPECT_EQ(RandomBelow(4), 3);
  EXPECT_EQ(RandomBelow(3), 1);
  EXPECT_EQ(RandomBelow(2), 1);
  EXPECT_LT(RandomBelow(2), 2);
}

// Once a test's machine has gone, the platform acts on nothing: an operation then ends the
// program with a message instead of writing into the machine that was.
TEST(NoPlatform, AnOperationAfterTheMachineHasGoneEndsTheProgramWithAMessage) {
  {
    HeadlessBackend machine;
    InstalledMachine installed(machine);
    WriteText("x");
  }
  EXPECT_DEATH(WriteText("x"), "no backend installed");
  EXPECT_DEATH(ReadKeyCode(), "no backend installed");
}

}  // namespace
