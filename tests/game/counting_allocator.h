// A global allocator for one test program that counts the allocations made while it is asked to.
#pragma once

#include <cstddef>

namespace counting_allocator {
// Allocations are counted while counting is true.
extern bool counting;
extern size_t allocations;
}  // namespace counting_allocator
