// Inside the Qt backend only: the single-line edit box, which lays out only what can be seen.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

class QAccessibleInterface;
class QMenu;
class QStyleOptionFrame;

namespace platform::detail {

// A single-line edit box that keeps its text once and lays out only the part around what can be
// seen. The toolkit's own line edit lays out its whole line at every change and keeps the layout
// (about 35 bytes a character, twice that while it grows), and keeps an undo record for every
// character it inserts: ten megabytes pasted into it kept close to 400 MB. This box costs about
// the text's own size at any length, and looks and behaves as the toolkit's line edit does: the
// same frame, margins, colours, caret and scrolling, the same keys (the platform's standard key
// bindings), mouse selection, the input method's preedit and commit, the toolkit's own context
// menu, dropped text, and an accessible text interface.
//
// Undo steps: a run of typed or committed characters is one step, as is a run of deletions by
// key; a paste, a cut, a drop and a deletion of a selection are steps of their own; moving the
// caret ends a run. A step keeps only what it removed, and the text it inserted while it is undone,
// so a large paste costs nothing extra to undo. Text set by the program drops the steps.
//
// The member functions keep the names and meanings of the toolkit's line edit.
class LineBox : public QWidget
{
public:
    explicit LineBox(QWidget* parent = nullptr);
    ~LineBox() override;

    const QString& text() const { return m_text; }
    // Replaces the whole text (cut to the maximum length); the caret goes to its end and the undo
    // steps are dropped. Reports a change only when the text differs.
    void setText(const QString& text);

    int cursorPosition() const { return m_cursor; }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return m_cursor != m_anchor; }
    int selectionStart() const { return hasSelectedText() ? std::min(m_cursor, m_anchor) : -1; }
    int selectionEnd() const { return hasSelectedText() ? std::max(m_cursor, m_anchor) : -1; }
    int selectionLength() const { return hasSelectedText() ? std::abs(m_cursor - m_anchor) : 0; }
    QString selectedText() const;
    // Selects `length` characters from `start`; the caret ends at the far end (before `start`
    // when `length` is negative).
    void setSelection(int start, int length);
    void deselect();
    void selectAll();

    int maxLength() const { return m_maxLength; }
    // Cuts the text to the new limit as the toolkit's box does: as a new text, undo dropped.
    void setMaxLength(int length);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool hasFrame() const { return m_frame; }
    void setFrame(bool frame);
    void setPlaceholderText(const QString& text);

    bool isUndoAvailable() const { return !m_undo.empty(); }
    bool isRedoAvailable() const { return !m_redo.empty(); }
    void undo();
    void redo();
    void cut();
    void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // Inserts `text` in place of the selection, as typed text is: as much as the maximum length
    // leaves room for.
    void insert(const QString& text);

    // The character position nearest to a point of the box, as a click there would put the caret.
    int cursorPositionAt(const QPoint& point);
    // Where a character is drawn, in the box's coordinates; empty when it is not laid out (not in
    // view) or takes no room.
    QRect characterRect(int position);

    // The toolkit's line-edit menu (same items, texts, icons and shortcuts), acting on this box.
    // The caller owns it.
    QMenu* createStandardContextMenu();

    // Called after every change of the text, by the user or the program.
    void setTextChangedHandler(std::function<void()> handler)
    {
        m_textChanged = std::move(handler);
    }

    // The characters laid out at the last paint or caret placement: where they start, how many.
    // A long text lays out only a slice about as wide as the box.
    int laidOutStart() const { return m_laidOutStart; }
    int laidOutLength() const { return m_laidOutLength; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The accessible interface of a box, for the backend's accessibility factory.
    static QAccessibleInterface* MakeAccessible(QWidget* widget);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class EditKind { typing, deleting, separate };

    // One undo step: at `position`, `length` characters stand for `text`, which applying the
    // step puts back. Undoing a step makes the step that redoes it, and the other way round; so
    // a step keeps only the text it took out, never a copy of what it put in.
    struct Step
    {
        int position = 0;
        QString text;
        int length = 0;
        int cursorBefore = 0;
        int anchorBefore = 0;
    };

    // The laid-out characters from `start`, with the preedit text at the caret when it lies among
    // them. Positions in `layout` are those of the shown string.
    struct Slice
    {
        int start = 0;
        int end = 0;
        int preeditAt = -1;
        int preeditLength = 0;
        QTextLayout layout;

        int ToShown(int position) const;
        int FromShown(int shown) const;
        qreal X(int position) const;
        bool ReachesEnd(int textLength) const;
    };

    void InitStyleOption(QStyleOptionFrame& option) const;
    QRect LineRect() const;
    bool InLine(const QPoint& point) const;
    void BuildSlice(Slice& slice, int start, int end) const;
    int SliceEndFor(int start, qreal width, int atLeast) const;
    void ScrollToCaret();
    int PositionAt(qreal x);
    QRect CursorRect();

    int NextPosition(int position, QTextLayout::CursorMode mode) const;
    int PreviousPosition(int position, QTextLayout::CursorMode mode) const;
    void SelectWordAt(int position);

    void Replace(int start, int length, const QString& text, EditKind kind);
    void MoveCursor(int position, bool mark);
    void Changed(bool textChanged, bool selectionChanged);
    void EndRun() { m_runKind = EditKind::separate; }
    bool HandleKey(QKeyEvent& event);
    void DeleteSelection(EditKind kind);
    void CopyToSelectionClipboard() const;
    void RestartBlinking();
    void ReportTextChange(int position, const QString& removed, const QString& inserted);
    Step Apply(Step step);

    QString m_text;
    int m_cursor = 0;
    int m_anchor = 0;
    int m_maxLength = 32767;
    bool m_readOnly = false;
    bool m_frame = true;
    QString m_placeholder;

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    EditKind m_runKind = EditKind::separate;
    int m_runEnd = -1;

    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_hideCursor = false;
    QList<QTextLayout::FormatRange> m_preeditFormats;

    int m_sliceStart = 0;
    qreal m_scroll = 0;
    int m_laidOutStart = 0;
    int m_laidOutLength = 0;

    bool m_cursorShown = false;
    bool m_blinkOn = true;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClickAt;
    int m_dropCursor = -1;

    std::function<void()> m_textChanged;
};

} // namespace platform::detail
