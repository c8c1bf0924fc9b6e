// Inside the platform layer only: telling the frame of a top-level window's destruction, the same
// in every backend. Whoever is told may ask for the destruction again; it happens once.
#pragma once

#include "platform/detail/handle_registry.h"
#include "platform/window_id.h"

namespace platform::detail {

// Tells the frame that the top-level window is about to be destroyed (it and its controls still
// exist). Returns false, telling nobody, when the window's destruction has been announced and has
// not finished yet: the caller then returns at once. May run other handlers before it returns;
// look the window up again afterwards.
bool AnnounceDestruction(WindowId window);
// Tells the frame that the top-level window has been destroyed.
void ReportDestroyed(WindowId window);

// Destroys a window or control once, as every backend does: nothing when `exists(handle)` says the
// native window is gone; for a top-level window the destruction is announced first (nothing more
// happens when it is already being destroyed, or when the announcement's handlers destroyed it)
// and reported once `destroy(handle)` has destroyed the native window. May run handlers.
template <typename Exists, typename Destroy>
void DestroyOnce(WindowId handle, Exists exists, Destroy destroy)
{
    if (!exists(handle))
        return;
    const bool topLevel = IsTopLevel(handle);
    if (topLevel && (!AnnounceDestruction(handle) || !exists(handle)))
        return;
    destroy(handle);
    if (topLevel)
        ReportDestroyed(handle);
}

} // namespace platform::detail
