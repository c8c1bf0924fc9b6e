// Inside the Qt backend only: the single-line edit box that lays out only what can be seen.
#include "platform/qt/detail/line_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLine>
#include <QTimerEvent>

namespace platform::detail {

namespace {

// The toolkit's line edit keeps these margins round its line inside the frame.
constexpr int kHorizontalMargin = 2;
// A text up to this long is laid out whole, as the toolkit's line edit does, so that a box
// holding an everyday message scrolls and draws exactly as that one does.
constexpr int kWholeLayoutCharacters = 4096;
// A longer text is laid out from a slice this long, made longer until it fills the box.
constexpr int kSliceCharacters = 512;
// How far back from a caret that moved out of reach a slice starts.
constexpr int kCaretContext = 1024;
// Word movement looks at this many characters round the caret, more when a word is longer.
constexpr int kWordWindow = 256;
// An input method is given this much of a longer text round the caret.
constexpr int kSurroundingCharacters = 4096;
// A screen reader's character, word and sentence look-ups search this far either side.
constexpr int kAccessibleWindow = 4096;

// The characters the toolkit's line edit shows as spaces, so that no font draws them as boxes.
bool IsShownAsSpace(char16_t character)
{
    // C0 controls other than the tab become spaces, and so do the Unicode line separator,
    // paragraph separator and object replacement character; for example a pasted '\n' (0x0A) is
    // drawn as a space, while a tab keeps its own width.
    return (character < 0x20 && character != u'\t') || character == QChar::LineSeparator
        || character == QChar::ParagraphSeparator || character == QChar::ObjectReplacementCharacter;
}

// Returns a copy of the text with the same length, one character for each character, so a position
// in the shown text is the same position in the real text; slices and word look-ups rely on that
// one-to-one match.
QString Shown(QStringView text)
{
    QString shown = text.toString();
    for (QChar& character : shown) {
        if (IsShownAsSpace(character.unicode()))
            character = QLatin1Char(' ');
    }
    return shown;
}

// Typed text the box takes: printable, or a format character (a joiner), and not a control
// chord.
bool IsTypedText(const QKeyEvent& event)
{
    // An empty text is a key that yields no character, such as an arrow or a lone modifier.
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    // The keypad flag is dropped first, so Ctrl with a keypad digit is still seen as a Ctrl chord;
    // Ctrl together with Alt does not equal either value and is still taken as text when it yields
    // a character.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // Only the first character is judged, even when key compression has put several into one
    // event; a format character such as a zero-width joiner is category Other_Format and would
    // fail isPrint.
    const QChar first = text.at(0);
    if (first.isPrint() || first.category() == QChar::Other_Format
        || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character outside the basic plane arrives as a high and a low surrogate, and the high half
    // alone is not printable, so the pair is accepted as a whole.
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Translates in the toolkit line edit's context, so the result matches the item texts of the menu
// that widget builds; the menu hook below finds items by this text.
QString MenuText(const char* source)
{
    return QCoreApplication::translate("QLineEdit", source);
}

// Serves screen readers from the box itself: values, selection and caret come straight from
// LineBox, edits go through its insert and selection calls (so they obey the length limit and are
// undoable), and boundary look-ups run on a window of the text.
class LineBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    // The role is EditableText whether or not the box is read-only; read-only shows only in the
    // state.
    explicit LineBoxAccessible(LineBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    // Hands out this object as its text and editable-text interfaces; every other interface type
    // falls back to the widget's own.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Only the Value is the box's text; name, description and the rest come from the widget.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Box().text();
        return QAccessibleWidget::text(kind);
    }

    // Exactly one of readOnly and editable is set, following the box's current read-only flag.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (Box().isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        // Text is selectable even in a read-only box, as the mouse and copy still work there.
        state.selectableText = true;
        return state;
    }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The box has at most one selection, index 0; any other index, or no selection, leaves
        // both offsets at 0.
        if (selectionIndex != 0 || !Box().hasSelectedText())
            return;
        *startOffset = Box().selectionStart();
        *endOffset = Box().selectionEnd();
    }
    // One selection while text is selected, none otherwise.
    int selectionCount() const override { return Box().hasSelectedText() ? 1 : 0; }
    // Adding a selection replaces the single one the box can hold.
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Box().deselect();
    }
    // The length passed is end minus start, so offsets given in reverse make a backward selection
    // that the box clamps to its text.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Box().setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Box().cursorPosition(); }
    void setCursorPosition(int position) override { Box().setCursorPosition(position); }
    // Offsets are clamped: a start past the end gives an empty string, and an end before the start
    // is raised to the start, so text(8, 3) on any text is empty.
    QString text(int startOffset, int endOffset) const override
    {
        const QString& whole = Box().text();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(whole.size()));
        return whole.mid(startOffset, endOffset - startOffset);
    }
    // The count is UTF-16 code units, the same units every offset here uses.
    int characterCount() const override { return static_cast<int>(Box().text().size()); }
    // The box reports widget coordinates; a non-empty rectangle is moved to screen coordinates,
    // while an empty one (a position outside the laid-out slice) is returned as it is.
    QRect characterRect(int offset) const override
    {
        const QRect rect = Box().characterRect(offset);
        return rect.isEmpty() ? rect : QRect(Box().mapToGlobal(rect.topLeft()), rect.size());
    }
    // The screen point is turned into widget coordinates and then into the nearest caret position;
    // only the x coordinate counts.
    int offsetAtPoint(const QPoint& point) const override
    {
        return Box().cursorPositionAt(Box().mapFromGlobal(point));
    }
    // The three boundary look-ups differ only in the side they search, all through InWindow.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
        int* endOffset) const override
    {
        return InWindow(offset, boundary, startOffset, endOffset, Side::before);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
        int* endOffset) const override
    {
        return InWindow(offset, boundary, startOffset, endOffset, Side::after);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
        int* endOffset) const override
    {
        return InWindow(offset, boundary, startOffset, endOffset, Side::at);
    }
    // Moving the caret to the start is enough: the next paint scrolls the caret into view.
    void scrollToSubstring(int startIndex, int) override { Box().setCursorPosition(startIndex); }
    // No text attributes are kept, so the range is empty at the offset.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override
    {
        // Deleting is a replacement with nothing, so it shares the selection-and-insert path
        // below.
        replaceText(startOffset, endOffset, QString());
    }
    // Placing the caret collapses any selection, so insert adds the text without replacing
    // anything; the length limit may cut it short.
    void insertText(int offset, const QString& text) override
    {
        Box().setCursorPosition(offset);
        Box().insert(text);
    }
    // Selects the range and inserts over it; when the text is empty and the range is too, insert
    // does nothing.
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Box().setSelection(startOffset, endOffset - startOffset);
        Box().insert(text);
    }

