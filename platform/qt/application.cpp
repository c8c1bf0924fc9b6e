// The application object. Every event of the process passes through its notify() exactly once,
// before any propagation to parent widgets, which makes it the place for the frame's
// pre-translation of input.
#include "platform/application.h"

#include "platform/application_id.h"
#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/accessibility.h"
#include "platform/qt/detail/deferred_deletion.h"
#include "platform/qt/detail/display_loss.h"
#include "platform/qt/detail/input.h"
#include "platform/qt/detail/program_icon.h"
#include "platform/qt/detail/scale_factor.h"
#include "platform/qt/detail/screen_reader_watch.h"
#include "platform/qt/detail/termination_signals.h"
#include "platform/qt/detail/thread_failure.h"
#include "platform/qt/detail/toolkit_translation.h"
#include "platform/qt/detail/window_system_choice.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#    define HEHE_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define HEHE_LEAK_CHECK_AT_EXIT 1
#    endif
#endif
#ifdef HEHE_LEAK_CHECK_AT_EXIT
#    include <sanitizer/lsan_interface.h>
#endif

#include <QApplication>

namespace platform {

namespace {

class Application : public QApplication
{
public:
    Application(int& argc, char** argv)
        : QApplication(argc, argv)
    {
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        // The toolkit reports memory it cannot get by throwing; nothing in between catches it,
        // and it would end the process without a word. The frame's report runs a modal loop, so
        // it is made after the exception has been left behind.
        bool outOfMemory = false;
        bool result = false;
        try {
            result = Deliver(receiver, event);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        if (outOfMemory)
            ReportOutOfMemory();
        return result;
    }

private:
    bool Deliver(QObject* receiver, QEvent* event)
    {
        const detail::ScopedDelivery delivery;
        if (detail::PreTranslateInput(receiver, event))
            return true;
        const bool result = QApplication::notify(receiver, event);
        detail::ReportFocusChange(receiver, event);
        return result;
    }

    static void ReportOutOfMemory()
    {
        if (const auto hook = detail::Hooks().outOfMemory)
            hook();
        constexpr std::string_view kLine = "hehe-chat: out of memory\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine.data(), kLine.size());
        std::_Exit(1);
    }
};

Application* g_application = nullptr;
// The toolkit keeps a reference to the argument count for the life of the application object.
int g_argumentCount = 0;

} // namespace

void StartApplication(int argc, char** argv)
{
    if (g_application)
        return;
    g_argumentCount = argc;
    detail::IgnoreAScaleFactorThatCannotScale();
    {
        const detail::ScopedWindowSystemStart windowSystemStart;
        const detail::ScopedAccessibilityLinkSearch accessibilityLinkSearch;
        g_application = new Application(g_argumentCount, argv);
    }
    detail::WatchForThreadsThatCannotStart();
    detail::EndIfTheScreenCannotBeDrawnOn();
    g_application->setQuitOnLastWindowClosed(false);
    detail::InstallToolkitTranslation();
    detail::InstallAccessibleInterfaces();
    detail::FollowAccessibilityStatus();
    // Lets a dock or task bar match the window to the launcher entry of the same name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    detail::SetProgramIcon();
    detail::HandleTerminationSignals();
    detail::EndInOneLineWhenTheDisplayGoes();
}

std::string ProgramDirectory()
{
    // The system call rather than the standard library's file-system paths, whose code would be
    // brought into memory at start-up for this one question.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos)
        return {};
    return lastSlash == 0 ? std::string("/") : path.substr(0, lastSlash);
}

bool SetWorkingDirectory(std::string_view path)
{
    return chdir(std::string(path).c_str()) == 0;
}

void ExitProcess(std::int32_t code)
{
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef HEHE_LEAK_CHECK_AT_EXIT
    // _Exit skips the leak checker's own exit hook: a sanitized build checks here, and a leak
    // ends the process with the checker's exit code instead.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace platform
