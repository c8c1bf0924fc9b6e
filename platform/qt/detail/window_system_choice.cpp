// The window system the toolkit starts on, chosen without a connection of our own: the toolkit's
// own attempt decides, and its failure is put in the program's words.
#include "platform/qt/detail/window_system_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>

namespace platform::detail {

namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";
constexpr char kX11First[] = "xcb;wayland";
constexpr char kX11Only[] = "xcb";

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

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The toolkit found no window system it could start on and would abort next.
        const std::string line = NoDisplayLine();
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
        setenv(kPlatformVariable, reachable ? kX11First : kX11Only, 1);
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

} // namespace platform::detail
