// Returning freed memory to the system with glibc's malloc_trim.
#include "platform/qt/detail/heap.h"

#include <malloc.h>

namespace platform::detail {

namespace {
// Below this a text's memory is too little to be worth a walk over the heap.
constexpr std::size_t kLargeTextCharacters = 64 * 1024;
} // namespace

void ReleaseFreedMemoryAfter(std::size_t characters)
{
    if (characters >= kLargeTextCharacters)
        malloc_trim(0);
}

} // namespace platform::detail