private:
    // Which of the toolkit's three look-ups to call.
    enum class Side { before, at, after };

    // widget() is the LineBox given to the constructor.
    LineBox& Box() const { return *static_cast<LineBox*>(widget()); }

    // Characters, words and sentences are looked for in the text round the offset, so that a
    // screen reader following the caret through megabytes is not answered from the whole text;
    // lines and the whole text are the whole text.
    QString InWindow(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
        int* endOffset, Side side) const
    {
        // An offset of -2 is taken as the caret's position.
        if (offset == -2)
            offset = cursorPosition();
        // Only character, word and sentence look-ups are confined to a window; line and whole-text
        // boundaries search the full text.
        const bool local = boundary == QAccessible::CharBoundary
            || boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary;
        const int length = characterCount();
        // The window spans the offset plus or minus kAccessibleWindow, clipped to the text: with
        // 10000 characters and offset 100, first is 0 and last 4196.
        const int first = local ? std::clamp(offset - kAccessibleWindow, 0, length) : 0;
        // The sum is done in qsizetype so an offset near the int limit cannot overflow before it
        // is clamped to the length.
        const int last = local ? static_cast<int>(
                             std::min<qsizetype>(length, qsizetype { offset } + kAccessibleWindow))
                               : length;
        // Only the window's characters are copied, so a look-up in a text of megabytes handles at
        // most 8192 of them.
        const TextWindow window(Box().text().mid(first, last - first));
        // The offset is passed relative to the window, and the found range comes back relative to
        // it as well.
        const QString found = Find(window, side, offset - first, boundary, startOffset, endOffset);
        // Found offsets are shifted back into whole-text positions; negative ones are passed on
        // unshifted.
        if (*startOffset >= 0)
            *startOffset += first;
        if (*endOffset >= 0)
            *endOffset += first;
        return found;
    }

    // The toolkit's own look-ups, which read the text they search from `text`.
    static QString Find(const QAccessibleTextInterface& text, Side side, int offset,
        QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset)
    {
        // Side::at leaves the switch and is answered after it, so the function ends in a return on
        // every path.
        switch (side) {
        case Side::before:
            return text.textBeforeOffset(offset, boundary, startOffset, endOffset);
        case Side::after:
            return text.textAfterOffset(offset, boundary, startOffset, endOffset);
        case Side::at:
            break;
        }
        return text.textAtOffset(offset, boundary, startOffset, endOffset);
    }

    // A part of the text, for the toolkit's boundary look-ups.
    class TextWindow : public QAccessibleTextInterface
    {
    public:
        // The window keeps only its text; since the boundary look-ups are not overridden here, the
        // text interface's default ones run and read it through text() and characterCount().
        explicit TextWindow(QString text)
            : m_text(std::move(text))
        {
        }
        // Selection, caret, geometry and attributes are inert: the window is never shown or
        // edited, only searched.
        void selection(int, int* start, int* end) const override { *start = *end = 0; }
        int selectionCount() const override { return 0; }
        void addSelection(int, int) override { }
        void removeSelection(int) override { }
        void setSelection(int, int, int) override { }
        int cursorPosition() const override { return 0; }
        void setCursorPosition(int) override { }
        // Slices with mid, so a range running past the end gives what is left of it.
        QString text(int start, int end) const override { return m_text.mid(start, end - start); }
        int characterCount() const override { return static_cast<int>(m_text.size()); }
        QRect characterRect(int) const override { return {}; }
        int offsetAtPoint(const QPoint&) const override { return -1; }
        void scrollToSubstring(int, int) override { }
        QString attributes(int, int*, int*) const override { return {}; }

    private:
        QString m_text;
    };
};

} // namespace

// -- slices ------------------------------------------------------------------------------------

int LineBox::Slice::ToShown(int position) const
{
    // A position at or before the preedit keeps its place; one after it moves right by the
    // preedit's length. With start 100, preeditAt 110 and a 3-character preedit, 110 gives 10 and
    // 111 gives 14.
    const int shown = position - start;
    return preeditAt >= 0 && position > preeditAt ? shown + preeditLength : shown;
}

// The reverse of ToShown; every shown index inside the preedit maps to the caret where it sits.
// With the numbers above, 10 gives 110, 11 to 13 give 110, and 14 gives 111.
int LineBox::Slice::FromShown(int shown) const
{
    if (preeditAt < 0 || shown <= preeditAt - start)
        return start + shown;
    if (shown < preeditAt - start + preeditLength)
        return preeditAt;
    return start + shown - preeditLength;
}

qreal LineBox::Slice::X(int position) const
{
    return layout.lineAt(0).cursorToX(ToShown(position));
}

// True when the slice runs to the end of the text; only then does its natural width measure where
// the text ends.
bool LineBox::Slice::ReachesEnd(int textLength) const
{
    return end >= textLength;
}

// Lays out text positions [start, end) as one line, with the input method's preedit spliced in at
// the caret when the caret lies inside that range, its end included.
void LineBox::BuildSlice(Slice& slice, int start, int end) const
{
    slice.start = start;
    slice.end = end;
    const QStringView text(m_text);
    QString shown;
    QList<QTextLayout::FormatRange> formats;
    // A caret exactly at the slice's end still gets the preedit, so composing at the very end of
    // the text is shown.
    if (!m_preedit.isEmpty() && m_cursor >= start && m_cursor <= end) {
        slice.preeditAt = m_cursor;
        slice.preeditLength = static_cast<int>(m_preedit.size());
        shown = Shown(text.mid(start, m_cursor - start)) + m_preedit
            + Shown(text.mid(m_cursor, end - m_cursor));
        // The input method's format ranges count from the start of the preedit; they are shifted
        // by the caret's distance from the slice start.
        for (QTextLayout::FormatRange range : m_preeditFormats) {
            range.start += m_cursor - start;
            formats.append(range);
        }
    } else {
        slice.preeditAt = -1;
        slice.preeditLength = 0;
        shown = Shown(text.mid(start, end - start));
    }
    // The layout is cleared first, as one Slice is rebuilt several times in SliceEndFor and
    // ScrollToCaret.
    slice.layout.clearLayout();
    slice.layout.setText(shown);
    slice.layout.setFont(font());
    // The direction follows the widget's layout direction, so right-to-left text starts from the
    // right.
    QTextOption option = slice.layout.textOption();
    option.setTextDirection(layoutDirection());
    // IncludeTrailingSpaces makes trailing spaces count in the natural width, so the caret after
    // them gets a real x position.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    slice.layout.setTextOption(option);
    slice.layout.setFormats(formats);
    slice.layout.beginLayout();
    slice.layout.createLine();
    slice.layout.endLayout();
}

namespace {

// Each attempt ends the slice 512 << attempt characters past the caret or start, whichever is
// later, capped at the length. From start 1000 with caret 1200, attempt 0 ends at 1712 and attempt
// 2 at 3248.
int NextSliceEnd(int start, int to, int attempt, int length)
{
    // The sum is done in qsizetype so the shifted amount cannot overflow int before the cap.
    const qsizetype wanted
        = static_cast<qsizetype>(std::max(to, start)) + (qsizetype { kSliceCharacters } << attempt);
    return static_cast<int>(std::min<qsizetype>(length, wanted));
}

} // namespace

// Where a slice from `start` ends that reaches `atLeast` and is at least `width` pixels wide, or
// the text's end. The caller keeps `atLeast` near `start`: everything between is laid out.
int LineBox::SliceEndFor(int start, qreal width, int atLeast) const
{
    const int length = static_cast<int>(m_text.size());
    // A text of kWholeLayoutCharacters or fewer is always laid out whole, whatever the width asked
    // for.
    if (length <= kWholeLayoutCharacters)
        return length;
    Slice slice;
    // The attempt grows by 2, so each slice is four times as long as the last; as 512 << 22 passes
    // the int range, the cap reaches the length within twelve rounds and the loop ends.
    for (int attempt = 0;; attempt += 2) {
        const int end = NextSliceEnd(start, atLeast, attempt, length);
        BuildSlice(slice, start, end);
        // Stops as soon as the slice is wide enough or holds the rest of the text; a text shorter
        // than the width ends only at its end.
        if (end == length || slice.layout.lineAt(0).naturalTextWidth() >= width)
            return end;
    }
}

