// Accessible interfaces for the widgets that are plain QWidgets to the toolkit.
//
// The toolkit describes a QWidget without a class of its own as a client area, which screen
// readers announce as a nameless filler: the top-level window would not be a frame, the label
// would have no text and the single-line box no text to read. A factory gives both the role they
// play, and the window's announcement its role of a notification; the toolkit asks it first.
#include "platform/qt/detail/accessibility.h"

#include "platform/qt/detail/label.h"
#include "platform/qt/detail/line_box.h"
#include "platform/qt/detail/spoken_changes.h"
#include "platform/qt/detail/top_level_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>

namespace platform::detail {

namespace {

class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(Label* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // An accessible name given on purpose wins; otherwise the label reads its caption.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Both classes have no meta-object of their own, so the toolkit asks for them as QWidget.
    if (className != QLatin1StringView("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* label = dynamic_cast<Label*>(widget))
        return new LabelAccessible(label);
    if (dynamic_cast<TopLevelWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (QAccessibleInterface* box = LineBox::MakeAccessible(widget))
        return box;
    if (dynamic_cast<Announcement*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(&Factory);
}

} // namespace platform::detail
