// Top-level windows destroyed by another client of the window system.
#pragma once

namespace platform::detail {

// From the first call on, a top-level window of ours whose native window another client destroys
// (a window closer, a crashed session tool) is destroyed as if the program had done it: the frame
// is told, and the program ends once no window is left. Call after the application exists.
void WatchForExternalDestruction();

} // namespace platform::detail