// As the toolkit's line edit scrolls: the caret stays in view, a text that fits stands at the
// left, and a text that ends inside the box is aligned to its right edge. A long text keeps the
// start of its slice near the left edge, so that only about a box's width is laid out.
void LineBox::ScrollToCaret()
{
    const int length = static_cast<int>(m_text.size());
    const int width = LineRect().width();
    // A text that is laid out whole always starts its slice at 0, so only the scroll position
    // moves.
    if (length <= kWholeLayoutCharacters) {
        m_sliceStart = 0;
    } else {
        // The stored slice start is clamped first, as the text may have shrunk since it was set.
        m_sliceStart = std::clamp(m_sliceStart, 0, length);
        // A caret before the slice restarts the slice at the caret; one more than kCaretContext
        // past its start restarts it that far back. With the slice at 48000 and the caret at
        // 50000, the slice moves to 48976 and the scroll resets to 0.
        if (m_cursor < m_sliceStart) {
            m_sliceStart = m_cursor;
            m_scroll = 0;
        } else if (m_cursor - m_sliceStart > kCaretContext) {
            m_sliceStart = m_cursor - kCaretContext;
            m_scroll = 0;
        }
    }
    Slice slice;
    // Each round lays out, picks a scroll and may step the slice further back; the loop leaves
    // only through the return at its end.
    for (int round = 0;; ++round) {
        // The slice must reach the caret and cover the current scroll plus two box widths.
        const int end = SliceEndFor(m_sliceStart, m_scroll + 2.0 * width, m_cursor);
        BuildSlice(slice, m_sliceStart, end);
        const QTextLine line = slice.layout.lineAt(0);
        // The caret's x includes its place inside the preedit, so a caret in the middle of a
        // composition is kept in view.
        const int caretX = qRound(line.cursorToX(slice.ToShown(m_cursor) + m_preeditCursor));
        // The used width is the text's width plus one only when the slice reaches the end;
        // otherwise it is the int maximum, so the cases that depend on where the text ends never
        // fire.
        const int used = slice.ReachesEnd(length) ? qRound(line.naturalTextWidth()) + 1
                                                  : std::numeric_limits<int>::max();
        int scroll = static_cast<int>(m_scroll);
        // With width 200: used 150 gives scroll 0; used 500, scroll 0 and caret at 450 gives 251;
        // caret at 100 with scroll 320 gives 100; caret at 400 with scroll 350 leaves the text's
        // end short of the edge and gives 301.
        if (used <= width)
            scroll = 0;
        else if (caretX - scroll >= width)
            scroll = caretX - width + 1;
        else if (caretX - scroll < 0 && scroll < used)
            scroll = caretX;
        else if (used - scroll < width)
            scroll = used - width + 1;
        else
            scroll = std::max(0, scroll);
        // The chosen scroll can be negative here; the check below takes that as a sign that the
        // slice starts too late.
        m_scroll = scroll;
        // Text that fits, or a right edge past the slice's start: the slice starts further back.
        const bool startsTooLate = m_sliceStart > 0 && (used <= width || scroll < 0);
        // At most eight extra rounds, each moving the slice up to kCaretContext characters back
        // and adding the width of what was added to the scroll, so what is already in view does
        // not move.
        if (startsTooLate && round < 8) {
            const int earlier = std::max(0, m_sliceStart - kCaretContext);
            Slice back;
            BuildSlice(back, earlier, m_sliceStart);
            m_scroll += qRound(back.layout.lineAt(0).naturalTextWidth());
            m_sliceStart = earlier;
            continue;
        }
        // Past the last round the scroll is never below zero.
        m_scroll = std::max<qreal>(0, m_scroll);
        // Move the slice's start up to the left edge.
        if (length > kWholeLayoutCharacters && m_scroll > 0) {
            // Finds the character at the left edge and maps it back to a text position, never past
            // the caret.
            const int shown = line.xToCursor(m_scroll, QTextLine::CursorOnCharacter);
            int first = slice.FromShown(shown);
            if (first > m_cursor)
                first = m_cursor;
            // The slice start moves only forward and only to a character that begins at or before
            // the edge; its x is taken off the scroll, so with scroll 900 and that character at x
            // 880 the scroll becomes 20.
            if (first > m_sliceStart && qRound(slice.X(first)) <= m_scroll) {
                m_scroll -= qRound(slice.X(first));
                m_sliceStart = first;
            }
        }
        // Records the range that was laid out, for the next paint to compare.
        m_laidOutStart = slice.start;
        m_laidOutLength = slice.end - slice.start;
        return;
    }
}

// -- the box -----------------------------------------------------------------------------------

LineBox::LineBox(QWidget* parent)
    : QWidget(parent)
{
    // StrongFocus takes focus by both tab and click.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Expanding wide and fixed in height, with the line-edit control type for style spacing.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // Key compression can merge repeated keys into one event whose text has several characters;
    // HandleKey inserts the whole text.
    setAttribute(Qt::WA_KeyCompression);
    // Mouse tracking delivers moves without a button held; mouseMoveEvent acts only while the left
    // button is down.
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
#ifndef QT_NO_CURSOR
    setCursor(Qt::IBeamCursor);
#endif
}

LineBox::~LineBox() = default;

// Returns an interface for a LineBox and null for any other widget.
QAccessibleInterface* LineBox::MakeAccessible(QWidget* widget)
{
    auto* box = dynamic_cast<LineBox*>(widget);
    return box ? new LineBoxAccessible(box) : nullptr;
}

void LineBox::setText(const QString& text)
{
    // The text is cut to the length limit before anything else changes.
    QString replacement = text.left(m_maxLength);
    // As in the toolkit's box, the input method lets go of what it was composing first.
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    // Any composition is dropped along with the text.
    m_preedit.clear();
    m_preeditFormats.clear();
    m_preeditCursor = 0;
    // The old text is kept only to compare and to report the change to screen readers.
    const QString old = std::exchange(m_text, std::move(replacement));
    // A text set by the program leaves nothing to undo or redo.
    m_undo.clear();
    m_redo.clear();
    EndRun();
    // Whether text was selected is read before the selection collapses, so Changed reports its
    // loss.
    const bool selected = hasSelectedText();
    // The caret ends after the new text, with no selection.
    m_cursor = m_anchor = static_cast<int>(m_text.size());
    const bool textChanged = old != m_text;
    // A text equal to the old one sends no update event and reports no text change.
    if (textChanged && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, m_text);
        QAccessible::updateAccessibility(&event);
    }
    Changed(textChanged, selected);
}

void LineBox::setCursorPosition(int position)
{
    // Out-of-range positions are clamped to the text, and any selection is dropped.
    MoveCursor(std::clamp(position, 0, static_cast<int>(m_text.size())), false);
}

QString LineBox::selectedText() const
{
    // A null string, not just an empty one, when nothing is selected.
    return hasSelectedText() ? m_text.mid(selectionStart(), selectionLength()) : QString();
}

