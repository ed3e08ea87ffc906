// Heap allocation counts, for the performance overlay, the benchmarks and the tests that
// check that a steady frame allocates nothing. The counts come from the counting
// allocator (engine/core/counting_malloc.cpp), which a program opts into by linking
// pl_counting_malloc; without it Counting() is false and the counts stay 0.
#pragma once

namespace pl::alloc {

// True when this program counts its allocations.
bool Counting();
// Allocations (malloc, calloc, realloc, the aligned forms, and operator new, which goes
// through malloc) made so far by every thread.
long long Total();
// Allocations made so far by the calling thread.
long long ThisThread();

}  // namespace pl::alloc
