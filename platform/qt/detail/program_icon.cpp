// The program's icon: built into the program and given at once, then replaced by the installed
// one, looked up in the icon theme by the program's own search (which asks only the theme's
// directories for applications, see icon_theme.cpp) once the first window is on the screen.
#include "platform/qt/detail/program_icon.h"

#include "platform/application_id.h"
#include "platform/qt/detail/icon_theme.h"
#include "platform/qt/detail/program_icon_pixels.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWindow>

namespace platform::detail {

namespace {

// The picture installed with the program, built in at the two sizes a window shows, so that the
// program shows it even when it runs without its installed files. Built in rather than drawn:
// drawing the antialiased bubble at every start cost as much as the whole look-up in the theme.
QIcon BuiltInIcon()
{
    QIcon icon;
    const auto add = [&icon](const std::uint32_t* pixels, int size) {
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(pixels), size, size, QImage::Format_ARGB32)));
    };
    add(kProgramIcon16, 16);
    add(kProgramIcon32, 32);
    return icon;
}

std::vector<std::string> LocalPaths(const QStringList& paths)
{
    std::vector<std::string> local;
    for (const QString& path : paths) {
        // Folders inside the program's resources (":/icons") hold nothing of ours.
        if (!path.startsWith(QLatin1Char(':')))
            local.push_back(path.toStdString());
    }
    return local;
}

// The icon's files in the icon theme, or a null icon when the theme has none.
QIcon InstalledIcon()
{
    IconThemeSearch search;
    search.iconName = kApplicationId;
    search.themeName = QIcon::themeName().toStdString();
    search.fallbackThemeName = QIcon::fallbackThemeName().toStdString();
    search.themeSearchPaths = LocalPaths(QIcon::themeSearchPaths());
    search.fallbackSearchPaths = LocalPaths(QIcon::fallbackSearchPaths());
    QIcon icon;
    for (const std::string& file : FindApplicationIconFiles(search))
        icon.addFile(QString::fromStdString(file));
    return icon;
}

// Watches the application's events until a window is first exposed, then asks for the icon once
// the events in hand (the expose, and the drawing it starts) are done.
class FirstExposeWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    const QIcon installed = InstalledIcon();
                    if (!installed.isNull())
                        QGuiApplication::setWindowIcon(installed);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void SetProgramIcon()
{
    QGuiApplication::setWindowIcon(BuiltInIcon());
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstExposeWatch(application));
}

} // namespace platform::detail