void LineBox::setSelection(int start, int length)
{
    // The start is clamped to the text and the end computed from it, so a negative length gives a
    // backward selection: setSelection(10, -4) puts the anchor at 10 and the caret at 6.
    const int size = static_cast<int>(m_text.size());
    start = std::clamp(start, 0, size);
    // The sum is done in qsizetype so a start plus a length near the int limit cannot overflow.
    const int end = static_cast<int>(std::clamp<qsizetype>(qsizetype { start } + length, 0, size));
    EndRun();
    m_anchor = start;
    m_cursor = end;
    Changed(false, true);
}

void LineBox::deselect()
{
    // Without a selection there is nothing to collapse and no event is sent.
    if (!hasSelectedText())
        return;
    m_anchor = m_cursor;
    Changed(false, true);
}

void LineBox::selectAll()
{
    EndRun();
    m_anchor = 0;
    // The caret ends at the end of the text, the anchor at its start.
    m_cursor = static_cast<int>(m_text.size());
    Changed(false, true);
}

void LineBox::setMaxLength(int length)
{
    // A negative limit becomes 0.
    m_maxLength = std::max(0, length);
    // Setting the text again cuts it to the new limit, and also clears undo and moves the caret to
    // the end.
    setText(m_text);
}

void LineBox::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // A read-only box takes no input method events, so no composition starts in it.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
#ifndef QT_NO_CURSOR
    // The arrow pointer marks the box as not editable.
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
#endif
    update();
}

void LineBox::setFrame(bool frame)
{
    m_frame = frame;
    update();
}

void LineBox::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    update();
}

// -- edits -------------------------------------------------------------------------------------

void LineBox::Replace(int start, int length, const QString& text, EditKind kind)
{
    // The removed text is kept for the undo step and for the screen reader's remove event.
    const QString removed = m_text.mid(start, length);
    // Typing merges into the last step when that step was typing too, nothing is replaced, and the
    // new text starts where the run ended: typing 'a' at 5 pushes {5, "", 1}, then 'b' at 6 makes
    // it length 2, and one undo removes both.
    const bool mergesTyping = kind == EditKind::typing && m_runKind == EditKind::typing
        && length == 0 && start == m_runEnd && !m_undo.empty();
    // Deleting merges when the last step was a deletion that inserted nothing, and this deletion
    // touches it: before it (Backspace) or at it (Delete).
    const bool mergesDeleting = kind == EditKind::deleting && m_runKind == EditKind::deleting
        && text.isEmpty() && !m_undo.empty() && m_undo.back().length == 0
        && (start + length == m_undo.back().position || start == m_undo.back().position);
    if (mergesTyping) {
        m_undo.back().length += static_cast<int>(text.size());
    } else if (mergesDeleting) {
        Step& step = m_undo.back();
        // A forward delete at the same position appends; a backspace before it prepends and moves
        // the step back, so {10, "c", 0} after removing "b" at 9 becomes {9, "bc", 0}.
        if (start == step.position) {
            step.text.append(removed);
        } else {
            step.text.prepend(removed);
            step.position = start;
        }
    } else {
        // A new step holds where it applies, the text taken out, how many characters went in, and
        // the caret and anchor before the edit.
        m_undo.push_back({ start, removed, static_cast<int>(text.size()), m_cursor, m_anchor });
    }
    // Any edit ends the redo list.
    m_redo.clear();
    const bool selected = hasSelectedText();
    m_text.replace(start, length, text);
    // The caret lands after the inserted text with no selection.
    m_cursor = m_anchor = start + static_cast<int>(text.size());
    // The run's kind and end are what the next edit is compared against for merging.
    m_runKind = kind;
    m_runEnd = m_cursor;
    ReportTextChange(start, removed, text);
    Changed(true, selected);
}

void LineBox::insert(const QString& text)
{
    // Inserts in place of the selection, or at the caret when there is none.
    const int start = hasSelectedText() ? selectionStart() : m_cursor;
    const int removed = selectionLength();
    // Room is the limit less the text that stays: with a limit of 10, 8 characters and 3 selected,
    // 5 characters fit.
    const qsizetype room = std::max<qsizetype>(0, m_maxLength - (m_text.size() - removed));
    const QString inserted = text.left(room);
    // A full box with nothing selected takes nothing and records no step.
    if (inserted.isEmpty() && removed == 0)
        return;
    Replace(start, removed, inserted, EditKind::typing);
}

// Puts the step's text in place of its range and returns the opposite step: undoing {5, "", 2}
// removes the two typed characters and returns {5, "ab", 0}, which puts them back.
LineBox::Step LineBox::Apply(Step step)
{
    const QString taken = m_text.mid(step.position, step.length);
    m_text.replace(step.position, step.length, step.text);
    ReportTextChange(step.position, taken, step.text);
    // The caret and anchor from before the original edit travel with the returned step.
    return { step.position, taken, static_cast<int>(step.text.size()), step.cursorBefore,
        step.anchorBefore };
}

void LineBox::undo()
{
    if (m_undo.empty() || m_readOnly)
        return;
    // The last step is undone, and its opposite becomes the next redo.
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    const bool selected = hasSelectedText();
    Step redo = Apply(std::move(step));
    const int size = static_cast<int>(m_text.size());
    // Caret and anchor go back to where they were before the edit, clamped in case the text is now
    // shorter.
    m_cursor = std::min(redo.cursorBefore, size);
    m_anchor = std::min(redo.anchorBefore, size);
    m_redo.push_back(std::move(redo));
    EndRun();
    // The selection counts as changed if there was one before or there is one now.
    Changed(true, selected || hasSelectedText());
}

void LineBox::redo()
{
    if (m_redo.empty() || m_readOnly)
        return;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    const bool selected = hasSelectedText();
    Step undo = Apply(std::move(step));
    // After a redo the caret stands after the re-inserted text, with no selection.
    m_cursor = m_anchor = undo.position + undo.length;
    m_undo.push_back(std::move(undo));
    EndRun();
    Changed(true, selected);
}

void LineBox::DeleteSelection(EditKind kind)
{
    if (!hasSelectedText() || m_readOnly)
        return;
    // The whole selection is replaced with nothing, under the kind the caller gives.
    Replace(selectionStart(), selectionLength(), QString(), kind);
}

void LineBox::cut()
{
    if (!hasSelectedText() || m_readOnly)
        return;
    // The selection is copied before it is deleted; with the separate kind the deletion never
    // merges into a typing or deleting run.
    copy();
    EndRun();
    DeleteSelection(EditKind::separate);
}

void LineBox::copy(QClipboard::Mode mode) const
{
    const QString selected = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected, mode);
}

void LineBox::CopyToSelectionClipboard() const
{
    // Only where the platform has a selection clipboard.
    if (QGuiApplication::clipboard()->supportsSelection())
        copy(QClipboard::Selection);
}

void LineBox::paste(QClipboard::Mode mode)
{
    if (m_readOnly)
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard with a selection still goes on, and deletes the selection.
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    const int start = hasSelectedText() ? selectionStart() : m_cursor;
    const int removed = selectionLength();
    // The pasted text is cut to the room the limit leaves, as in insert.
    const qsizetype room = std::max<qsizetype>(0, m_maxLength - (m_text.size() - removed));
    EndRun();
    // A paste is its own undo step, never merged into typing.
    Replace(start, removed, pasted.left(room), EditKind::separate);
    EndRun();
}

