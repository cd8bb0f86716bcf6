// The game allocates no memory while it is played: every allocation of this program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "shell/menu.h"
#include "tests/support/headless_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class AllocationTest : public HeadlessTest {};

TEST_F(AllocationTest, NoAllocationFromTheFirstKeyOfPlayToTheLast) {
  const uint8_t kArrows[] = {72, 80, 75, 77};
  for (const uint8_t gameKey : {60, 61, 62, 63}) {
    SCOPED_TRACE(static_cast<int>(gameKey));
    HeadlessBackend fresh;
    UsePlatform(fresh);
    fresh.TypeExtended(gameKey);
    std::mt19937 random(gameKey);
    constexpr int kPlayKeys = 600;
    for (int i = 0; i < kPlayKeys; ++i) {
      if (random() % 3 == 0) {
        fresh.TypeKey(13);
      } else {
        fresh.TypeExtended(kArrows[random() % 4]);
      }
    }
    fresh.TypeKey(27);
    long atFirstKey = -1, atLastKey = -1;
    fresh.beforeKeyRead = [&](uint64_t read) {
      if (read == 2) atFirstKey = g_allocations.load();
      if (fresh.keysWaiting() == 1) atLastKey = g_allocations.load();
    };
    RunPellarune(game);
    ASSERT_GE(atFirstKey, 0);
    ASSERT_GE(atLastKey, 0);
    EXPECT_EQ(atLastKey - atFirstKey, 0);
    EXPECT_GT(fresh.tones().size(), 0u);  // the play really ran: refusals beeped
  }
}

}  // namespace
