// Inside the Qt backend only: a large paste as one undo step without a record per character.
#include "platform/qt/detail/large_paste.h"

#include "platform/temporary_change.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

namespace platform::detail {

namespace {

// The context menu names its items by their theme icons; the shortcut each shows after a tab
// tells them apart too where the names are missing.
bool IsMenuItem(const QAction& action, const char* name, QKeySequence::StandardKey key)
{
    if (action.objectName() == QLatin1String(name))
        return true;
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return !shortcut.isEmpty() && action.text().endsWith(QLatin1Char('\t') + shortcut);
}

void Rewire(QAction& action, QObject& receiver, const std::function<void()>& trigger)
{
    QObject::disconnect(&action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(&action, &QAction::triggered, &receiver, trigger);
}

} // namespace

LargePaste::LargePaste(QLineEdit& box)
    : QObject(&box)
    , m_box(box)
{
    connect(&box, &QLineEdit::textChanged, this, &LargePaste::FollowChange);
}

bool LargePaste::HandleKey(QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste))
        return PasteIfLarge(QClipboard::Clipboard);
    if (event.matches(QKeySequence::Undo))
        return !m_box.isUndoAvailable() && Undo();
    if (event.matches(QKeySequence::Redo))
        return !m_box.isRedoAvailable() && Redo();
    return false;
}

void LargePaste::TakeOverMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (IsMenuItem(*action, "edit-paste", QKeySequence::Paste)) {
            Rewire(*action, *this, [this] {
                if (!PasteIfLarge(QClipboard::Clipboard))
                    m_box.paste();
            });
        } else if (IsMenuItem(*action, "edit-undo", QKeySequence::Undo)) {
            action->setEnabled(m_box.isUndoAvailable() || (m_undo && !m_box.isReadOnly()));
            Rewire(*action, *this, [this] {
                if (m_box.isUndoAvailable())
                    m_box.undo();
                else
                    Undo();
            });
        } else if (IsMenuItem(*action, "edit-redo", QKeySequence::Redo)) {
            action->setEnabled(m_box.isRedoAvailable() || (m_redo && !m_box.isReadOnly()));
            Rewire(*action, *this, [this] {
                if (m_box.isRedoAvailable())
                    m_box.redo();
                else
                    Redo();
            });
        }
    }
}

bool LargePaste::PasteIfLarge(QClipboard::Mode mode)
{
    if (m_box.isReadOnly())
        return false;
    QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.size() < kLargePasteCharacters)
        return false;
    if (mode == QClipboard::Selection)
        m_box.deselect();
    // As the box inserts: in place of the selection, only as much as its limit leaves room for,
    // the caret after it.
    const bool selected = m_box.hasSelectedText();
    const int start = selected ? m_box.selectionStart() : m_box.cursorPosition();
    const int removed = selected ? m_box.selectionLength() : 0;
    const qsizetype room
        = std::max<qsizetype>(0, m_box.maxLength() - (m_box.text().size() - removed));
    pasted.truncate(room);
    const int caret = start + static_cast<int>(pasted.size());
    Snapshot before { m_box.text(), m_box.cursorPosition() };
    QString whole = m_box.text();
    whole.replace(start, removed, pasted);
    pasted = QString(); // The whole text alone is kept from here.
    Restore({ std::move(whole), caret });
    m_undo = std::move(before);
    m_redo.reset();
    return true;
}

bool LargePaste::Undo()
{
    if (!m_undo || m_box.isReadOnly())
        return false;
    Snapshot after { m_box.text(), m_box.cursorPosition() };
    Restore(*m_undo);
    m_undo.reset();
    m_redo = std::move(after);
    return true;
}

bool LargePaste::Redo()
{
    if (!m_redo || m_box.isReadOnly())
        return false;
    Snapshot before { m_box.text(), m_box.cursorPosition() };
    Restore(*m_redo);
    m_redo.reset();
    m_undo = std::move(before);
    return true;
}

void LargePaste::Restore(const Snapshot& snapshot)
{
    const TemporaryChange changing(m_changing, true);
    // setText keeps no undo records.
    m_box.setText(snapshot.text);
    m_box.setCursorPosition(snapshot.cursor);
}

void LargePaste::FollowChange()
{
    if (m_changing)
        return;
    // The box's own undo records are empty only after a text was set without them: the program
    // set the box's text, and the paste's step no longer applies to it. Typing and the box's own
    // undo leave records, and the paste's step stays behind theirs; but a new edit after the
    // paste's undo ends its redo.
    if (!m_box.isUndoAvailable() && !m_box.isRedoAvailable())
        m_undo.reset();
    m_redo.reset();
}

} // namespace platform::detail