void LineBox::MoveCursor(int position, bool mark)
{
    // A caret that really moves ends the current typing or deleting run.
    if (position != m_cursor)
        EndRun();
    // The selection changes when it is being extended or when one is about to collapse.
    const bool selectionChanged = mark || hasSelectedText();
    m_cursor = position;
    // Without mark the anchor follows the caret; with it the anchor stays, so the selection grows
    // or shrinks.
    if (!mark)
        m_anchor = position;
    Changed(false, selectionChanged);
}

void LineBox::Changed(bool textChanged, bool selectionChanged)
{
    // Screen readers hear either the new selection range, or the caret alone when the selection
    // did not change.
    if (QAccessible::isActive()) {
        if (selectionChanged) {
            QAccessibleTextSelectionEvent event(this,
                hasSelectedText() ? selectionStart() : m_cursor,
                hasSelectedText() ? selectionEnd() : m_cursor);
            event.setCursorPosition(m_cursor);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, m_cursor);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Any change shows the caret at once and restarts its blinking, repaints, and tells the input
    // method where the caret now is.
    RestartBlinking();
    update();
    updateMicroFocus();
    // The text-change callback runs last, when one is set, after the box is consistent.
    if (textChanged && m_textChanged)
        m_textChanged();
}

void LineBox::ReportTextChange(int position, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    // A replacement is reported as a removal followed by an insertion at the same position.
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, position, removed);
        QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, position, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

// -- positions ---------------------------------------------------------------------------------

int LineBox::NextPosition(int position, QTextLayout::CursorMode mode) const
{
    const int length = static_cast<int>(m_text.size());
    // At or past the end the answer is the end.
    if (position >= length)
        return length;
    // The layout covers kWordWindow characters before the position and a window after it that
    // grows fourfold; at 1000 it covers [744, 1256), and if the next position lands on 1256 with
    // more text beyond, it retries with [744, 2024).
    for (int window = kWordWindow;; window *= 4) {
        const int start = std::max(0, position - kWordWindow);
        const int end
            = static_cast<int>(std::min<qsizetype>(length, qsizetype { position } + window));
        QTextLayout layout(Shown(QStringView(m_text).mid(start, end - start)), font());
        const int next = start + layout.nextCursorPosition(position - start, mode);
        // An answer short of the window's end, or at the real end, is final; one at the window's
        // edge may be a word cut off there.
        if (next < end || end == length)
            return next;
    }
}

int LineBox::PreviousPosition(int position, QTextLayout::CursorMode mode) const
{
    // At or before the start the answer is the start.
    if (position <= 0)
        return 0;
    const int length = static_cast<int>(m_text.size());
    for (int window = kWordWindow;; window *= 4) {
        // Mirrors NextPosition: a fixed kWordWindow after the position and a growing window before
        // it.
        const int start = std::max(0, position - window);
        const int end = std::min(length, position + kWordWindow);
        QTextLayout layout(Shown(QStringView(m_text).mid(start, end - start)), font());
        const int previous = start + layout.previousCursorPosition(position - start, mode);
        // An answer past the window's start, or at the text's start, is final.
        if (previous > start || start == 0)
            return previous;
    }
}

void LineBox::SelectWordAt(int position)
{
    // From one past the click, going back to a word start finds the word under the click; going
    // forward from there gives the next word boundary.
    const int length = static_cast<int>(m_text.size());
    const int next = std::min(position + 1, length);
    const int start = PreviousPosition(next, QTextLayout::SkipWords);
    int end = NextPosition(start, QTextLayout::SkipWords);
    // Trailing spaces are dropped, but never back past the click or the start: in "foo bar" a
    // click at 1 selects 0 to 4 and then trims to "foo".
    while (end > position && end > start && m_text.at(end - 1).isSpace())
        --end;
    EndRun();
    m_anchor = start;
    m_cursor = end;
    Changed(false, true);
}

// -- geometry and painting ---------------------------------------------------------------------

void LineBox::InitStyleOption(QStyleOptionFrame& option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    // The frame width is the style's only when a frame is drawn.
    option.lineWidth
        = m_frame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    option.midLineWidth = 0;
    // The panel is always drawn sunken, and marked read-only when the box is.
    option.state |= QStyle::State_Sunken;
    if (m_readOnly)
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
}

QRect LineBox::LineRect() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    // The style's contents rectangle, inset kHorizontalMargin on each side, holds a line of the
    // font's height centred in it.
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int lineHeight = fontMetrics().height();
    // Any odd pixel of spare height goes above the line: with 21 pixels and a 16-pixel line, the
    // line starts 3 down and leaves 2 below.
    const int top = inner.y() + (inner.height() - lineHeight + 1) / 2;
    return { inner.x() + kHorizontalMargin, top, inner.width() - 2 * kHorizontalMargin,
        lineHeight };
}

bool LineBox::InLine(const QPoint& point) const
{
    // The space above and below the line belongs to the box's border: a click there does not
    // move the caret.
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int lineHeight = fontMetrics().height();
    // With 21 pixels and a 16-pixel line, a click counts from row 2 to row 17 of the contents.
    const int lineTop = inner.top() + (inner.height() - lineHeight) / 2;
    return point.y() >= lineTop && point.y() < lineTop + lineHeight;
}

int LineBox::PositionAt(qreal x)
{
    const int length = static_cast<int>(m_text.size());
    // The stored slice start is clamped, as the text may have shrunk since the last paint.
    m_sliceStart = std::clamp(m_sliceStart, 0, length);
    const QRect line = LineRect();
    // The x is turned into a position on the laid-out line by adding the current scroll.
    const qreal inLine = x - line.x() + m_scroll;
    Slice slice;
    // The slice is laid out far enough to cover the point plus another box width.
    BuildSlice(slice, m_sliceStart, SliceEndFor(m_sliceStart, inLine + line.width(), m_sliceStart));
    // CursorBetweenCharacters picks the nearest gap, so a click on a character's right half puts
    // the caret after it.
    const int shown = slice.layout.lineAt(0).xToCursor(inLine, QTextLine::CursorBetweenCharacters);
    // A shown position inside the preedit maps to the caret, and the result is clamped to the
    // text.
    return std::clamp(slice.FromShown(shown), 0, length);
}

int LineBox::cursorPositionAt(const QPoint& point)
{
    return PositionAt(point.x());
}

QRect LineBox::characterRect(int position)
{
    // A position outside the text, including the end, has no character and gives an empty
    // rectangle.
    if (position < 0 || position >= m_text.size())
        return {};
    // The scroll is brought up to date first, so the rectangle matches what is drawn.
    ScrollToCaret();
    Slice slice;
    BuildSlice(
        slice, m_sliceStart, SliceEndFor(m_sliceStart, LineRect().width() + m_scroll, m_cursor));
    // A character outside the laid-out slice is off screen and gives an empty rectangle.
    if (position < slice.start || position >= slice.end)
        return {};
    const QRect line = LineRect();
    const int left = qRound(slice.X(position));
    const int right = qRound(slice.X(position + 1));
    // A character with no width, such as a joiner, gives an empty rectangle.
    if (right == left)
        return {};
    // min and abs keep the rectangle right way round when right-to-left text puts the end left of
    // the start.
    return { line.x() + std::min(left, right) - static_cast<int>(m_scroll), line.y(),
        std::abs(right - left), line.height() };
}

