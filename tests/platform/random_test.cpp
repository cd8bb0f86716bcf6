// The written-out uniform draw gives the boards the native program dealt with its C++ library's
// distribution, so that seeds keep their boards, in the browser build too.
#include <gtest/gtest.h>

#include <random>

#include "platform/machine/random.h"

#if defined(__GLIBCXX__)
TEST(UniformBelow, DrawsWhatTheLibraryDistributionDraws) {
  for (const uint64_t seed : {0ULL, 1ULL, 20240601ULL, 0xFFFFFFFFFFFFFFFFULL}) {
    for (const uint16_t n : std::initializer_list<uint16_t>{1, 2, 3, 4, 7, 1000, 40000, 65535}) {
      std::mt19937_64 ours(seed), library(seed);
      std::uniform_int_distribution<uint16_t> distribution(0, static_cast<uint16_t>(n - 1));
      for (int draw = 0; draw < 5000; ++draw) {
        ASSERT_EQ(UniformBelow(ours, n), distribution(library)) << "seed " << seed << ", n " << n << ", draw " << draw;
      }
    }
  }
}
#endif

TEST(UniformBelow, StaysBelowTheBoundAndReachesEveryValue) {
  std::mt19937_64 generator(7);
  for (const uint16_t n : std::initializer_list<uint16_t>{1, 2, 3, 4}) {
    std::vector<int> seen(n, 0);
    for (int draw = 0; draw < 1000; ++draw) {
      const uint16_t value = UniformBelow(generator, n);
      ASSERT_LT(value, n);
      ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 1000 / n / 2);
  }
}
