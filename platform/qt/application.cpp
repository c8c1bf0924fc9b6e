// The application object. Every event of the process passes through its notify() exactly once,
// before any propagation to parent widgets, which makes it the place for the frame's
// pre-translation of input.
#include "platform/application.h"

#include "platform/application_id.h"
#include "platform/qt/detail/accessibility.h"
#include "platform/qt/detail/deferred_deletion.h"
#include "platform/qt/detail/display_loss.h"
#include "platform/qt/detail/input.h"
#include "platform/qt/detail/termination_signals.h"
#include "platform/qt/detail/toolkit_translation.h"
#include "platform/qt/detail/window_system_choice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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
        const detail::ScopedDelivery delivery;
        if (detail::PreTranslateInput(receiver, event))
            return true;
        const bool result = QApplication::notify(receiver, event);
        detail::ReportFocusChange(receiver, event);
        return result;
    }
};

// The program's icon, a speech bubble, drawn so that the program shows it even when it runs
// without its installed files (packaging/icons/hehe-chat.svg is the same picture).
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(unit, unit, 14 * unit, 10 * unit), 3 * unit, 3 * unit);
    QPainterPath tail;
    tail.moveTo(4 * unit, 10 * unit);
    tail.lineTo(3 * unit, 15 * unit);
    tail.lineTo(8 * unit, 10.5 * unit);
    tail.closeSubpath();
    painter.setPen(QPen(QColor(40, 90, 150), unit));
    painter.setBrush(QColor(90, 160, 220));
    painter.drawPath(bubble.united(tail));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QPointF((4.5 + 3.5 * dot) * unit, 6 * unit), 1.2 * unit, 1.2 * unit);
    return pixmap;
}

// The icon installed with the program, from the desktop's icon theme, so that the window looks
// like its launcher entry; the drawn one when the program runs without being installed.
QIcon ProgramIcon()
{
    QIcon drawn;
    drawn.addPixmap(DrawIcon(16));
    drawn.addPixmap(DrawIcon(32));
    return QIcon::fromTheme(QString::fromLatin1(kApplicationId), drawn);
}

Application* g_application = nullptr;
// The toolkit keeps a reference to the argument count for the life of the application object.
int g_argumentCount = 0;

} // namespace

void StartApplication(int argc, char** argv)
{
    if (g_application)
        return;
    g_argumentCount = argc;
    {
        const detail::ScopedWindowSystemStart windowSystemStart;
        g_application = new Application(g_argumentCount, argv);
    }
    g_application->setQuitOnLastWindowClosed(false);
    detail::InstallToolkitTranslation();
    detail::InstallAccessibleInterfaces();
    // Lets a dock or task bar match the window to the launcher entry of the same name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    g_application->setWindowIcon(ProgramIcon());
    detail::HandleTerminationSignals();
    detail::EndInOneLineWhenTheDisplayGoes();
}

std::string ProgramDirectory()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.parent_path().string();
}

bool SetCurrentDirectory(std::string_view path)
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
