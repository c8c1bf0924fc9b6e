// The end routines and the end of the process.
#include "app/end_processing.h"

#include "app/event_hold.h"
#include "platform/application.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {
std::vector<EndRoutine> g_endRoutines;
}

void RegisterEndRoutine(EndRoutine routine)
{
    if (std::find(g_endRoutines.begin(), g_endRoutines.end(), routine) == g_endRoutines.end())
        g_endRoutines.push_back(routine);
}

void DropEndRoutines()
{
    g_endRoutines.clear();
}

void RunEndProcessing()
{
    RaiseEventHold();
    // A routine may register another; it runs too, after those before it.
    for (std::size_t index = 0; index < g_endRoutines.size(); ++index)
        g_endRoutines[index]();
    g_endRoutines.clear();
}

void EndProgram(std::int32_t exitCode)
{
    RunEndProcessing();
    platform::ExitProcess(exitCode);
}

} // namespace app
