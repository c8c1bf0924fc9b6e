// What the tests look at in the frame beyond its interface. Nothing outside the tests calls it.
#pragma once

#include "app/loaded_windows.h"

#include <vector>

namespace app {

// The whole table of loaded windows, in the order the definitions were read.
std::vector<LoadedWindow>& LoadedWindows();

// Forgets every loaded window and end routine and lowers every event hold, so that several tests
// can run one after the other in one process. The platform's windows are the caller's to forget.
void ResetFrame();

} // namespace app
