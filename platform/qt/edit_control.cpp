// Caret operations of the two edit boxes. The multi-line box appends through a text cursor on its
// document, which costs the same at the end of ten megabytes as in an empty box.
#include "platform/edit_control.h"

#include "platform/qt/detail/exact_text.h"
#include "platform/qt/detail/line_box.h"
#include "platform/qt/detail/qt_text.h"
#include "platform/qt/detail/registry.h"
#include "platform/qt/detail/spoken_changes.h"
#include "platform/qt/detail/wrap_policy.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace platform {

namespace {

// Keeps a document from recording undo steps for the guard's lifetime; its undo history is dropped.
class ScopedUndoOff
{
public:
    explicit ScopedUndoOff(QTextDocument& document)
        : m_document(document)
    {
        m_document.setUndoRedoEnabled(false);
    }
    ~ScopedUndoOff() { m_document.setUndoRedoEnabled(true); }
    ScopedUndoOff(const ScopedUndoOff&) = delete;
    ScopedUndoOff& operator=(const ScopedUndoOff&) = delete;

private:
    QTextDocument& m_document;
};

} // namespace

std::size_t EditTextLength(WindowId edit)
{
    QWidget* widget = detail::WidgetOf(edit);
    if (auto* line = dynamic_cast<detail::LineBox*>(widget))
        return static_cast<std::size_t>(line->text().size());
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        return static_cast<std::size_t>(std::max(0, box->document()->characterCount() - 1));
    return 0;
}

void EditSetSelection(WindowId edit, std::size_t start, std::size_t end)
{
    QWidget* widget = detail::WidgetOf(edit);
    const std::size_t length = EditTextLength(edit);
    const int anchor = static_cast<int>(std::min(start, length));
    const int position = static_cast<int>(std::min(end, length));
    if (auto* line = dynamic_cast<detail::LineBox*>(widget)) {
        line->setSelection(anchor, position - anchor);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor cursor(box->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
}

void EditScrollCaret(WindowId edit)
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(detail::WidgetOf(edit)))
        box->ensureCursorVisible();
    // A line edit keeps its caret in view by itself.
}

void EditReplaceSelection(WindowId edit, std::string_view gbk)
{
    QWidget* widget = detail::WidgetOf(edit);
    if (auto* line = dynamic_cast<detail::LineBox*>(widget)) {
        const QString text = detail::FromGbk(gbk);
        // setText drops the undo history, as an insertion without an undo step should.
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int removed
            = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
        QString whole = line->text();
        whole.replace(start, removed, text);
        line->setText(whole);
        line->setCursorPosition(start + static_cast<int>(text.size()));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString text = detail::PlainTextFromGbk(gbk);
        detail::FitWrapToInsertion(*box, text);
        const ScopedUndoOff undoOff(*box->document());
        QTextCursor cursor = box->textCursor();
        detail::InsertExactly(cursor, text);
        box->setTextCursor(cursor);
        // Text the program adds to a box the user is not in (a new entry in a history) is said
        // without taking the focus there.
        if (!box->hasFocus())
            detail::Announce(*box->window(), text);
    }
}

void EditSetTextLimit(WindowId edit, std::size_t limit)
{
    auto* line = dynamic_cast<detail::LineBox*>(detail::WidgetOf(edit));
    if (!line)
        return; // The multi-line box has no limit of its own.
    const std::size_t largest = static_cast<std::size_t>(std::numeric_limits<int>::max());
    line->setMaxLength(static_cast<int>(limit == 0 ? largest : std::min(limit, largest)));
}

} // namespace platform
