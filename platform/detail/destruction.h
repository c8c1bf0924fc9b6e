// Inside the platform layer only: telling the frame of a top-level window's destruction, the same
// in every backend. Whoever is told may ask for the destruction again; it happens once.
#pragma once

#include "platform/native_handle.h"

namespace platform::detail {

// Tells the frame that the top-level window is about to be destroyed (it and its controls still
// exist). Returns false, telling nobody, when the window's destruction has been announced and has
// not finished yet: the caller then returns at once. May run other handlers before it returns;
// look the window up again afterwards.
bool AnnounceDestruction(NativeHandle window);
// Tells the frame that the top-level window has been destroyed.
void ReportDestroyed(NativeHandle window);

} // namespace platform::detail
