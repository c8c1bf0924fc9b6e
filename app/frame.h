// The frame around the program: process start, reading the definitions, connecting the frame to
// the platform.
#pragma once

#include "app/definition.h"

#include <cstdint>
#include <span>

namespace app {

using StartRoutine = std::int32_t (*)();

// Starts the application object, runs `start` (the program's start routine) and then the normal
// shutdown: the end processing and the exit with the code of the quit request that ended the
// event loop (0 when none did). Does not return.
[[noreturn]] void RunProcess(int argc, char** argv, StartRoutine start);

// Makes the program file's directory the current directory, reads the definitions into the table
// of loaded windows and connects the frame to the platform. A malformed definition ends the
// program with the fatal report.
void InitFrame(std::span<const WindowDefinition> definitions);

} // namespace app
