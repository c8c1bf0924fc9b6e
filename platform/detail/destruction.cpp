// Announcing a top-level window's destruction once.
#include "platform/detail/destruction.h"

#include "platform/detail/frame_hooks.h"

#include <algorithm>
#include <vector>

namespace platform::detail {

namespace {

// Top-level windows whose destruction has been announced and not finished yet.
std::vector<WindowId> g_beingDestroyed;

// Counts a top-level window among those being destroyed for the guard's lifetime.
class ScopedBeingDestroyed
{
public:
    explicit ScopedBeingDestroyed(WindowId handle)
        : m_handle(handle)
    {
        g_beingDestroyed.push_back(m_handle);
    }
    ~ScopedBeingDestroyed() { std::erase(g_beingDestroyed, m_handle); }
    ScopedBeingDestroyed(const ScopedBeingDestroyed&) = delete;
    ScopedBeingDestroyed& operator=(const ScopedBeingDestroyed&) = delete;

private:
    WindowId m_handle;
};

} // namespace

bool AnnounceDestruction(WindowId window)
{
    if (std::find(g_beingDestroyed.begin(), g_beingDestroyed.end(), window)
        != g_beingDestroyed.end())
        return false;
    const ScopedBeingDestroyed beingDestroyed(window);
    if (Hooks().destroying)
        Hooks().destroying(window);
    return true;
}

void ReportDestroyed(WindowId window)
{
    if (Hooks().destroyed)
        Hooks().destroyed(window);
}

} // namespace platform::detail