QRect LineBox::CursorRect()
{
    ScrollToCaret();
    const QRect line = LineRect();
    Slice slice;
    // A width of 1 asks the slice only to reach the caret.
    BuildSlice(slice, m_sliceStart, SliceEndFor(m_sliceStart, 1, m_cursor));
    const QTextLine textLine = slice.layout.lineAt(0);
    const int x = qRound(textLine.cursorToX(slice.ToShown(m_cursor) + m_preeditCursor));
    QStyleOptionFrame option;
    InitStyleOption(option);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    const int height = qRound(textLine.height());
    // The rectangle reaches one pixel beyond the caret on each side and is at least as tall as the
    // line.
    return { line.x() + x - static_cast<int>(m_scroll) - 1, line.y(), caretWidth + 2,
        std::max(height, line.height()) };
}

void LineBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette palette = this->palette();
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Nothing is drawn outside the contents rectangle, however wide the slice is.
    painter.setClipRect(inner);

    // The scroll and slice start are settled before the slice is laid out.
    ScrollToCaret();
    Slice slice;
    const int width = inner.width() - 2 * kHorizontalMargin;
    // The slice must cover the scroll plus one box width and reach the caret.
    BuildSlice(slice, m_sliceStart, SliceEndFor(m_sliceStart, m_scroll + width, m_cursor));
    m_laidOutStart = slice.start;
    m_laidOutLength = slice.end - slice.start;

    const QFontMetrics metrics = fontMetrics();
    const bool placeholder = m_text.isEmpty() && m_preedit.isEmpty();
    // The height of what is shown, placeholder or slice with preedit, decides the line's height,
    // so glyphs taller than the font's own height are not cut.
    const int boundsHeight = placeholder
        ? metrics.boundingRect(m_placeholder).height()
        : metrics
              .boundingRect(QStringView(m_text).mid(slice.start, slice.end - slice.start).toString()
                  + m_preedit)
              .height();
    const int lineHeight = std::max(boundsHeight, metrics.height());
    const int top = inner.y() + (inner.height() - lineHeight + 1) / 2;
    const QRect line(inner.x() + kHorizontalMargin, top, width, lineHeight);

    // The placeholder shows only while text and composition are both empty.
    if (placeholder && !m_placeholder.isEmpty()) {
        // The placeholder is aligned by its own direction, elided at the right to fit.
        const Qt::LayoutDirection direction
            = m_placeholder.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        painter.save();
        painter.setPen(palette.placeholderText().color());
        painter.setLayoutDirection(direction);
        painter.drawText(line, QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter),
            metrics.elidedText(m_placeholder, Qt::ElideRight, line.width()));
        painter.restore();
    }

    const QTextLine textLine = slice.layout.lineAt(0);
    // The baseline stays where the font puts it whatever fallback fonts the text needs.
    const QPoint topLeft = line.topLeft()
        - QPoint(static_cast<int>(m_scroll), qRound(textLine.ascent()) - metrics.ascent());
    // The text pen comes from the palette in force.
    painter.setPen(palette.text().color());
    QList<QTextLayout::FormatRange> selections;
    // The selection is clipped to the slice and shifted past any preedit before it is drawn.
    if (hasSelectedText()) {
        const int from = std::clamp(selectionStart(), slice.start, slice.end);
        const int to = std::clamp(selectionEnd(), slice.start, slice.end);
        if (to > from) {
            QTextLayout::FormatRange range;
            range.start = slice.ToShown(from);
            range.length = slice.ToShown(to) - range.start;
            range.format.setBackground(palette.brush(QPalette::Highlight));
            range.format.setForeground(palette.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    slice.layout.draw(&painter, topLeft, selections, inner);
    // The caret is drawn only with focus, in an editable box, when the input method has not hidden
    // it, and in the blink's visible phase.
    if (m_cursorShown && !m_readOnly && !m_hideCursor && m_blinkOn) {
        slice.layout.drawCursor(&painter, topLeft, slice.ToShown(m_cursor) + m_preeditCursor,
            style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    }
    // A drop position of -1 means no drag is over the box, and is never inside a slice.
    if (m_dropCursor >= slice.start && m_dropCursor <= slice.end)
        slice.layout.drawCursor(&painter, topLeft, slice.ToShown(m_dropCursor));
}

// -- caret blinking ----------------------------------------------------------------------------

void LineBox::RestartBlinking()
{
    // The caret is shown at once and the timer restarted, so it stays visible while the user
    // types.
    m_blinkOn = true;
    m_blinkTimer.stop();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The timer toggles the caret every half flash time; a flash time below 2 starts no timer and
    // the caret stays on.
    if (m_cursorShown && flashTime >= 2)
        m_blinkTimer.start(flashTime / 2, this);
}

void LineBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_blinkOn = !m_blinkOn;
        update();
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        // The triple-click timer only has to run out; once stopped, the next press is an ordinary
        // click.
        m_tripleClickTimer.stop();
    }
    QWidget::timerEvent(event);
}

// -- events ------------------------------------------------------------------------------------

bool LineBox::event(QEvent* event)
{
    // Accepting the override hands the key to the box as a key press instead of a shortcut; a
    // read-only box claims none of them.
    if (event->type() == QEvent::ShortcutOverride && !m_readOnly) {
        // Editing keys are the box's, not a shortcut's.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence::StandardKey edits[] = { QKeySequence::Copy, QKeySequence::Paste,
            QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
            QKeySequence::Delete, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteEndOfWord,
            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteCompleteLine,
            QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
            QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
            QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
            QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
            QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
            QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine };
        // Any editing or moving key, or a key that types text, belongs to the box.
        const bool isEdit
            = std::any_of(std::begin(edits), std::end(edits),
                  [key](QKeySequence::StandardKey edit) { return key->matches(edit); })
            || IsTypedText(*key);
        if (isEdit) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Returns whether the key was handled; the standard keys are checked before typed text, so a chord
// that is a standard key never types.
bool LineBox::HandleKey(QKeyEvent& event)
{
    const int length = static_cast<int>(m_text.size());
    const auto move = [this](int position, bool mark) { MoveCursor(position, mark); };
    if (event.matches(QKeySequence::Undo)) {
        undo();
    } else if (event.matches(QKeySequence::Redo)) {
        redo();
    } else if (event.matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event.matches(QKeySequence::Copy)) {
        copy();
    } else if (event.matches(QKeySequence::Paste)) {
        paste();
    } else if (event.matches(QKeySequence::Cut)) {
        cut();
    } else if (event.matches(QKeySequence::DeleteEndOfLine)) {
        // With nothing selected, selects from the caret to the end; the part is copied before it
        // is deleted.
        if (!m_readOnly) {
            if (!hasSelectedText())
                setSelection(m_cursor, length - m_cursor);
            copy();
            DeleteSelection(EditKind::separate);
        }
    } else if (event.matches(QKeySequence::DeleteCompleteLine)) {
        if (!m_readOnly) {
            // The whole text is copied and then deleted.
            setSelection(0, length);
            copy();
            DeleteSelection(EditKind::separate);
        }
    } else if (event.matches(QKeySequence::MoveToStartOfLine)
        || event.matches(QKeySequence::MoveToStartOfBlock)
        || event.matches(QKeySequence::MoveToStartOfDocument)) {
        move(0, false);
    } else if (event.matches(QKeySequence::MoveToEndOfLine)
        || event.matches(QKeySequence::MoveToEndOfBlock)
        || event.matches(QKeySequence::MoveToEndOfDocument)) {
        move(length, false);
    } else if (event.matches(QKeySequence::SelectStartOfLine)
        || event.matches(QKeySequence::SelectStartOfBlock)
        || event.matches(QKeySequence::SelectStartOfDocument)) {
        move(0, true);
    } else if (event.matches(QKeySequence::SelectEndOfLine)
        || event.matches(QKeySequence::SelectEndOfBlock)
        || event.matches(QKeySequence::SelectEndOfDocument)) {
        move(length, true);
    } else if (event.matches(QKeySequence::MoveToNextChar)) {
        // With a selection, moving right collapses it to its end and moving left to its start.
        if (hasSelectedText())
            move(selectionEnd(), false);
        else
            move(NextPosition(m_cursor, QTextLayout::SkipCharacters), false);
    } else if (event.matches(QKeySequence::SelectNextChar)) {
        // Character movement follows grapheme clusters, so an accented letter or a surrogate pair
        // is stepped over as one.
        move(NextPosition(m_cursor, QTextLayout::SkipCharacters), true);
    } else if (event.matches(QKeySequence::MoveToPreviousChar)) {
        if (hasSelectedText())
            move(selectionStart(), false);
        else
            move(PreviousPosition(m_cursor, QTextLayout::SkipCharacters), false);
    } else if (event.matches(QKeySequence::SelectPreviousChar)) {
        move(PreviousPosition(m_cursor, QTextLayout::SkipCharacters), true);
    } else if (event.matches(QKeySequence::MoveToNextWord)) {
        move(NextPosition(m_cursor, QTextLayout::SkipWords), false);
    } else if (event.matches(QKeySequence::MoveToPreviousWord)) {
        move(PreviousPosition(m_cursor, QTextLayout::SkipWords), false);
    } else if (event.matches(QKeySequence::SelectNextWord)) {
        move(NextPosition(m_cursor, QTextLayout::SkipWords), true);
    } else if (event.matches(QKeySequence::SelectPreviousWord)) {
        move(PreviousPosition(m_cursor, QTextLayout::SkipWords), true);
    } else if (event.matches(QKeySequence::Delete)) {
        // The deleting kind lets successive deletes merge into one undo step.
        if (!m_readOnly) {
            if (hasSelectedText())
                DeleteSelection(EditKind::deleting);
            else if (m_cursor < length)
                Replace(m_cursor, NextPosition(m_cursor, QTextLayout::SkipCharacters) - m_cursor,
                    QString(), EditKind::deleting);
        }
    } else if (event.matches(QKeySequence::DeleteEndOfWord)) {
        if (!m_readOnly) {
            // With nothing selected, the selection is extended to the word's end and then deleted
            // as its own step.
            if (!hasSelectedText())
                move(NextPosition(m_cursor, QTextLayout::SkipWords), true);
            DeleteSelection(EditKind::separate);
        }
    } else if (event.matches(QKeySequence::DeleteStartOfWord)) {
        if (!m_readOnly) {
            // With nothing selected, the selection is extended back to the word's start and then
            // deleted.
            if (!hasSelectedText())
                move(PreviousPosition(m_cursor, QTextLayout::SkipWords), true);
            DeleteSelection(EditKind::separate);
        }
    } else if (event.key() == Qt::Key_Backspace
        && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        // Backspace matches only with no modifier but Shift or the keypad flag.
        if (!m_readOnly) {
            if (hasSelectedText()) {
                DeleteSelection(EditKind::deleting);
            } else if (m_cursor > 0) {
                // One character, both halves of a surrogate pair.
                int start = m_cursor - 1;
                // With a character outside the basic plane at 4 and 5 and the caret at 6, start
                // goes from 5 to 4 and both halves are removed.
                if (start > 0 && m_text.at(start).isLowSurrogate()
                    && m_text.at(start - 1).isHighSurrogate())
                    --start;
                Replace(start, m_cursor - start, QString(), EditKind::deleting);
            }
        }
    } else if (IsTypedText(event) && !m_readOnly) {
        // Key compression can bring several characters at once; insert takes them all, within the
        // limit.
        insert(event.text());
    } else {
        return false;
    }
    return true;
}

void LineBox::keyPressEvent(QKeyEvent* event)
{
    // Unhandled keys are ignored, so they travel on to the parent.
    if (HandleKey(*event))
        event->accept();
    else
        event->ignore();
}

void LineBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A read-only box ignores the input method.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // Any commit, new preedit or replacement counts as input, and input replaces the selection
    // first.
    const bool gettingInput = !event->commitString().isEmpty()
        || event->preeditString() != m_preedit || event->replacementLength() > 0;
    if (gettingInput && hasSelectedText())
        DeleteSelection(EditKind::separate);
    // Where the caret ends without a commit: where it was, less what was removed before it.
    int caret = m_cursor;
    // A replacement starting before the caret pulls the caret back by the part of it before the
    // caret: with the caret at 10, start -3 and length 5, the caret ends at 7.
    if (event->replacementStart() <= 0) {
        caret -= std::min(-event->replacementStart(), event->replacementLength());
    }
    // The replacement's start is relative to the caret and is clamped into the text.
    const int start
        = std::clamp(m_cursor + event->replacementStart(), 0, static_cast<int>(m_text.size()));
    // Replaced text is removed as its own undo step.
    if (event->replacementLength() > 0) {
        const int end
            = std::min(start + event->replacementLength(), static_cast<int>(m_text.size()));
        EndRun();
        Replace(start, end - start, QString(), EditKind::separate);
    }
    // The commit is inserted where the replacement started, under the length limit, as typing.
    if (!event->commitString().isEmpty()) {
        m_cursor = m_anchor = start;
        insert(event->commitString());
    } else {
        // Without a commit the caret goes to the computed place, clamped to the text.
        m_cursor = m_anchor = std::clamp(caret, 0, static_cast<int>(m_text.size()));
    }

    bool selectionChanged = false;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        const int size = static_cast<int>(m_text.size());
        // A Selection attribute gives absolute positions: the caret at start plus length, the
        // anchor at start, or no selection when the length is 0.
        m_cursor = std::clamp(attribute.start + attribute.length, 0, size);
        m_anchor = attribute.length ? std::clamp(attribute.start, 0, size) : m_cursor;
        selectionChanged = true;
    }

    m_preedit = event->preeditString();
    // The caret inside the preedit defaults to its end, unless a Cursor attribute places it; that
    // attribute's length 0 hides the caret.
    m_preeditCursor = static_cast<int>(m_preedit.size());
    m_hideCursor = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_hideCursor = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format
                = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            // Only valid character formats are kept; their ranges count from the preedit's start,
            // and BuildSlice shifts them into place.
            if (format.isValid())
                m_preeditFormats.append({ attribute.start, attribute.length, format });
        }
    }
    // With no preedit, the caret offset within it is 0.
    if (m_preedit.isEmpty())
        m_preeditCursor = 0;
    Changed(false, selectionChanged);
}

