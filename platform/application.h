// The process around the windows: the application object, the program's directory, the current
// directory and the exit.
//
// Provides: one application object per process, the program file's directory, setting the
// current directory, exit with a code. Leaves out: command-line parsing (the program reads none).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Creates the application object once; later calls do nothing. The arguments are the process's
// own, passed on for the window system's options; the backend keeps what it needs of them.
// Closing the last window does not end anything by itself: the frame decides when to quit.
void StartApplication(int argc, char** argv);

// The folder that holds the running program file, in the platform's own path form, or empty when
// it cannot be found.
std::string ProgramDirectory();
// Makes `path` (as ProgramDirectory gives it) the process's current directory; false when that
// fails.
bool SetWorkingDirectory(std::string_view path);

// Flushes the standard streams and ends the process at once with `code`; a parent that reads the
// exit status as an unsigned byte sees -1 as 255.
[[noreturn]] void ExitProcess(std::int32_t code);

} // namespace platform
