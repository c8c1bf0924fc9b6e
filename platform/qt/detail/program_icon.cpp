// The program's icon: looked up in the icon theme by the program's own search, which asks only
// the theme's directories for applications (see icon_theme.cpp), and drawn only when the theme
// has none.
#include "platform/qt/detail/program_icon.h"

#include "platform/application_id.h"
#include "platform/qt/detail/icon_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

namespace platform::detail {

namespace {

// A speech bubble, drawn so that the program shows it even when it runs without its installed
// files (packaging/icons/hehe-chat.svg is the same picture).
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

} // namespace

QIcon ProgramIcon()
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
    if (!icon.isNull())
        return icon;
    QIcon drawn;
    drawn.addPixmap(DrawIcon(16));
    drawn.addPixmap(DrawIcon(32));
    return drawn;
}

} // namespace platform::detail
