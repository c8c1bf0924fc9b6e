// What screen readers are told beyond the toolkit's own events. A chat's history grows while the
// focus stays in the input box, and a screen reader speaks text inserted into a box only when that
// box has the focus; it does speak a notification that appears and a new title of the active
// window, so new history entries are announced and title changes reported.
#include "platform/qt/detail/spoken_changes.h"

#include <cstdint>

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace platform::detail {

namespace {

void KeepBack(QAccessibleEvent*) { }

// A screen reader takes the text of a notification when it gets round to the event, by which time
// a later announcement could have renamed it; each announcement takes the one used longest ago.
constexpr int kAnnouncementsPerWindow = 8;
std::uint64_t g_announcements = 0;

Announcement* NextAnnouncementOf(QWidget& window)
{
    Announcement* oldest = nullptr;
    int count = 0;
    // The class has no meta-object of its own, so the toolkit's typed look-up cannot tell it from
    // the window's other children.
    for (QObject* child : window.children()) {
        if (auto* announcement = dynamic_cast<Announcement*>(child)) {
            ++count;
            if (!oldest || announcement->LastUse() < oldest->LastUse())
                oldest = announcement;
        }
    }
    return count < kAnnouncementsPerWindow ? new Announcement(&window) : oldest;
}

// One line for the screen reader: line breaks would only make it pause, or read them out.
QString AsOneLine(const QString& text)
{
    QString line = text;
    line.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line.simplified();
}

} // namespace

Announcement::Announcement(QWidget* window)
    : QWidget(window)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announce(QWidget& window, const QString& text)
{
    const QString line = AsOneLine(text);
    if (!QAccessible::isActive() || line.isEmpty())
        return;
    Announcement* announcement = NextAnnouncementOf(window);
    announcement->Use(++g_announcements);
    announcement->setAccessibleName(line);
    // Appearing is what makes it spoken; it goes again at once, so that the window's tree does not
    // fill with notifications.
    announcement->show();
    announcement->hide();
}

ScopedWholeTextReplacement::ScopedWholeTextReplacement(QPlainTextEdit& edit, const QString& newText)
    : m_edit(edit)
    , m_newText(newText)
    , m_reporting(QAccessible::isActive())
{
    // Copying a long history costs time; only a listening screen reader is worth it.
    if (!m_reporting)
        return;
    m_oldText = edit.document()->toPlainText();
    QAccessible::installUpdateHandler(&KeepBack);
}

ScopedWholeTextReplacement::~ScopedWholeTextReplacement()
{
    if (!m_reporting)
        return;
    QAccessible::installUpdateHandler(nullptr);
    if (m_oldText.isEmpty() && m_newText.isEmpty())
        return;
    if (m_oldText.isEmpty()) {
        QAccessibleTextInsertEvent event(&m_edit, 0, m_newText);
        QAccessible::updateAccessibility(&event);
    } else if (m_newText.isEmpty()) {
        QAccessibleTextRemoveEvent event(&m_edit, 0, m_oldText);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&m_edit, 0, m_oldText, m_newText);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace platform::detail
