// The bytes a test process holds on the heap now, for tests that bound what
// repeated work leaves behind. Under AddressSanitizer, which brings its own
// allocator, as that allocator counts them.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRO_HEAP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVRO_HEAP_ASAN 1
#endif
#ifdef TAVRO_HEAP_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace tavro::testing {

inline std::size_t HeapInUse() {
#ifdef TAVRO_HEAP_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace tavro::testing
