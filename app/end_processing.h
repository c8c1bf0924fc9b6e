// The end of the program: the end routines, the end processing and the exit.
#pragma once

#include <cstdint>

namespace app {

using EndRoutine = void (*)();

// Appends the routine to the end routines unless it is there already.
void RegisterEndRoutine(EndRoutine routine);
// Forgets the end routines without running them.
void DropEndRoutines();

// Holds events for good, runs the end routines in order of registration and forgets them.
void RunEndProcessing();
// The end processing, then the exit with `exitCode`.
[[noreturn]] void EndProgram(std::int32_t exitCode);

} // namespace app
