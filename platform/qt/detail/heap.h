// Inside the platform layer only: giving the system back the memory a large text leaves behind.
#pragma once

#include <cstddef>

namespace platform::detail {

// To be called once a text of `characters` characters has been freed. The allocator keeps freed
// memory for reuse, so a cleared history of megabytes would keep the process that much larger;
// after a large text this hands the free pages back. Small texts cost nothing here.
void ReleaseFreedMemoryAfter(std::size_t characters);

} // namespace platform::detail
