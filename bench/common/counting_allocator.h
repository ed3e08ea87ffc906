// The allocation count the benchmarks report: every malloc-family call of the calling
// thread, from the counting allocator every benchmark and test program links.
#pragma once

#include "engine/core/alloc_counter.h"

namespace pl::bench {
inline long long Allocations() { return alloc::ThisThread(); }
}  // namespace pl::bench
