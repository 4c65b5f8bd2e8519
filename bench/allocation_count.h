// Counts the program's heap allocations: the benchmark program replaces the global operator
// new, so that a benchmark can report how many allocations its loop made.
#pragma once

namespace bench_support {

// The number of operator new calls since the program started.
long long AllocationCount();

}  // namespace bench_support
