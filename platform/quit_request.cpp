// The quit request, kept by the platform layer rather than by a backend's own loop, so that no
// nested pump or modal loop of a toolkit or system can swallow it. Each backend's PostQuitRequest
// records it here, and wakes its queue up where a waiting queue would not look again by itself.
#include "platform/detail/quit_request.h"
#include "platform/message_queue.h"

namespace platform {

namespace {

bool g_quitRequested = false;
std::int32_t g_quitExitCode = 0;

} // namespace

bool IsQuitRequested()
{
    return g_quitRequested;
}

std::int32_t TakeQuitRequest()
{
    const std::int32_t code = g_quitRequested ? g_quitExitCode : 0;
    g_quitRequested = false;
    g_quitExitCode = 0;
    return code;
}

namespace detail {

void RecordQuitRequest(std::int32_t exitCode)
{
    g_quitRequested = true;
    g_quitExitCode = exitCode;
}

} // namespace detail

} // namespace platform
