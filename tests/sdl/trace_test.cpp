// The backend's timing trace: line by line as it happens, or gathered until the program sleeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/hosts/sdl/sdl_trace.h"

namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("pellarune-trace-" + std::to_string(getpid()));
    setenv("PELLARUNE_TRACE", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PELLARUNE_TRACE");
    unsetenv("PELLARUNE_TRACE_BUFFERED");
    std::filesystem::remove(path_);
  }
  std::string Written() const {
    std::ifstream file(path_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Is every line of `text` whole: a stamp, a space, the rest, a line end?
  static bool WholeLines(const std::string& text) {
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = text.substr(at, end - at);
      const size_t space = line.find(' ');
      if (space == 0 || space == std::string::npos || line.find_first_not_of("0123456789") != space) return false;
    }
    return at == text.size();
  }

  std::filesystem::path path_;
};

TEST_F(TraceTest, LineByLineEachLineIsThereAsItHappens) {
  const TraceFile trace;
  ASSERT_TRUE(Tracing());
  TraceLine("keydown %d", 82);
  EXPECT_NE(Written().find(" keydown 82\n"), std::string::npos);
  TraceLine("block");
  EXPECT_NE(Written().find(" block\n"), std::string::npos);
}

TEST_F(TraceTest, BufferedTheLinesComeBeforeTheProgramSleepsWholeAndAtItsEnd) {
  setenv("PELLARUNE_TRACE_BUFFERED", "1", 1);
  {
    const TraceFile trace;
    TraceLine("keydown %d", 82);
    TraceLine("byte %u", 0u);
    EXPECT_EQ(Written(), "");
    TraceBeforeSleep();
    const std::string slept = Written();
    EXPECT_TRUE(WholeLines(slept)) << slept;
    EXPECT_NE(slept.find(" keydown 82\n"), std::string::npos);
    EXPECT_NE(slept.find(" byte 0\n"), std::string::npos);
    // More than the gathering holds, between two sleeps: what is written meanwhile is whole lines.
    constexpr int kManyLines = 4000;
    for (int line = 0; line < kManyLines; ++line) TraceLine("frame rects graphics 1 %d,0,640,480 and some more words", line);
    const std::string meanwhile = Written();
    EXPECT_GT(meanwhile.size(), slept.size());
    EXPECT_TRUE(WholeLines(meanwhile));
    TraceLine("close key 0");
  }
  const std::string ended = Written();
  EXPECT_TRUE(WholeLines(ended));
  EXPECT_NE(ended.find(" 3999,0,640,480 "), std::string::npos);
  EXPECT_NE(ended.find(" close key 0\n"), std::string::npos);
}

}  // namespace