QVariant LineBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int length = static_cast<int>(m_text.size());
    // A long text is offered as a part round the caret; positions are the part's.
    const int partStart = length <= kSurroundingCharacters
        ? 0
        : std::clamp(m_cursor - kSurroundingCharacters / 2, 0, length - kSurroundingCharacters);
    const int partLength = std::min(length, kSurroundingCharacters);
    // Without a selection the anchor is the caret.
    const int anchor = hasSelectedText() ? m_anchor : m_cursor;
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
        // CursorRect scrolls and so is not const; the anchor rectangle is the same.
        return const_cast<LineBox*>(this)->CursorRect();
    case Qt::ImAnchorRectangle:
        return const_cast<LineBox*>(this)->CursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        // The absolute position is the only one given in whole-text terms.
        return m_cursor;
    case Qt::ImCursorPosition:
        // The caret, the surrounding text and the anchor are all relative to the part.
        return m_cursor - partStart;
    case Qt::ImSurroundingText:
        // The surrounding text is never a null string.
        return m_text.isNull() ? QString::fromLatin1("") : m_text.mid(partStart, partLength);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return m_maxLength;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor - partStart, 0, partLength);
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImTextBeforeCursor:
        // Up to half the part's size before the caret, never reaching before the part's start.
        return m_text.mid(std::max(partStart, m_cursor - kSurroundingCharacters / 2),
            m_cursor - std::max(partStart, m_cursor - kSurroundingCharacters / 2));
    case Qt::ImTextAfterCursor:
        // Up to half the part's size after the caret.
        return m_text.mid(m_cursor, kSurroundingCharacters / 2);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

