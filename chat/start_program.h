// The chat program's start routine, which the frame runs once the process is set up.
#pragma once

#include <cstdint>

namespace chat {

// Hands the chat window's definition to the frame, builds the window and runs the event loop
// until the last window is gone. Runs every handler of the program before it returns. Returns 0,
// which the frame does not use: the process's exit code is the one the quit request carried.
std::int32_t StartProgram();

} // namespace chat
