// The application object. Every event of the process passes through its notify() exactly once,
// before any propagation to parent widgets, which makes it the place for the frame's
// pre-translation of input.
#include "platform/application.h"

#include "platform/detail/input.h"
#include "platform/detail/registry.h"
#include "platform/detail/termination_signals.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
        detail::EnterDelivery();
        bool result = true;
        if (!detail::PreTranslateInput(receiver, event)) {
            result = QApplication::notify(receiver, event);
            detail::ReportFocusChange(receiver, event);
        }
        detail::LeaveDelivery();
        return result;
    }
};

// The program's icon: a speech bubble, drawn rather than shipped so the program needs no files.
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

Application* g_application = nullptr;

} // namespace

void StartApplication(int& argc, char** argv)
{
    if (g_application)
        return;
    g_application = new Application(argc, argv);
    g_application->setQuitOnLastWindowClosed(false);
    QIcon icon;
    icon.addPixmap(DrawIcon(16));
    icon.addPixmap(DrawIcon(32));
    g_application->setWindowIcon(icon);
    detail::HandleTerminationSignals();
}

bool IsApplicationStarted()
{
    return g_application != nullptr;
}

std::string ProgramFilePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool SetCurrentDirectory(std::string_view path)
{
    return chdir(std::string(path).c_str()) == 0;
}

std::string CurrentDirectory()
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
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
