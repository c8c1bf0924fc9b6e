// The out-of-memory report of the Win32 backend.
#include "platform/win32/detail/out_of_memory.h"

#include "platform/detail/frame_hooks.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void ReportOutOfMemory()
{
    if (const auto hook = Hooks().outOfMemory)
        hook();
    std::fputs("hehe-chat: out of memory\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace platform::detail
