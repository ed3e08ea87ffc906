#include "engine/core/alloc_counter.h"

// Defined by the counting allocator when the program links it.
extern "C" long long pl_alloc_total() __attribute__((weak));
extern "C" long long pl_alloc_this_thread() __attribute__((weak));

namespace pl::alloc {

bool Counting() { return pl_alloc_total != nullptr; }
long long Total() { return pl_alloc_total ? pl_alloc_total() : 0; }
long long ThisThread() { return pl_alloc_this_thread ? pl_alloc_this_thread() : 0; }

}  // namespace pl::alloc
