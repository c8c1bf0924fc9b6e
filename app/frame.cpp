// The frame's start and end, and the hooks through which the platform reaches it.
#include "app/frame.h"

#include "app/event_dispatch.h"
#include "app/event_hold.h"
#include "app/event_loop.h"
#include "app/fatal_error.h"
#include "app/frame_texts.h"
#include "app/loaded_windows.h"
#include "app/pretranslate.h"
#include "platform/application.h"
#include "platform/message_queue.h"
#include "platform/window.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace app {

namespace {

std::thread::id g_userInterfaceThread;
std::vector<EndRoutine> g_endRoutines;

// The close box, the system menu, Alt+F4 or Esc: the close queries may keep the window open.
void HandleCloseRequest(platform::NativeHandle native)
{
    for (const EventNumber query : { EventNumber::closeQueryFirst, EventNumber::closeQuery }) {
        LoadedWindow* window = FindWindowOfNative(native);
        if (!window || window->Self().native != native || !Exists(window->Self()))
            return;
        EventRecord record = MakeEventRecord(window->windowNumber, 0, query);
        RaiseEvent(record);
        if (record.resultPresent && record.result == 0)
            return;
    }
    if (platform::IsWindow(native))
        platform::DestroyWindow(native);
}

// Raised while the window and its controls still exist, so a handler can still read them.
void HandleDestroying(platform::NativeHandle native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window || window->Self().native != native)
        return;
    EventRecord record = MakeEventRecord(window->windowNumber, 0, EventNumber::destroyed);
    RaiseEvent(record);
}

void HandleDestroyed(platform::NativeHandle native)
{
    // The window stays loaded, with its control list as it was before it was built.
    LoadedWindow* window = FindWindowOfNative(native);
    if (window && window->Self().native == native) {
        window->controls = window->controlsAtCreation;
        window->rememberedFocus = platform::NativeHandle::none;
        window->loaded = false;
    }
    QuitWhenNoWindowLeft();
}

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
    platform::SetFrameHooks(hooks);
}

} // namespace

void RunProcess(int argc, char** argv, StartRoutine start)
{
    platform::StartApplication(argc, argv);
    start();
    EndProgram(EventLoopExitCode());
}

void InitFrame(std::span<const WindowDefinition> definitions)
{
    g_userInterfaceThread = std::this_thread::get_id();
    // Relative paths are from the program's own directory, wherever it was started from.
    const std::string programFile = platform::ProgramFilePath();
    const std::size_t lastSlash = programFile.rfind('/');
    if (lastSlash != std::string::npos)
        platform::SetCurrentDirectory(
            lastSlash == 0 ? std::string("/") : programFile.substr(0, lastSlash));
    if (!LoadDefinitions(definitions))
        ReportFatalError(kDefinitionUnreadableMessage);
    ConnectToPlatform();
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

bool IsUserInterfaceThread()
{
    return std::this_thread::get_id() == g_userInterfaceThread;
}

} // namespace app
