// The frame's start, and the hooks through which the platform reaches it.
#include "app/frame.h"

#include "app/end_processing.h"
#include "app/event_dispatch.h"
#include "app/event_hold.h"
#include "app/event_loop.h"
#include "app/fatal_error.h"
#include "app/frame_texts.h"
#include "app/loaded_windows.h"
#include "app/pretranslate.h"
#include "app/testing.h"
#include "app/window_events.h"
#include "platform/application.h"
#include "platform/frame_hooks.h"

#include <string>

namespace app {

namespace {

void ConnectToPlatform()
{
    platform::FrameHooks hooks;
    hooks.preTranslate = &PreTranslate;
    hooks.notify = &HandleNotification;
    hooks.closeRequested = &HandleCloseRequest;
    hooks.destroying = &HandleDestroying;
    hooks.destroyed = &HandleDestroyed;
    hooks.activated = &HandleActivated;
    hooks.deactivated = &HandleDeactivated;
    hooks.focusGained = &HandleFocusGained;
    hooks.focusLost = &HandleFocusLost;
    hooks.outOfMemory = [] { ReportFatalError(kOutOfMemoryMessage); };
    platform::SetFrameHooks(hooks);
}

} // namespace

void RunProcess(int argc, char** argv, StartRoutine start)
{
    platform::StartApplication(argc, argv);
    // The start routine's own result is not the exit code; the quit request that ended the loop
    // carries that.
    start();
    EndProgram(EventLoopExitCode());
}

void InitFrame(std::span<const WindowDefinition> definitions)
{
    // Relative paths are from the program's own directory, wherever it was started from.
    const std::string programDirectory = platform::ProgramDirectory();
    if (!programDirectory.empty())
        platform::SetWorkingDirectory(programDirectory);
    if (!LoadDefinitions(definitions))
        ReportFatalError(kDefinitionUnreadableMessage);
    ConnectToPlatform();
}

void ResetFrame()
{
    LoadedWindows().clear();
    DropEndRoutines();
    while (EventHoldCount() > 0)
        LowerEventHold();
}

} // namespace app
