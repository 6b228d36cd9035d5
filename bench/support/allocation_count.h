// Every allocation of the process, program and platform alike, counted so
// that a benchmark can report what one iteration allocates. Linking this
// replaces the global operator new of the benchmark executable.
#pragma once

#include <cstddef>

std::size_t AllocationCount();
