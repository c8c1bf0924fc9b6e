// The window system the toolkit starts on, chosen without a connection of our own: the toolkit's
// own attempt decides, and its failure is put in the program's words.
#include "platform/qt/detail/window_system_choice.h"

#include "platform/qt/detail/thread_failure.h"
#include "platform/qt/detail/wayland_scale.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QScreen>
#include <QString>

namespace platform::detail {

namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";
constexpr char kX11First[] = "xcb;wayland";
constexpr char kWaylandFirst[] = "wayland;xcb";
constexpr char kX11Only[] = "xcb";
// How long the compositor may take to list its outputs and their scale before the program
// starts on X11 as if every scale were 1. A compositor answers within milliseconds.
constexpr std::chrono::milliseconds kScaleQuestionTimeout { 500 };

struct HeldMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

// The messages said while the application object is being constructed; one thread only.
std::vector<HeldMessage> g_held;

std::string Quoted(const char* name)
{
    return std::string("\"") + name + "\"";
}

// Whether the platforms the toolkit is told to try name `platform`.
bool Tries(const char* platform)
{
    const char* named = std::getenv(kPlatformVariable);
    return named && std::string(named).find(platform) != std::string::npos;
}

std::string NoDisplayLine()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Only the window systems the toolkit tried are named: a Wayland display it was told to
    // leave alone did not fail.
    const bool triesX11 = Tries("xcb");
    const bool triesWayland = Tries("wayland");
    const bool hasDisplay = display && *display;
    const bool hasWayland = triesWayland && wayland && *wayland;
    if (!triesX11) {
        std::string line = "hehe-chat: cannot open the display: ";
        if (hasWayland) {
            line += "the Wayland display ";
            line += Quoted(wayland);
            line += " cannot be reached";
        } else {
            line += "WAYLAND_DISPLAY is not set";
        }
        line += '\n';
        return line;
    }
    // Built by appending: GCC 12 takes a literal added to a temporary string for an overlapping
    // copy at -O3 and warns.
    std::string line = "hehe-chat: cannot open the display";
    if (hasDisplay) {
        line += ' ';
        line += Quoted(display);
    } else {
        line += ": DISPLAY is not set";
    }
    if (hasWayland) {
        line += hasDisplay ? " nor the Wayland display " : " and the Wayland display ";
        line += Quoted(wayland);
        if (!hasDisplay)
            line += " cannot be reached";
    }
    line += '\n';
    return line;
}

// The plug-in named in the toolkit's complaint that it found a window system's plug-in but could
// not load it, when that is all it said: no attempt to reach a display failed, so the display is
// not what is missing (a limit on memory stops the loading of the plug-in's libraries, say).
std::optional<std::string> PluginThatCouldNotLoad()
{
    const QString prefix = QStringLiteral("Could not load the Qt platform plugin \"");
    std::optional<std::string> plugin;
    for (const HeldMessage& message : g_held) {
        if (message.text.startsWith(QLatin1String("could not connect to display"))
            || message.text.startsWith(QLatin1String("Failed to create wl_display")))
            return std::nullopt;
        if (!plugin && message.text.startsWith(prefix)) {
            const qsizetype end = message.text.indexOf(QLatin1Char('"'), prefix.size());
            if (end > prefix.size())
                plugin = message.text.mid(prefix.size(), end - prefix.size()).toStdString();
        }
    }
    return plugin;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    EndIfAThreadCouldNotStart(type, text);
    if (type == QtFatalMsg) {
        // The toolkit found no window system it could start on and would abort next.
        std::string line = NoDisplayLine();
        if (const std::optional<std::string> plugin = PluginThatCouldNotLoad())
            line = "hehe-chat: cannot load the toolkit's window system plug-in \"" + *plugin
                + "\" (it is installed: too little memory?)\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
        std::_Exit(1);
    }
    g_held.push_back({ type, QString::fromUtf8(context.category ? context.category : ""), text });
}

// A complaint about a window system that could not be reached, or about its plug-in failing to
// load for that reason: noise once another window system has started.
bool IsAboutAnUnreachableWindowSystem(const HeldMessage& message)
{
    const QString platform = QGuiApplication::platformName();
    if (message.category == QLatin1String("qt.qpa.plugin"))
        return true;
    if (message.text.startsWith(QLatin1String("Failed to create wl_display")))
        return platform != QLatin1String("wayland");
    return message.category.startsWith(QLatin1String("qt.qpa."))
        && !message.category.startsWith(QLatin1String("qt.qpa.") + platform);
}

// Whether to start as a Wayland client although an X11 display may be reachable. A compositor that
// scales its outputs enlarges the windows of X11 programs, its Xwayland's, as pictures, and every
// text of the window comes out blurred; a Wayland client draws itself at the output's scale and
// stays sharp. Where no output is scaled, X11 comes first: the window can place itself and Shake
// moves it, which a Wayland client cannot.
bool WaylandFirst()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Outside a Wayland session there is nobody to ask, and without X11 the order changes nothing.
    if (!display || !*display || !wayland || !*wayland)
        return false;
    const std::optional<int> scale = LargestWaylandOutputScale(kScaleQuestionTimeout);
    return scale && *scale > 1;
}

} // namespace

ScopedWindowSystemStart::ScopedWindowSystemStart()
{
    const char* named = std::getenv(kPlatformVariable);
    if (!named || !*named) {
        // The Wayland library finds the compositor's socket in XDG_RUNTIME_DIR, unless
        // WAYLAND_DISPLAY is a whole path; without either it cannot connect, and says so in a
        // line of its own on stderr. The toolkit is not told to try it then.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool reachable = (runtime && *runtime) || (wayland && *wayland == '/');
        const char* order = kX11Only;
        if (reachable)
            order = WaylandFirst() ? kWaylandFirst : kX11First;
        setenv(kPlatformVariable, order, 1);
    }
    g_held.clear();
    m_previousHandler = qInstallMessageHandler(&HoldMessage);
}

ScopedWindowSystemStart::~ScopedWindowSystemStart()
{
    qInstallMessageHandler(m_previousHandler);
    for (const HeldMessage& message : g_held) {
        if (IsAboutAnUnreachableWindowSystem(message))
            continue;
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    g_held = {};
}

void EndIfTheScreenCannotBeDrawnOn()
{
    constexpr int kLeastDepth = 15;
    // A platform that does not know its screen's depth says 0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() <= 0 || screen->depth() >= kLeastDepth)
        return;
    const std::string line = "hehe-chat: cannot draw on a screen of "
        + std::to_string(screen->depth()) + " bits per pixel: the toolkit needs "
        + std::to_string(kLeastDepth) + " or more\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(1);
}

} // namespace platform::detail
