// What the tests look at in the frame beyond its interface. Nothing outside the tests calls it.
#pragma once

#include "app/loaded_windows.h"

#include <vector>

namespace app {

// The whole table of loaded windows, in the order the definitions were read.
std::vector<LoadedWindow>& LoadedWindows();

} // namespace app
