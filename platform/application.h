// The process around the windows: the application object, the program file, the current
// directory and the exit.
//
// Provides: one application object per process, program file path, current directory, exit with
// a code. Leaves out: command-line parsing (the program reads none).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Creates the application object once; later calls do nothing. Closing the last window does not
// end anything by itself: the frame decides when to quit.
void StartApplication(int& argc, char** argv);
bool IsApplicationStarted();

// Full path of the running program file ("/usr/bin/x"), or empty when it cannot be found.
std::string ProgramFilePath();
bool SetCurrentDirectory(std::string_view path);
std::string CurrentDirectory();

// Flushes the standard streams and ends the process at once with `code`; the shell sees the low
// eight bits (-1 as 255).
[[noreturn]] void ExitProcess(std::int32_t code);

} // namespace platform