namespace {

// While the input method shows a preedit text, a click on it is the input method's.
bool ClickOnPreedit(int clicked, int cursor, const QString& preedit)
{
    // The preedit is shown at the caret, and every click inside it maps back to the caret, so a
    // click there equals the caret's position.
    return !preedit.isEmpty() && clicked == cursor;
}

} // namespace

void LineBox::mousePressEvent(QMouseEvent* event)
{
    // Presses above or below the text line are ignored.
    if (!InLine(event->position().toPoint()))
        return;
    // The right button is left to the context menu.
    if (event->button() == Qt::RightButton)
        return;
    const int position = PositionAt(event->position().x());
    if (ClickOnPreedit(position, m_cursor, m_preedit))
        return;
    // A press soon after a double click and near it selects everything.
    if (m_tripleClickTimer.isActive()
        && (event->position().toPoint() - m_tripleClickAt).manhattanLength()
            < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // A left press moves the caret, or extends the selection with Shift; the middle button is
    // handled on release.
    if (event->button() == Qt::LeftButton)
        MoveCursor(position, event->modifiers() & Qt::ShiftModifier);
}

void LineBox::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with the left button extends the selection, except while composing.
    if ((event->buttons() & Qt::LeftButton) && m_preedit.isEmpty())
        MoveCursor(PositionAt(event->position().x()), true);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_preedit.isEmpty()) {
        const int position = PositionAt(event->position().x());
        // A click on the preedit goes to the input method, with the caret's place inside the
        // preedit.
        if (ClickOnPreedit(position, m_cursor, m_preedit)) {
            QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, m_preeditCursor);
            return;
        }
    }
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    // Where a selection clipboard exists, a left release copies the selection to it, and a middle
    // release pastes it at the caret after deselecting.
    if (event->button() == Qt::LeftButton) {
        CopyToSelectionClipboard();
    } else if (!m_readOnly && event->button() == Qt::MiddleButton) {
        deselect();
        paste(QClipboard::Selection);
    }
}

void LineBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click on the text line counts.
    if (!InLine(event->position().toPoint()) || event->button() != Qt::LeftButton)
        return;
    if (!m_preedit.isEmpty())
        return;
    // The timer runs for one double-click interval from here, and the point is kept to compare the
    // third click against.
    SelectWordAt(PositionAt(event->position().x()));
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_tripleClickAt = event->position().toPoint();
}

QMenu* LineBox::createStandardContextMenu()
{
    // The toolkit's own line edit makes the menu, with its texts from the toolkit's translations:
    // a hidden empty one stands in for this box while the menu lives, and the items are pointed
    // here. The menu becomes this box's own, so that it pops up from this box's window.
    auto* source = new QLineEdit(this);
    source->hide();
    source->setFocusPolicy(Qt::NoFocus);
    source->setAttribute(Qt::WA_DontShowOnScreen);
    source->setReadOnly(m_readOnly);
    QMenu* menu = source->createStandardContextMenu();
    // Reparented with its own window flags, so the menu stays a popup.
    menu->setParent(this, menu->windowFlags());
    QObject::connect(menu, &QObject::destroyed, source, &QObject::deleteLater);
    // The toolkit's menu for right-to-left typists inserts control characters into the stand-in.
    QObject::connect(source, &QLineEdit::textChanged, this, [this, source](const QString& text) {
        if (text.isEmpty())
            return;
        insert(text);
        const QSignalBlocker blocker(source);
        source->clear();
    });
    const bool allSelected = hasSelectedText() && selectionLength() == m_text.size();
    // Each menu item whose text starts with the translated text is enabled or disabled and its
    // triggers pointed at this box; the shortcut shown after a tab leaves the start intact.
    const auto hook = [this, menu](const char* text, bool enabled, std::function<void()> slot) {
        const QString prefix = MenuText(text);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->text().startsWith(prefix))
                continue;
            action->setEnabled(enabled);
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, slot);
        }
    };
    const bool editable = !m_readOnly;
    hook("&Undo", editable && isUndoAvailable(), [this] { undo(); });
    hook("&Redo", editable && isRedoAvailable(), [this] { redo(); });
    hook("Cu&t", editable && hasSelectedText(), [this] { cut(); });
    hook("&Copy", hasSelectedText(), [this] { copy(); });
    // Paste is enabled only when the clipboard holds text.
    hook(
        "&Paste", editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    // Delete removes the selection as a step of its own, without copying it.
    hook("Delete", editable && hasSelectedText(), [this] {
        EndRun();
        DeleteSelection(EditKind::separate);
    });
    // Select All is disabled on an empty text or when everything is already selected.
    hook("Select All", !m_text.isEmpty() && !allSelected, [this] { selectAll(); });
    return menu;
}

void LineBox::contextMenuEvent(QContextMenuEvent* event)
{
    // As the toolkit's box: the standard menu, shown without waiting for it.
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus by tab, backtab or a shortcut selects everything, unless text is already selected.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    m_cursorShown = true;
    RestartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void LineBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // A window losing activation or a popup, such as the context menu, keeps the selection, so the
    // menu's items still act on it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    // Without focus the caret is hidden and stops blinking.
    m_cursorShown = false;
    m_blinkTimer.stop();
    update();
    QWidget::focusOutEvent(event);
}

void LineBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        // Each of these changes alters how the box is drawn, so it repaints.
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void LineBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is handled as a first move.
    dragMoveEvent(event);
}

void LineBox::dragMoveEvent(QDragMoveEvent* event)
{
    // Only plain text into an editable box is accepted; anything else is not.
    if (m_readOnly || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    // The drop caret follows the pointer.
    m_dropCursor = PositionAt(event->position().x());
    update();
}

void LineBox::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropCursor = -1;
    update();
}

void LineBox::dropEvent(QDropEvent* event)
{
    // The drop caret is hidden whether or not the drop is taken.
    m_dropCursor = -1;
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || m_readOnly) {
        update();
        return;
    }
    // The caret moves to the drop point with no selection, so the text is inserted there without
    // replacing anything.
    MoveCursor(PositionAt(event->position().x()), false);
    event->acceptProposedAction();
    insert(dropped);
    EndRun();
}

} // namespace platform::detail
