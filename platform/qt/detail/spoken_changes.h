// Inside the Qt backend only: changes a screen reader must hear that the toolkit does not tell it,
// or tells it wrongly.
#pragma once

#include <cstdint>

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace platform::detail {

// An invisible child of a top-level window that screen readers know as a notification: each
// announcement shows it anew with the text as its name, and a screen reader speaks a notification
// that is shown, wherever the keyboard focus is.
class Announcement : public QWidget
{
public:
    explicit Announcement(QWidget* window);

    void Use(std::uint64_t sequence) { m_lastUse = sequence; }
    std::uint64_t LastUse() const { return m_lastUse; }

private:
    std::uint64_t m_lastUse = 0;
};

// Speaks `text` through the window's announcement, without moving the focus. Does nothing while no
// assistive technology listens.
void Announce(QWidget& window, const QString& text);

// Held while a multi-line box's whole text is replaced. The toolkit reports the removed text as
// as many spaces; the guard keeps that report back and gives the removed and inserted texts as
// they are instead.
class ScopedWholeTextReplacement
{
public:
    ScopedWholeTextReplacement(QPlainTextEdit& edit, const QString& newText);
    ~ScopedWholeTextReplacement();
    ScopedWholeTextReplacement(const ScopedWholeTextReplacement&) = delete;
    ScopedWholeTextReplacement& operator=(const ScopedWholeTextReplacement&) = delete;

private:
    QPlainTextEdit& m_edit;
    const QString& m_newText;
    QString m_oldText;
    bool m_reporting;
};

} // namespace platform::detail
