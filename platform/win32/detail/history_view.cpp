// The program's own multi-line edit box: text, layout by paragraph, drawing, caret and selection,
// keyboard and mouse, clipboard and undo.
#include "platform/win32/detail/history_view.h"

#include "platform/detail/wrap_rule.h"
#include "platform/win32/detail/clipboard.h"
#include "platform/win32/detail/out_of_memory.h"
#include "platform/win32/detail/wide_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <windowsx.h>

namespace platform::detail {

namespace {

// The name IsHistoryView compares a window's class against; when registration fails, EDIT is
// handed out instead and no window matches this name.
constexpr wchar_t kClassName[] = L"HeheChatHistoryView";
// The default and greatest length limit, in units: EM_SETLIMITTEXT with 0 restores it, and larger
// values are cut to it.
constexpr std::size_t kLargestText = 0x7FFFFFFE;
// Runs only while a drag holds the pointer outside the box, scrolling and extending the selection
// at each tick.
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollInterval = 50;
// A line breaks after this many units whatever their width, so that no line of characters
// without width (or of white space, which hangs) grows without end.
constexpr std::size_t kLongestLine = 4096;

// The context menu's commands, with the texts of the program's other menus.
enum MenuCommand : UINT {
    // Starting at 1, because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is chosen.
    menuUndo = 1,
    menuCut,
    menuCopy,
    menuPaste,
    menuDelete,
    menuSelectAll,
};

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// White space and the like: a line may break after it, and it may hang past the line's end.
bool IsSpace(char32_t character)
{
    // A code point below 0x2E80 counts as space exactly when IsBreakPoint says so of its UTF-16
    // unit; 0x3000 counts too, though it lies above that bound, and no code point past 0xFFFF is
    // space.
    return character == 0x3000
        || (character < 0x2E80 && IsBreakPoint(static_cast<char16_t>(character)));
}

// A character of the East Asian scripts: a line may break before and after it.
bool IsEastAsian(char32_t character)
{
    // Everything from 0x2E80 up except that one space, so code points from surrogate pairs count
    // as East Asian too.
    return character >= 0x2E80 && character != 0x3000;
}

// What a double click selects and a Ctrl+arrow skips: runs of one kind of character.
int KindOf(char32_t character)
{
    // Space is 0, East Asian 1, anything else 2; a word is a run of one kind, so letters, digits
    // and punctuation that are not break points form one run.
    if (IsSpace(character))
        return 0;
    return IsEastAsian(character) ? 1 : 2;
}

// Advance widths by character for one font, measured the first time a character is met, a block
// of 256 at a time.
class CharacterWidths
{
public:
    // A memory DC used only for measuring; SetFont must run before Of, which the view's
    // constructor does.
    CharacterWidths() { m_context = ::CreateCompatibleDC(nullptr); }
    ~CharacterWidths() { ::DeleteDC(m_context); }
    CharacterWidths(const CharacterWidths&) = delete;
    CharacterWidths& operator=(const CharacterWidths&) = delete;

    // A null font means the system font, as the box draws with then. Every cached width is
    // dropped, and the line height and average width are kept at least 1, since the view divides
    // by both (visible lines, hit rows, tab stops).
    void SetFont(HFONT font)
    {
        ::SelectObject(m_context, font ? font : ::GetStockObject(SYSTEM_FONT));
        for (auto& block : m_blocks)
            block.reset();
        m_others.clear();
        TEXTMETRICW metrics {};
        ::GetTextMetricsW(m_context, &metrics);
        m_lineHeight = std::max<int>(1, metrics.tmHeight);
        m_averageWidth = std::max<int>(1, metrics.tmAveCharWidth);
    }

    // `count` is 1 for one unit or 2 for a surrogate pair. A single unit is looked up in the block
    // of its high byte, which is measured on first use; a pair is measured once per code point and
    // kept in m_others. Example: unit 0x4E2D reads block 0x4E, entry 0x2D.
    int Of(const wchar_t* units, std::size_t count)
    {
        if (count == 1) {
            const wchar_t unit = units[0];
            auto& block = m_blocks[unit >> 8];
            if (!block)
                block = MeasureBlock(static_cast<wchar_t>(unit & 0xFF00));
            return (*block)[unit & 0xFF];
        }
        // The usual combination of a surrogate pair into its code point, the key of m_others.
        const char32_t codePoint = 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00);
        const auto found = m_others.find(codePoint);
        if (found != m_others.end())
            return found->second;
        SIZE size {};
        ::GetTextExtentPoint32W(m_context, units, 2, &size);
        m_others.emplace(codePoint, static_cast<int>(size.cx));
        return size.cx;
    }

    int LineHeight() const { return m_lineHeight; }
    int AverageWidth() const { return m_averageWidth; }

private:
    using Block = std::array<std::uint16_t, 256>;

    // Widths come from the cumulative extents of 256 consecutive units: each is the difference
    // from the extent before it (the first is its own extent), clamped to 16 bits. When the
    // measurement fails the block stays all zeros and is cached all the same.
    std::unique_ptr<Block> MeasureBlock(wchar_t first)
    {
        auto block = std::make_unique<Block>();
        block->fill(0);
        // Lone surrogates have no width of their own.
        if (IsHighSurrogate(first) || IsLowSurrogate(first))
            return block;
        std::array<wchar_t, 256> units;
        for (std::size_t index = 0; index < units.size(); ++index)
            units[index] = static_cast<wchar_t>(first + index);
        std::array<INT, 256> extents {};
        SIZE size {};
        if (::GetTextExtentExPointW(m_context, units.data(), static_cast<int>(units.size()), 0,
                nullptr, extents.data(), &size)) {
            for (std::size_t index = 0; index < units.size(); ++index) {
                const int width = extents[index] - (index ? extents[index - 1] : 0);
                (*block)[index] = static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF));
            }
        }
        return block;
    }

    HDC m_context = nullptr;
    // A null entry is a block not measured yet.
    std::array<std::unique_ptr<Block>, 256> m_blocks;
    std::unordered_map<char32_t, int> m_others;
    // Hold only until SetFont, which the view's constructor calls.
    int m_lineHeight = 16;
    int m_averageWidth = 8;
};

// A paragraph of the text: where it starts, its length without its line break, its first line
// among all lines of the text, and where each of its lines after the first starts (relative).
struct Paragraph
{
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t firstLine = 0;
    // Whether a "\r\n" follows the paragraph; in the single-line box it is always false, and
    // otherwise only the text's last paragraph lacks one.
    bool hasBreak = false;
    // Offsets from `start`, strictly ascending and each above 0, since every line takes at least
    // one character; empty for a paragraph on one line and always in the single-line box.
    std::vector<std::uint32_t> lineStarts;

    std::size_t LineCount() const { return lineStarts.size() + 1; }
    // Just past the line break: the next paragraph's start.
    std::size_t End() const { return std::size_t { start } + length + (hasBreak ? 2 : 0); }
};

// The undo step: the text that `inserted` characters at `position` replaced.
struct UndoStep
{
    // False until the first undoable change, and again after ForgetUndo.
    bool possible = false;
    std::size_t position = 0;
    std::size_t inserted = 0;
    std::wstring removed;
};

// Only `program` leaves the undo step as it is; only `typing` may grow the step before it instead
// of starting a new one.
enum class ChangeKind {
    program, // EM_REPLACESEL without undo
    programUndoable,
    typing,
    other, // pastes, cuts, deletions, undo
};

class HistoryView
{
public:
    HistoryView(HWND hwnd, bool singleLine);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool WrapsAtWords() const { return m_wrapsAtWords; }

private:
    // The text and its layout.
    void SetWholeText(std::wstring_view text);
    void Replace(std::size_t from, std::size_t to, std::wstring_view inserted, ChangeKind kind);
    std::vector<Paragraph> Split(std::size_t from, std::size_t to) const;
    void LayOut(Paragraph& paragraph, std::size_t keptLines);
    void LayOutAll();
    void NumberLinesFrom(std::size_t paragraph);
    int Advance(std::size_t position, std::size_t units, int x);
    std::size_t UnitsAt(std::size_t position) const;
    std::size_t UnitsBefore(std::size_t position) const;
    char32_t CharacterAt(std::size_t position) const;
    std::size_t Snapped(std::size_t position) const;

    // Lines.
    std::size_t LineCount() const;
    std::size_t ParagraphAt(std::size_t position) const;
    std::size_t ParagraphOfLine(std::size_t line) const;
    std::size_t LineOf(std::size_t position, bool atLineEnd) const;
    std::pair<std::size_t, std::size_t> LineRange(std::size_t line) const;
    int XOf(std::size_t position, bool atLineEnd);
    std::size_t PositionIn(std::size_t line, int x, bool& atLineEnd);
    std::size_t PositionAt(POINT point, bool& atLineEnd);

    // Sizes and scrolling.
    void Measure();
    std::size_t VisibleLines() const;
    void ScrollTo(std::size_t topLine);
    void ScrollCaretIntoView();
    void UpdateScrollBar();
    void UpdateCaret();

    // Selection and editing.
    std::size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    void Select(std::size_t anchor, std::size_t caret, bool atLineEnd = false);
    void MoveCaret(std::size_t caret, bool extend, bool atLineEnd = false);
    bool ReadOnly() const;
    void ReplaceSelection(std::wstring_view text, ChangeKind kind);
    void Copy();
    void Paste();
    void Undo();
    void ForgetUndo();
    std::pair<std::size_t, std::size_t> WordAround(std::size_t position) const;
    std::size_t WordLeft(std::size_t position) const;
    std::size_t WordRight(std::size_t position) const;

    // Input.
    void OnKeyDown(WPARAM key);
    void OnCharacter(wchar_t character);
    void OnButtonDown(POINT point, bool doubleClick);
    void OnMouseMove(POINT point);
    void OnContextMenu(POINT screen);
    void OnVerticalScroll(WORD request);
    void OnWheel(int delta);

    void Paint();
    void DrawLine(HDC context, std::size_t line, int top, int right, HBRUSH background,
        COLORREF textColour, bool showSelection);
    void Changed(ChangeKind kind);

    HWND m_hwnd;
    // One line that never wraps and scrolls sideways, as the single-line box does: the whole
    // text is one paragraph, line breaks included.
    bool m_singleLine = false;
    // How far the line is scrolled to the left, in pixels (single line only).
    int m_scrollX = 0;
    // Positions of the single line and their x, kept so that the caret's place and the part in
    // sight of a long line are found without measuring the line from its start again: the
    // caret's last place and the first character drawn. A change before a position forgets it.
    struct KnownX
    {
        // `x` is the pixel distance of `at` from the line's start; the default, position 0 at x 0,
        // is the line's start and is always right.
        std::size_t at = 0;
        int x = 0;
    };
    enum KnownSlot { knownCaret, knownDrawn };
    // Reset to the line's start when the whole text or the font changes.
    std::array<KnownX, 2> m_known {};
    KnownX NearestKnown(std::size_t position, int x) const;
    std::wstring m_text;
    // Starts as one empty paragraph, and Split gives an empty text one empty paragraph too;
    // LineCount and the lookups read from the back and the front of it.
    std::vector<Paragraph> m_paragraphs { Paragraph {} };
    CharacterWidths m_widths;
    HFONT m_font = nullptr;
    // Set from the whole text by SetWholeText (always true for one line) and only ever cleared by
    // Replace, until the next whole text.
    bool m_wrapsAtWords = true;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    // Pixels left of the text and, through m_wrapWidth, right of it; WM_SETFONT sets it to a
    // quarter of the average width, at least 1.
    int m_margin = 2;
    // The client width less both margins, at least 1; WM_SETFONT sets it to 0 so that Measure lays
    // everything out again even at an unchanged width.
    int m_wrapWidth = 1;
    std::size_t m_topLine = 0;
    // Selection ends in text units, never inside a pair or a line break; the caret is the end that
    // moves, and either end may be the larger.
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    // The caret stands at the end of a wrapped line rather than at the start of the next one.
    bool m_caretAtLineEnd = false;
    // -1 when no series of up and down keys is under way; otherwise the x that series keeps to.
    int m_goalX = -1;
    bool m_focused = false;
    bool m_dragging = false;
    // The part of the wheel's deltas not yet turned into whole lines, kept across messages so that
    // small deltas add up.
    int m_wheelRest = 0;
    std::size_t m_limit = kLargestText;
    UndoStep m_undo;
};

HistoryView::HistoryView(HWND hwnd, bool singleLine)
    : m_hwnd(hwnd)
    , m_singleLine(singleLine)
{
    // Measures the system font until WM_SETFONT brings another, as Paint draws with the system
    // font while m_font is null.
    m_widths.SetFont(nullptr);
}

// -- text and layout -----------------------------------------------------------------------

std::size_t HistoryView::UnitsAt(std::size_t position) const
{
    // A surrogate pair or a "\r\n" is one step of two units; a lone unit, the last unit, or a
    // position past the end is one.
    if (position + 1 < m_text.size()) {
        if (IsHighSurrogate(m_text[position]) && IsLowSurrogate(m_text[position + 1]))
            return 2;
        if (m_text[position] == L'\r' && m_text[position + 1] == L'\n')
            return 2;
    }
    return 1;
}

std::size_t HistoryView::UnitsBefore(std::size_t position) const
{
    // UnitsAt looking backwards; 0 only at the text's start.
    if (position >= 2) {
        if (IsLowSurrogate(m_text[position - 1]) && IsHighSurrogate(m_text[position - 2]))
            return 2;
        if (m_text[position - 1] == L'\n' && m_text[position - 2] == L'\r')
            return 2;
    }
    return position ? 1 : 0;
}

char32_t HistoryView::CharacterAt(std::size_t position) const
{
    const wchar_t unit = m_text[position];
    // Only a high surrogate followed by a low one is combined; UnitsAt also gives 2 for "\r\n",
    // which the high-surrogate test keeps out. A lone surrogate comes back as its own unit.
    if (UnitsAt(position) == 2 && IsHighSurrogate(unit))
        return 0x10000 + ((unit - 0xD800) << 10) + (m_text[position + 1] - 0xDC00);
    return unit;
}

// No position lies inside a line break or a surrogate pair.
std::size_t HistoryView::Snapped(std::size_t position) const
{
    // Clamps to the text's end first, then moves a position between "\r" and "\n" or between the
    // halves of a pair back by one. Example: in "a\r\nb", 2 becomes 1.
    position = std::min(position, m_text.size());
    if (position > 0 && position < m_text.size()) {
        const wchar_t before = m_text[position - 1];
        const wchar_t after = m_text[position];
        if ((before == L'\r' && after == L'\n')
            || (IsHighSurrogate(before) && IsLowSurrogate(after)))
            --position;
    }
    return position;
}

// The x after a character of `units` units at `position`, drawn from `x` (tabs go to the next
// stop, eight average characters apart).
int HistoryView::Advance(std::size_t position, std::size_t units, int x)
{
    // A tab's width depends on where it starts, so it must be advanced from its real x. Example:
    // an average width of 7 gives stops 56 apart, and a tab from x 60 ends at 112.
    if (m_text[position] == L'\t') {
        const int stop = 8 * m_widths.AverageWidth();
        return (x / stop + 1) * stop;
    }
    return x + m_widths.Of(m_text.data() + position, units);
}

// The paragraphs of the text between `from` and `to`, which start a paragraph and end one (after
// its line break, or at the text's end).
std::vector<Paragraph> HistoryView::Split(std::size_t from, std::size_t to) const
{
    // The single-line box is one paragraph with its line breaks inside. Otherwise each "\r\n" ends
    // a paragraph, and the empty paragraph after a final break is made only when `to` is the
    // text's end, so a region ending just after a break does not take the next paragraph's place.
    // Example: "ab\r\ncd" from 0 to 6 gives {0, 2, break} and {4, 2}.
    std::vector<Paragraph> paragraphs;
    if (m_singleLine) {
        Paragraph whole;
        whole.start = static_cast<std::uint32_t>(from);
        whole.length = static_cast<std::uint32_t>(to - from);
        paragraphs.push_back(std::move(whole));
        return paragraphs;
    }
    std::size_t start = from;
    const std::wstring_view text(m_text);
    while (true) {
        // Searching only before `to` keeps a break the region's end cuts through from being found.
        const std::size_t lineBreak = text.substr(0, to).find(L"\r\n", start);
        Paragraph paragraph;
        paragraph.start = static_cast<std::uint32_t>(start);
        if (lineBreak == std::wstring_view::npos) {
            paragraph.length = static_cast<std::uint32_t>(to - start);
            if (start < to || to == m_text.size())
                paragraphs.push_back(std::move(paragraph));
            break;
        }
        paragraph.length = static_cast<std::uint32_t>(lineBreak - start);
        paragraph.hasBreak = true;
        paragraphs.push_back(std::move(paragraph));
        start = lineBreak + 2;
        if (start == to && to != m_text.size())
            break;
    }
    return paragraphs;
}

// Wraps the paragraph's lines from the start of line `keptLines` on, keeping the ones before:
// greedily, each line as long as fits, broken after white space and around East Asian characters
// while the box wraps at word boundaries, anywhere otherwise, and within a run without a break
// point in any case. White space at a line's end hangs past it.
void HistoryView::LayOut(Paragraph& paragraph, std::size_t keptLines)
{
    // Single-line paragraphs are one line however long.
    if (m_singleLine) {
        paragraph.lineStarts.clear();
        return;
    }
    // The first keptLines - 1 stored starts stay; layout resumes at the last of them (or 0), so
    // that line keeps its start but is wrapped again. Example: starts {10, 25, 40} and keptLines 2
    // keep {10} and resume at offset 10.
    keptLines = std::min(keptLines, paragraph.LineCount());
    paragraph.lineStarts.resize(keptLines > 0 ? keptLines - 1 : 0);
    std::size_t lineStart = paragraph.lineStarts.empty() ? 0 : paragraph.lineStarts.back();
    const std::size_t base = paragraph.start;
    const std::size_t length = paragraph.length;
    std::size_t breakAt = 0; // where the current line may end, 0 for nowhere yet
    int x = 0;
    for (std::size_t index = lineStart; index < length;) {
        const std::size_t position = base + index;
        std::size_t units = 1;
        // Only a whole pair inside the paragraph is one character; a lone surrogate is measured
        // alone.
        if (index + 1 < length && IsHighSurrogate(m_text[position])
            && IsLowSurrogate(m_text[position + 1]))
            units = 2;
        const char32_t character = units == 2 ? CharacterAt(position) : m_text[position];
        const bool space = IsSpace(character);
        int next = Advance(position, units, x);
        // White space never fills a line, so it hangs past the wrap width, but any character does
        // once the line holds kLongestLine units. The line's first character always stays, even
        // when wider than the line, so each line takes at least one.
        const bool full = (!space && next > m_wrapWidth) || index - lineStart >= kLongestLine;
        if (full && index > lineStart) {
            std::size_t newStart = index;
            // Going back to the last break point is only for a character that is not East Asian,
            // since a line may break right before an East Asian one; without a break point, or
            // when not wrapping at words, the line breaks at this character.
            if (m_wrapsAtWords && breakAt > lineStart && !IsEastAsian(character))
                newStart = breakAt;
            paragraph.lineStarts.push_back(static_cast<std::uint32_t>(newStart));
            lineStart = newStart;
            breakAt = 0;
            x = 0;
            // The characters carried to the new line are measured again from x 0, since tabs among
            // them may fall on other stops there.
            for (std::size_t carried = newStart; carried < index;) {
                const std::size_t carriedUnits = UnitsAt(base + carried);
                x = Advance(base + carried, carriedUnits, x);
                carried += carriedUnits;
            }
            next = Advance(position, units, x);
        }
        x = next;
        index += units;
        // A break point lies after white space or an East Asian character, and before a unit that
        // counts as East Asian.
        if (space || IsEastAsian(character))
            breakAt = index;
        else if (index < length && IsEastAsian(m_text[base + index]))
            breakAt = index;
    }
}

void HistoryView::NumberLinesFrom(std::size_t paragraph)
{
    // Each paragraph's first line follows from the one before, so numbering from a changed
    // paragraph to the end keeps firstLine cumulative; the paragraphs before it keep theirs.
    for (std::size_t index = paragraph; index < m_paragraphs.size(); ++index) {
        const std::size_t first = index == 0
            ? 0
            : m_paragraphs[index - 1].firstLine + m_paragraphs[index - 1].LineCount();
        m_paragraphs[index].firstLine = static_cast<std::uint32_t>(first);
    }
}

void HistoryView::LayOutAll()
{
    // Used when the width, the font, the whole text or the wrap mode changes, as every line may
    // move then.
    for (Paragraph& paragraph : m_paragraphs)
        LayOut(paragraph, 0);
    NumberLinesFrom(0);
}

void HistoryView::SetWholeText(std::wstring_view text)
{
    // Text past the limit is cut off without any notice.
    text = text.substr(0, std::min(text.size(), m_limit));
    m_text.assign(text);
    // A shorter new text does not keep the room an older, longer one took.
    m_text.shrink_to_fit();
    // The single-line box never wraps, so it is set true there without looking at the text.
    m_wrapsAtWords = m_singleLine || WrapsAtWordsForWholeText(Utf16Of(m_text));
    m_paragraphs = Split(0, m_text.size());
    LayOutAll();
    // A new text starts with the caret at 0, no undo step, and the view scrolled to the top and to
    // the left.
    m_anchor = m_caret = 0;
    m_caretAtLineEnd = false;
    ForgetUndo();
    m_topLine = 0;
    m_scrollX = 0;
    m_known = {};
    UpdateScrollBar();
    UpdateCaret();
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
    // The single-line box tells its parent of a whole new text too.
    if (m_singleLine)
        ::SendMessageW(::GetParent(m_hwnd), WM_COMMAND,
            MAKEWPARAM(::GetDlgCtrlID(m_hwnd), EN_CHANGE), reinterpret_cast<LPARAM>(m_hwnd));
}

// Puts `inserted` in place of the text from `from` to `to`, lays out again only the paragraphs
// the change touches (from the line before the change on), and puts the caret after the
// insertion.
void HistoryView::Replace(
    std::size_t from, std::size_t to, std::wstring_view inserted, ChangeKind kind)
{
    // Both ends are snapped and ordered, and the insertion is cut to the room the limit leaves
    // once the replaced text is gone. Example: limit 10, a text of 8 and 2 units replaced leave
    // room for 4.
    from = Snapped(from);
    to = std::max(from, Snapped(to));
    const std::size_t room = m_limit - std::min(m_limit, m_text.size() - (to - from));
    inserted = inserted.substr(0, std::min(inserted.size(), room));
    // No change and no notification when nothing goes out and nothing fits in.
    if (from == to && inserted.empty())
        return;

    // The run without a break point that ends where the text goes in goes on into it.
    const bool wrappedAtWords = m_wrapsAtWords;
    if (m_wrapsAtWords && !m_singleLine) {
        // Counts, up to kLongRunCharacters, the units before `from` back to the nearest break
        // point; WrapsAtWordsAfterInsertion gets that count with the inserted text, and a false
        // answer turns wrapping at words off until the next whole text.
        std::size_t carried = 0;
        for (std::size_t index = from; index > 0 && carried < kLongRunCharacters;
             --index, ++carried) {
            if (IsBreakPoint(static_cast<char16_t>(m_text[index - 1])))
                break;
        }
        if (!WrapsAtWordsAfterInsertion(Utf16Of(inserted), carried))
            m_wrapsAtWords = false;
    }
    // A changed wrap mode makes every paragraph's layout stale, so no lines are kept and LayOutAll
    // runs below.
    const bool wrapChanged = wrappedAtWords != m_wrapsAtWords;

    // Typing that continues right where the last step's insertion ended, with nothing selected,
    // grows that step, so one undo takes back a whole run of typing; any other change starts a new
    // step with the text it removes. Example: "a" typed at 5 and then "b" at 6 make one step at 5
    // with 2 inserted.
    if (kind != ChangeKind::program) {
        const bool continuesTyping = kind == ChangeKind::typing && m_undo.possible && from == to
            && m_undo.position + m_undo.inserted == from;
        if (continuesTyping) {
            m_undo.inserted += inserted.size();
        } else {
            m_undo.possible = true;
            m_undo.position = from;
            m_undo.inserted = inserted.size();
            m_undo.removed.assign(m_text, from, to - from);
            // A step that once held a large removed text gives that room back when it holds much
            // less.
            if (m_undo.removed.capacity() > 2 * m_undo.removed.size() + 4096)
                m_undo.removed.shrink_to_fit();
        }
    }

    // The region from the start of the paragraph holding `from` to the end of the one holding
    // `to`, line break included, is split and laid out anew; the paragraphs outside it keep their
    // layout.
    const std::size_t first = ParagraphAt(from);
    const std::size_t last = ParagraphAt(to);
    const std::size_t regionStart = m_paragraphs[first].start;
    const std::size_t regionEnd = m_paragraphs[last].End();
    // The first paragraph's lines before the one ahead of the change stay as they are.
    std::size_t keptLines = 0;
    if (!wrapChanged) {
        const Paragraph& paragraph = m_paragraphs[first];
        const auto relative = static_cast<std::uint32_t>(from - paragraph.start);
        const auto line = static_cast<std::size_t>(
            std::upper_bound(paragraph.lineStarts.begin(), paragraph.lineStarts.end(), relative)
            - paragraph.lineStarts.begin());
        keptLines = line;
    }
    // Copied before the region is replaced, since Split makes paragraphs without line starts; they
    // lie before `from`, so the change leaves them valid.
    std::vector<std::uint32_t> keptStarts(m_paragraphs[first].lineStarts.begin(),
        m_paragraphs[first].lineStarts.begin()
            + static_cast<std::ptrdiff_t>(keptLines > 0 ? keptLines - 1 : 0));

    // A character whose second half goes in at `from` is measured anew.
    for (KnownX& known : m_known) {
        // A cached x past `from` may no longer hold once the text changes there, so it goes.
        if (known.at > from
            || (known.at == from && from > 0
                && (IsHighSurrogate(m_text[from - 1]) || m_text[from - 1] == L'\r')))
            known = {};
    }
    m_text.replace(from, to - from, inserted);
    // A text made much shorter does not keep the room the longer one took.
    if (m_text.capacity() > 2 * m_text.size() + 4096)
        m_text.shrink_to_fit();
    const std::ptrdiff_t delta
        = static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(to - from);
    // The region's new end is its old end moved by delta; its start is unchanged, as the change
    // lies at or after it.
    std::vector<Paragraph> region = Split(
        regionStart, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(regionEnd) + delta));
    for (std::size_t index = 0; index < region.size(); ++index) {
        // Only the region's first paragraph can keep lines, those before the change.
        if (index == 0 && keptLines > 0) {
            region[0].lineStarts = std::move(keptStarts);
            LayOut(region[0], keptLines);
        } else {
            LayOut(region[index], 0);
        }
    }
    // The old paragraphs first to last give way to the new region; every later paragraph only
    // shifts by delta, and line numbers are counted again from `first`.
    m_paragraphs.erase(m_paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
        m_paragraphs.begin() + static_cast<std::ptrdiff_t>(last + 1));
    const std::size_t after = first + region.size();
    m_paragraphs.insert(m_paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
        std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));
    for (std::size_t index = after; index < m_paragraphs.size(); ++index)
        m_paragraphs[index].start = static_cast<std::uint32_t>(m_paragraphs[index].start + delta);
    if (wrapChanged)
        LayOutAll();
    else
        NumberLinesFrom(first);

    // The caret goes after the insertion with nothing selected, even for a change by the program.
    m_anchor = m_caret = from + inserted.size();
    m_caretAtLineEnd = false;
    m_goalX = -1;
    UpdateScrollBar();
    ScrollCaretIntoView();
    UpdateCaret();
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    Changed(kind);
}

// Every change, whatever its kind, is told to accessibility clients and to the parent as
// EN_CHANGE.
void HistoryView::Changed(ChangeKind)
{
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
    ::SendMessageW(::GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hwnd), EN_CHANGE),
        reinterpret_cast<LPARAM>(m_hwnd));
}

// -- lines ------------------------------------------------------------------------------------

std::size_t HistoryView::LineCount() const
{
    // Relies on firstLine being numbered up to date for the last paragraph.
    return m_paragraphs.back().firstLine + m_paragraphs.back().LineCount();
}

namespace {

// The last paragraph whose `field` (its first character or its first line) is at most `value`.
std::size_t LastParagraphFrom(
    const std::vector<Paragraph>& paragraphs, std::uint32_t Paragraph::*field, std::size_t value)
{
    // A binary search on a field that rises with the paragraphs' order; a value before the first
    // paragraph still maps to 0. Example: starts 0, 4 and 9 put position 6 in paragraph 1.
    const auto found = std::upper_bound(paragraphs.begin(), paragraphs.end(), value,
        [field](
            std::size_t wanted, const Paragraph& paragraph) { return wanted < paragraph.*field; });
    return found == paragraphs.begin() ? 0
                                       : static_cast<std::size_t>(found - paragraphs.begin()) - 1;
}

} // namespace

std::size_t HistoryView::ParagraphAt(std::size_t position) const
{
    return LastParagraphFrom(m_paragraphs, &Paragraph::start, position);
}

std::size_t HistoryView::ParagraphOfLine(std::size_t line) const
{
    return LastParagraphFrom(m_paragraphs, &Paragraph::firstLine, line);
}

std::size_t HistoryView::LineOf(std::size_t position, bool atLineEnd) const
{
    const Paragraph& paragraph = m_paragraphs[ParagraphAt(position)];
    // A position in the paragraph's line break counts as its end.
    const auto relative = static_cast<std::uint32_t>(
        std::min<std::size_t>(position - paragraph.start, paragraph.length));
    auto line = static_cast<std::size_t>(
        std::upper_bound(paragraph.lineStarts.begin(), paragraph.lineStarts.end(), relative)
        - paragraph.lineStarts.begin());
    if (atLineEnd && line > 0 && paragraph.lineStarts[line - 1] == relative)
        --line;
    return paragraph.firstLine + line;
}

// The line's start and end in the text, its line break not included.
std::pair<std::size_t, std::size_t> HistoryView::LineRange(std::size_t line) const
{
    const Paragraph& paragraph = m_paragraphs[ParagraphOfLine(line)];
    const std::size_t index = line - paragraph.firstLine;
    // A line ends where the next begins, so white space hanging past the wrap width belongs to the
    // line it follows.
    const std::size_t start = index == 0 ? 0 : paragraph.lineStarts[index - 1];
    const std::size_t end
        = index < paragraph.lineStarts.size() ? paragraph.lineStarts[index] : paragraph.length;
    return { paragraph.start + start, paragraph.start + end };
}

int HistoryView::XOf(std::size_t position, bool atLineEnd)
{
    // Measured from the line's start, or in the single-line box from the nearest cached position
    // at or before it; a position past the line's end gets the end's x.
    const auto [start, end] = LineRange(LineOf(position, atLineEnd));
    int x = 0;
    std::size_t index = start;
    if (m_singleLine) {
        const KnownX known = NearestKnown(position, INT_MAX);
        index = known.at;
        x = known.x;
    }
    while (index < std::min(position, end)) {
        const std::size_t units = UnitsAt(index);
        x = Advance(index, units, x);
        index += units;
    }
    if (m_singleLine && index <= end)
        m_known[knownCaret] = { index, x };
    return x;
}

// The known position nearest before `position` whose x is at most `x`, the line's start if none.
HistoryView::KnownX HistoryView::NearestKnown(std::size_t position, int x) const
{
    KnownX nearest;
    for (const KnownX& known : m_known) {
        // An entry counts only if it lies at or before `position`, within the text, and at an x no
        // greater than `x`, so the caller starts no later than what it looks for.
        if (known.at <= position && known.at <= m_text.size() && known.x <= x
            && known.at > nearest.at)
            nearest = known;
    }
    return nearest;
}

// The position nearest to `x` in the line; at the end of a wrapped line, the position before its
// last character unless the caret can stand after it (`atLineEnd`).
std::size_t HistoryView::PositionIn(std::size_t line, int x, bool& atLineEnd)
{
    const auto [start, end] = LineRange(line);
    atLineEnd = false;
    int left = 0;
    std::size_t index = start;
    if (m_singleLine) {
        const KnownX known = NearestKnown(end, x);
        index = known.at;
        left = known.x;
    }
    while (index < end) {
        const std::size_t units = UnitsAt(index);
        const int right = Advance(index, units, left);
        // A character goes to the half it is nearer to. Example: one drawn from 20 to 30 gives its
        // start for x up to 24 and the position after it from 25.
        if (x < (left + right) / 2)
            return index;
        left = right;
        index += units;
    }
    const std::size_t next = line + 1;
    // Past the last character, a line that wraps into the next gives its end with atLineEnd, so
    // the caret stays on this line rather than at the next one's start.
    const bool wrapped = next < LineCount() && LineRange(next).first == end;
    atLineEnd = wrapped;
    return end;
}

std::size_t HistoryView::PositionAt(POINT point, bool& atLineEnd)
{
    const int lineHeight = m_widths.LineHeight();
    // Divides rounding down, so a point just above the box is the line above the top one; the
    // result is then clamped to the text's lines. Example: line height 16 gives line -1 for y -1
    // and -2 for y -17, before the top line is added.
    long long line = static_cast<long long>(m_topLine)
        + (point.y >= 0 ? point.y / lineHeight : -1 - (-point.y - 1) / lineHeight);
    line = std::clamp<long long>(line, 0, static_cast<long long>(LineCount()) - 1);
    // The x within the line: the margin taken off and the sideways scroll added back.
    return PositionIn(static_cast<std::size_t>(line), point.x - m_margin + m_scrollX, atLineEnd);
}

// -- sizes and scrolling ----------------------------------------------------------------------

void HistoryView::Measure()
{
    RECT client {};
    ::GetClientRect(m_hwnd, &client);
    // The height is always taken; the width lays lines out again only when it changed or
    // m_wrapWidth was set to 0.
    m_clientHeight = client.bottom;
    if (client.right == m_clientWidth && m_wrapWidth > 0)
        return;
    m_clientWidth = client.right;
    m_wrapWidth = std::max(1, m_clientWidth - 2 * m_margin);
    LayOutAll();
    // The top line is clamped again, as the number of lines may have changed.
    ScrollTo(m_topLine);
    if (m_singleLine)
        ScrollCaretIntoView();
}

std::size_t HistoryView::VisibleLines() const
{
    // Whole lines only, and at least 1 even for a box lower than one line.
    return static_cast<std::size_t>(std::max(1, m_clientHeight / m_widths.LineHeight()));
}

void HistoryView::ScrollTo(std::size_t topLine)
{
    const std::size_t lines = LineCount();
    const std::size_t visible = VisibleLines();
    // The top line stops where the last line is at the bottom. Example: 50 lines with 20 visible
    // allow a top line of at most 30. The scroll bar and caret are updated even when nothing
    // moved.
    const std::size_t highest = lines > visible ? lines - visible : 0;
    topLine = std::min(topLine, highest);
    if (topLine != m_topLine) {
        m_topLine = topLine;
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    UpdateScrollBar();
    UpdateCaret();
}

void HistoryView::ScrollCaretIntoView()
{
    if (m_singleLine) {
        // The line moves sideways by a quarter of the box at a time, so that typing on at the
        // end does not move it with every character.
        const int width = std::max(1, m_clientWidth - 2 * m_margin);
        // Example: width 200, caret x 230 and scroll 0 give 230 - 200 + 50 = 80, putting the caret
        // three quarters across.
        const int x = XOf(m_caret, false);
        int scroll = m_scrollX;
        if (x < scroll)
            scroll = std::max(0, x - width / 4);
        else if (x > scroll + width)
            scroll = x - width + width / 4;
        if (scroll != m_scrollX) {
            m_scrollX = scroll;
            ::InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        UpdateCaret();
        return;
    }
    // Lines that wrap need no sideways scrolling, so the multi-line box only scrolls up or down.
    const std::size_t line = LineOf(m_caret, m_caretAtLineEnd);
    const std::size_t visible = VisibleLines();
    if (line < m_topLine)
        ScrollTo(line);
    else if (line >= m_topLine + visible)
        ScrollTo(line + 1 - visible);
}

void HistoryView::UpdateScrollBar()
{
    // Only a box made with WS_VSCROLL has a bar. With the page set to the visible lines, the
    // thumb's highest position is lines - visible, ScrollTo's highest top line too.
    if (!(::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VSCROLL))
        return;
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::min<std::size_t>(LineCount() - 1, INT_MAX));
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = static_cast<int>(m_topLine);
    ::SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE);
}

void HistoryView::UpdateCaret()
{
    // Only the focused box has a caret, made in WM_SETFOCUS.
    if (!m_focused)
        return;
    const std::size_t line = LineOf(m_caret, m_caretAtLineEnd);
    // A caret outside the view is moved far outside the client area rather than hidden; the partly
    // shown line under the last whole one still counts as in view.
    if (line < m_topLine || line >= m_topLine + VisibleLines() + 1) {
        ::SetCaretPos(-1000, -1000);
        return;
    }
    // Clamped to the client's last column so the caret never stands past the right edge.
    const int x = std::min(m_margin + XOf(m_caret, m_caretAtLineEnd) - m_scrollX,
        std::max(0, m_clientWidth - 1));
    ::SetCaretPos(x, static_cast<int>(line - m_topLine) * m_widths.LineHeight());
}

// -- selection and editing --------------------------------------------------------------------

void HistoryView::Select(std::size_t anchor, std::size_t caret, bool atLineEnd)
{
    // Both ends are snapped; the box repaints only when an end moved, and scrolling is the
    // caller's to do, as MoveCaret does.
    anchor = Snapped(anchor);
    caret = Snapped(caret);
    if (anchor != m_anchor || caret != m_caret)
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
    m_anchor = anchor;
    m_caret = caret;
    m_caretAtLineEnd = atLineEnd;
    UpdateCaret();
}

void HistoryView::MoveCaret(std::size_t caret, bool extend, bool atLineEnd)
{
    // Extending keeps the anchor; otherwise the selection collapses to the caret.
    Select(extend ? m_anchor : caret, caret, atLineEnd);
    ScrollCaretIntoView();
}

bool HistoryView::ReadOnly() const
{
    // Read from the style each time, so EM_SETREADONLY takes effect at once.
    return (::GetWindowLongW(m_hwnd, GWL_STYLE) & ES_READONLY) != 0;
}

void HistoryView::ReplaceSelection(std::wstring_view text, ChangeKind kind)
{
    Replace(SelectionStart(), SelectionEnd(), text, kind);
}

void HistoryView::Copy()
{
    // With nothing selected the clipboard is left as it is.
    if (m_anchor == m_caret)
        return;
    PutTextOnClipboard(m_hwnd,
        std::wstring_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

// The clipboard's text up to its first NUL, as the system's box pastes it.
void HistoryView::Paste()
{
    if (ReadOnly())
        return;
    std::wstring text = ClipboardText(m_hwnd);
    // The single-line box takes the whole text, leaving out only the NULs no text can hold.
    if (m_singleLine)
        std::erase(text, L'\0');
    else
        text.erase(std::find(text.begin(), text.end(), L'\0'), text.end());
    // An empty paste changes nothing and leaves the undo step as it was.
    if (!text.empty())
        ReplaceSelection(text, ChangeKind::other);
}

// Undoing is itself undone by the next undo, as in the system's box.
void HistoryView::Undo()
{
    if (!m_undo.possible)
        return;
    // A copy, since Replace overwrites m_undo with the step that undoes this one.
    const UndoStep step = m_undo;
    Replace(step.position, step.position + step.inserted, step.removed, ChangeKind::other);
    // The text that comes back is left selected.
    Select(step.position, step.position + step.removed.size());
}

// The undone text goes with its room: an assignment of an empty step would keep that.
void HistoryView::ForgetUndo()
{
    UndoStep forgotten;
    std::swap(m_undo, forgotten);
}

std::pair<std::size_t, std::size_t> HistoryView::WordAround(std::size_t position) const
{
    const Paragraph& paragraph = m_paragraphs[ParagraphAt(position)];
    const std::size_t begin = paragraph.start;
    const std::size_t end = paragraph.start + paragraph.length;
    // An empty paragraph gives an empty word at `position`. A position at or past the paragraph's
    // end looks at its last character, so a double click after a line's end selects its last word;
    // the run then grows both ways within the paragraph, stepping over pairs whole.
    if (begin == end)
        return { position, position };
    if (position >= end)
        position = end - UnitsBefore(end);
    const int kind = KindOf(CharacterAt(position));
    std::size_t start = position;
    while (start > begin && KindOf(CharacterAt(start - UnitsBefore(start))) == kind)
        start -= UnitsBefore(start);
    std::size_t stop = position;
    while (stop < end && KindOf(CharacterAt(stop)) == kind)
        stop += UnitsAt(stop);
    return { start, stop };
}

std::size_t HistoryView::WordRight(std::size_t position) const
{
    if (position >= m_text.size())
        return position;
    // A line break is a step of its own. Otherwise the rest of the current run is skipped, then
    // any white space, stopping before a line break. Example: in "ab  cd" from 0 it gives 4.
    if (m_text[position] == L'\r' && UnitsAt(position) == 2)
        return position + 2;
    position = WordAround(position).second;
    while (position < m_text.size() && m_text[position] != L'\r' && IsSpace(CharacterAt(position)))
        position += UnitsAt(position);
    return position;
}

std::size_t HistoryView::WordLeft(std::size_t position) const
{
    // White space is skipped backwards, stopping after a line break; a break right before the
    // position is stepped over whole, otherwise the result is the start of the run before.
    // Example: in "ab  cd" from 4 it gives 0.
    while (position > 0 && m_text[position - 1] != L'\n'
        && IsSpace(CharacterAt(position - UnitsBefore(position))))
        position -= UnitsBefore(position);
    if (position == 0)
        return 0;
    if (m_text[position - 1] == L'\n')
        return position - UnitsBefore(position);
    return WordAround(position - UnitsBefore(position)).first;
}

// -- input ------------------------------------------------------------------------------------

void HistoryView::OnKeyDown(WPARAM key)
{
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    // Taken before anything moves, with m_caretAtLineEnd, so a key acts on the line the caret is
    // shown on.
    const std::size_t line = LineOf(m_caret, m_caretAtLineEnd);
    // Up and down keep to the column where a series of them started.
    const int goalX = m_goalX;
    // Cleared here so that every key but Up, Down, Page Up and Page Down ends a series; the
    // vertical lambda sets it again after it moves.
    m_goalX = -1;
    const auto vertical = [&](long long lines) {
        const int goal = goalX < 0 ? XOf(m_caret, m_caretAtLineEnd) : goalX;
        // Clamped to the first and last lines, so Up on the first line goes to the goal x on that
        // same line.
        const long long target = std::clamp<long long>(
            static_cast<long long>(line) + lines, 0, static_cast<long long>(LineCount()) - 1);
        bool atLineEnd = false;
        const std::size_t position = PositionIn(static_cast<std::size_t>(target), goal, atLineEnd);
        MoveCaret(position, shift, atLineEnd);
        m_goalX = goal;
    };
    switch (key) {
    case VK_LEFT:
        // With a selection and no Shift, Left and Right collapse it to its start or end instead of
        // moving.
        if (m_anchor != m_caret && !shift)
            MoveCaret(SelectionStart(), false);
        else
            MoveCaret(control ? WordLeft(m_caret) : m_caret - UnitsBefore(m_caret), shift);
        return;
    case VK_RIGHT:
        if (m_anchor != m_caret && !shift)
            MoveCaret(SelectionEnd(), false);
        else if (m_caret < m_text.size())
            MoveCaret(control ? WordRight(m_caret) : m_caret + UnitsAt(m_caret), shift);
        return;
    case VK_UP:
        vertical(-1);
        return;
    case VK_DOWN:
        vertical(1);
        return;
    case VK_PRIOR:
        // A page is the visible lines less one, at least 1, so the line at the edge stays in
        // sight.
        vertical(-static_cast<long long>(std::max<std::size_t>(1, VisibleLines() - 1)));
        return;
    case VK_NEXT:
        vertical(static_cast<long long>(std::max<std::size_t>(1, VisibleLines() - 1)));
        return;
    case VK_HOME:
        MoveCaret(control ? 0 : LineRange(line).first, shift);
        return;
    case VK_END: {
        if (control) {
            MoveCaret(m_text.size(), shift);
            return;
        }
        const std::size_t end = LineRange(line).second;
        // End on a wrapped line puts the caret at its end with atLineEnd, keeping it on this line
        // rather than at the next one's start.
        const bool wrapped = line + 1 < LineCount() && LineRange(line + 1).first == end;
        MoveCaret(end, shift, wrapped);
        return;
    }
    case VK_DELETE:
        if (ReadOnly())
            return;
        // With nothing selected, Copy does nothing and the empty replacement returns at once, so
        // Shift+Delete then changes nothing.
        if (shift) { // Shift+Delete cuts
            Copy();
            ReplaceSelection({}, ChangeKind::other);
        } else if (m_anchor != m_caret) {
            ReplaceSelection({}, ChangeKind::other);
        } else if (m_caret < m_text.size()) {
            // Ctrl+Delete removes up to where WordRight stops; a pair or a line break goes whole.
            const std::size_t end = control ? WordRight(m_caret) : m_caret + UnitsAt(m_caret);
            Replace(m_caret, end, {}, ChangeKind::other);
        }
        return;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        return;
    // Letter keys arrive as the virtual-key codes of their capital letters.
    case 'C':
        if (control && !shift)
            Copy();
        return;
    case 'X':
        if (control && !shift && !ReadOnly()) {
            Copy();
            ReplaceSelection({}, ChangeKind::other);
        }
        return;
    case 'V':
        if (control && !shift)
            Paste();
        return;
    case 'Z':
        if (control && !shift && !ReadOnly())
            Undo();
        return;
    default:
        return;
    }
}

void HistoryView::OnCharacter(wchar_t character)
{
    if (ReadOnly())
        return;
    // Backspace removes the selection, or the character before the caret, a pair or "\r\n" whole;
    // as a change of kind other, it ends any typing step.
    if (character == L'\b') {
        if (m_anchor != m_caret)
            ReplaceSelection({}, ChangeKind::other);
        else if (m_caret > 0)
            Replace(m_caret - UnitsBefore(m_caret), m_caret, {}, ChangeKind::other);
        return;
    }
    // A single line takes no line break or tab from the keyboard; the window has Enter and Tab.
    if (m_singleLine && (character == L'\r' || character == L'\n' || character == L'\t'))
        return;
    if (character == L'\r') {
        // Enter goes in as typing, so it joins the typing step it continues.
        ReplaceSelection(L"\r\n", ChangeKind::typing);
        return;
    }
    // Control characters are the keys' business (Ctrl+C and the like), not text.
    if (character < 0x20 && character != L'\t')
        return;
    if (character == 0x7F)
        return;
    // The typed unit replaces the selection and joins the previous typing step when it continues
    // it.
    ReplaceSelection(std::wstring_view(&character, 1), ChangeKind::typing);
}

void HistoryView::OnButtonDown(POINT point, bool doubleClick)
{
    // Taking the focus first makes the caret before the click places it.
    if (::GetFocus() != m_hwnd)
        ::SetFocus(m_hwnd);
    bool atLineEnd = false;
    const std::size_t position = PositionAt(point, atLineEnd);
    m_goalX = -1;
    // A double click selects the run around the point; Shift extends from the anchor.
    if (doubleClick) {
        const auto [start, end] = WordAround(position);
        Select(start, end);
    } else if (::GetKeyState(VK_SHIFT) < 0) {
        Select(m_anchor, position, atLineEnd);
    } else {
        Select(position, position, atLineEnd);
    }
    ScrollCaretIntoView();
    // Capture keeps mouse moves coming while the drag leaves the box, for OnMouseMove and the drag
    // timer.
    m_dragging = true;
    ::SetCapture(m_hwnd);
}

void HistoryView::OnMouseMove(POINT point)
{
    if (!m_dragging)
        return;
    bool atLineEnd = false;
    const std::size_t position = PositionAt(point, atLineEnd);
    Select(m_anchor, position, atLineEnd);
    ScrollCaretIntoView();
    // Outside means past the box the way it scrolls: sideways for the single line, up or down
    // otherwise; the timer then keeps extending the selection while the pointer rests there.
    const bool outside = m_singleLine ? point.x < 0 || point.x >= m_clientWidth
                                      : point.y < 0 || point.y >= m_clientHeight;
    if (outside)
        ::SetTimer(m_hwnd, kDragScrollTimer, kDragScrollInterval, nullptr);
    else
        ::KillTimer(m_hwnd, kDragScrollTimer);
}

void HistoryView::OnContextMenu(POINT screen)
{
    if (::GetFocus() != m_hwnd)
        ::SetFocus(m_hwnd);
    // (-1, -1) is a menu asked for from the keyboard; it then opens under the caret.
    if (screen.x == -1 && screen.y == -1) {
        POINT caret {};
        ::GetCaretPos(&caret);
        caret.y += m_widths.LineHeight();
        ::ClientToScreen(m_hwnd, &caret);
        screen = caret;
    }
    const bool readOnly = ReadOnly();
    const bool selected = m_anchor != m_caret;
    const UINT editable = readOnly ? MF_GRAYED : MF_ENABLED;
    const HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    const auto add = [&](UINT command, const wchar_t* text, bool enabled) {
        ::AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
    };
    add(menuUndo, L"\x64a4\x6d88(&U)", m_undo.possible && !readOnly); // 撤消
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(menuCut, L"\x526a\x5207(&T)", selected && editable == MF_ENABLED); // 剪切
    add(menuCopy, L"\x590d\x5236(&C)", selected);                          // 复制
    add(menuPaste, L"\x7c98\x8d34(&P)",
        !readOnly && ::IsClipboardFormatAvailable(CF_UNICODETEXT)); // 粘贴
    add(menuDelete, L"\x5220\x9664(&D)", selected && !readOnly);    // 删除
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Select All is offered only while the selection is not the whole text.
    add(menuSelectAll, L"\x5168\x9009(&A)",
        SelectionEnd() - SelectionStart() < m_text.size()); // 全选
    // With TPM_RETURNCMD the choice is returned rather than posted; 0 for a dismissed menu falls
    // to the default case.
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
            screen.x, screen.y, 0, m_hwnd, nullptr));
    ::DestroyMenu(menu);
    switch (command) {
    case menuUndo:
        Undo();
        break;
    case menuCut:
        Copy();
        ReplaceSelection({}, ChangeKind::other);
        break;
    case menuCopy:
        Copy();
        break;
    case menuPaste:
        Paste();
        break;
    case menuDelete:
        ReplaceSelection({}, ChangeKind::other);
        break;
    case menuSelectAll:
        Select(0, m_text.size());
        break;
    default:
        break;
    }
}

void HistoryView::OnVerticalScroll(WORD request)
{
    // The same page as Page Up and Page Down.
    const std::size_t page = std::max<std::size_t>(1, VisibleLines() - 1);
    switch (request) {
    case SB_LINEUP:
        ScrollTo(m_topLine ? m_topLine - 1 : 0);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_topLine + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(m_topLine > page ? m_topLine - page : 0);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_topLine + page);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        // Past any possible top line; ScrollTo clamps it so the last line is at the bottom.
        ScrollTo(LineCount());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 16-bit position of the message would cut long texts short.
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hwnd, SB_VERT, &info);
        ScrollTo(static_cast<std::size_t>(std::max(0, info.nTrackPos)));
        break;
    }
    default:
        break;
    }
}

void HistoryView::OnWheel(int delta)
{
    UINT linesPerNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    // A setting of whole pages scrolls by the same page as Page Down.
    if (linesPerNotch == WHEEL_PAGESCROLL)
        linesPerNotch = static_cast<UINT>(std::max<std::size_t>(1, VisibleLines() - 1));
    m_wheelRest += delta;
    // Example: three lines a notch and a delta of 40 give 40 * 3 / 120 = 1 line, and the rest
    // drops by 40 to 0. A positive delta lowers the top line, scrolling up.
    const int lines = m_wheelRest * static_cast<int>(linesPerNotch) / WHEEL_DELTA;
    if (lines == 0)
        return;
    m_wheelRest -= lines * WHEEL_DELTA / static_cast<int>(linesPerNotch);
    const long long top = static_cast<long long>(m_topLine) - lines;
    ScrollTo(static_cast<std::size_t>(std::max<long long>(0, top)));
}

// -- drawing ----------------------------------------------------------------------------------

void HistoryView::Paint()
{
    PAINTSTRUCT paint;
    const HDC context = ::BeginPaint(m_hwnd, &paint);
    const bool enabled = ::IsWindowEnabled(m_hwnd);
    // The font the widths were measured in, so ExtTextOutW draws what the layout expects.
    const HGDIOBJ oldFont
        = ::SelectObject(context, m_font ? m_font : ::GetStockObject(SYSTEM_FONT));
    // The parent chooses the colours, as for the system's box: read-only and disabled boxes ask
    // as static controls do.
    const UINT question = ReadOnly() || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    auto background = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hwnd), question,
        reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(m_hwnd)));
    if (!background)
        background
            = ::GetSysColorBrush(question == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW);
    // The parent's answer may set the text colour in the DC, which is taken as it is left.
    const COLORREF textColour = enabled ? ::GetTextColor(context) : ::GetSysColor(COLOR_GRAYTEXT);
    ::SetBkMode(context, TRANSPARENT);
    // The selection shows only with the focus, unless the box has ES_NOHIDESEL.
    const bool showSelection
        = m_focused || (::GetWindowLongW(m_hwnd, GWL_STYLE) & ES_NOHIDESEL) != 0;
    const int lineHeight = m_widths.LineHeight();
    const std::size_t lines = LineCount();
    int top = 0;
    for (std::size_t line = m_topLine; line < lines && top < m_clientHeight;
         ++line, top += lineHeight) {
        // Lines outside the update rectangle are skipped but still counted, so the lines after
        // them keep their tops.
        if (top + lineHeight <= paint.rcPaint.top || top >= paint.rcPaint.bottom)
            continue;
        DrawLine(context, line, top, m_clientWidth, background, textColour, showSelection);
    }
    // The space under the last line gets the background too, as WM_ERASEBKGND erases nothing.
    if (top < m_clientHeight) {
        const RECT rest { 0, top, m_clientWidth, m_clientHeight };
        ::FillRect(context, &rest, background);
    }
    ::SelectObject(context, oldFont);
    ::EndPaint(m_hwnd, &paint);
}

void HistoryView::DrawLine(HDC context, std::size_t line, int top, int right, HBRUSH background,
    COLORREF textColour, bool showSelection)
{
    const int lineHeight = m_widths.LineHeight();
    // The whole row is filled first, so the margin and the space right of the text take the
    // background.
    const RECT whole { 0, top, right, top + lineHeight };
    ::FillRect(context, &whole, background);
    const auto [start, end] = LineRange(line);
    const std::size_t selectionStart = showSelection ? SelectionStart() : 0;
    const std::size_t selectionEnd = showSelection ? SelectionEnd() : 0;
    // Runs of characters in one state, each drawn with the widths the layout used, tabs as gaps.
    std::vector<INT> advances;
    std::size_t runStart = start;
    int runX = 0;
    int x = 0;
    // Draws one run from its x with the advances the layout used, so each character lands where
    // XOf and PositionIn put it; a tab run draws only its highlight. The second unit of a pair
    // gets advance 0, as ExtTextOutW takes one advance per unit.
    const auto flush = [&](std::size_t runEnd, bool selected) {
        if (runEnd == runStart)
            return;
        if (selected) {
            const RECT highlight { m_margin + runX - m_scrollX, top, m_margin + x - m_scrollX,
                top + lineHeight };
            ::FillRect(context, &highlight, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        if (m_text[runStart] != L'\t') {
            ::SetTextColor(context, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
            ::ExtTextOutW(context, m_margin + runX - m_scrollX, top, ETO_CLIPPED, &whole,
                m_text.data() + runStart, static_cast<UINT>(runEnd - runStart), advances.data());
        }
        advances.clear();
    };
    bool runSelected = false;
    bool runTab = false;
    std::size_t index = start;
    // The single line starts at the cached position nearest before the left edge of the view, not
    // at the line's start.
    if (m_singleLine) {
        const KnownX known = NearestKnown(end, m_scrollX);
        index = runStart = known.at;
        x = runX = known.x;
    }
    bool skipping = m_singleLine;
    while (index < end) {
        const std::size_t units = UnitsAt(index);
        if (m_singleLine) {
            // Only what lies in sight of a line scrolled sideways is drawn.
            if (x - m_scrollX > right)
                break;
            const int next = Advance(index, units, x);
            // Characters wholly left of the view are passed over; the first one in sight is cached
            // as knownDrawn for the next paint.
            if (next <= m_scrollX) {
                x = next;
                index += units;
                runStart = index;
                runX = x;
                continue;
            }
            if (skipping) {
                skipping = false;
                m_known[knownDrawn] = { index, x };
            }
        }
        const bool selected = index >= selectionStart && index < selectionEnd;
        const bool tab = m_text[index] == L'\t';
        // A run ends where the selection changes, and every tab is a run of its own.
        if (index != runStart && (selected != runSelected || tab || runTab)) {
            flush(index, runSelected);
            runStart = index;
            runX = x;
        }
        if (index == runStart) {
            runSelected = selected;
            runTab = tab;
        }
        const int next = Advance(index, units, x);
        advances.push_back(next - x);
        if (units == 2)
            advances.push_back(0);
        x = next;
        index += units;
    }
    flush(index, runSelected);
}

// -- messages ---------------------------------------------------------------------------------

LRESULT HistoryView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        Measure();
        return 0;
    case WM_SIZE:
        Measure();
        UpdateScrollBar();
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_SETTEXT:
        // A null text counts as empty; TRUE reports success.
        SetWholeText(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // At most wParam - 1 units are copied and a NUL always follows; the result leaves out the
        // NUL. Example: wParam 4 for a text of 10 copies 3.
        const std::size_t count = std::min<std::size_t>(m_text.size(), wParam - 1);
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        std::memcpy(buffer, m_text.data(), count * sizeof(wchar_t));
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_SETFONT:
        // The font is only selected for measuring and drawing; it is never deleted here.
        m_font = reinterpret_cast<HFONT>(wParam);
        m_widths.SetFont(m_font);
        m_known = {};
        m_margin = std::max(1, m_widths.AverageWidth() / 4);
        // With m_wrapWidth 0 and m_clientWidth -1, Measure lays every line out again even at an
        // unchanged size.
        m_wrapWidth = 0;
        m_clientWidth = -1;
        Measure();
        // The caret's height follows the line height, so a focused box makes a new caret.
        if (m_focused) {
            ::DestroyCaret();
            ::CreateCaret(m_hwnd, nullptr, 1, m_widths.LineHeight());
            ::ShowCaret(m_hwnd);
            UpdateCaret();
        }
        // LOWORD(lParam) is WM_SETFONT's redraw flag.
        if (LOWORD(lParam))
            ::InvalidateRect(m_hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelectionStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelectionEnd());
        // The pointers get the full positions, while the result's 16-bit halves are capped at
        // 0xFFFF.
        return MAKELRESULT(std::min<std::size_t>(SelectionStart(), 0xFFFF),
            std::min<std::size_t>(SelectionEnd(), 0xFFFF));
    case EM_SETSEL: {
        // -1 as the start takes the selection away, -1 as the end means the text's end.
        const auto start = static_cast<long long>(static_cast<int>(wParam));
        const auto end = static_cast<long long>(static_cast<int>(lParam));
        if (start < 0) {
            Select(m_caret, m_caret);
            return 0;
        }
        const std::size_t size = m_text.size();
        const std::size_t to
            = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
        // Positions past the text are clamped, and the caret takes the end, so EM_SETSEL(5, 2)
        // leaves the caret at 2.
        Select(std::min<std::size_t>(static_cast<std::size_t>(start), size), to);
        m_goalX = -1;
        return 0;
    }
    case EM_REPLACESEL:
        // A nonzero wParam makes the replacement undoable; otherwise the undo step stays as it
        // was.
        ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"",
            wParam ? ChangeKind::programUndoable : ChangeKind::program);
        return 0;
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        return TRUE;
    case EM_SETREADONLY: {
        const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
        ::SetWindowLongW(m_hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(LineCount());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(m_topLine);
    case EM_LINEFROMCHAR: {
        const std::size_t position
            = static_cast<int>(wParam) < 0 ? SelectionStart() : Snapped(wParam);
        return static_cast<LRESULT>(LineOf(position, false));
    }
    case EM_LINEINDEX: {
        const std::size_t line
            = static_cast<int>(wParam) < 0 ? LineOf(m_caret, m_caretAtLineEnd) : wParam;
        return line < LineCount() ? static_cast<LRESULT>(LineRange(line).first) : -1;
    }
    case EM_SETLIMITTEXT:
        m_limit = wParam ? std::min<std::size_t>(wParam, kLargestText) : kLargestText;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_CANUNDO:
        return m_undo.possible;
    case EM_EMPTYUNDOBUFFER:
        ForgetUndo();
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        if (!m_undo.possible)
            return FALSE;
        Undo();
        return TRUE;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        if (!ReadOnly()) {
            Copy();
            ReplaceSelection({}, ChangeKind::other);
        }
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!ReadOnly())
            ReplaceSelection({}, ChangeKind::other);
        return 0;
    case WM_GETDLGCODE:
        // The single-line box leaves Enter and Tab to the dialog; the multi-line box wants every
        // key.
        if (m_singleLine)
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
        m_focused = true;
        ::CreateCaret(m_hwnd, nullptr, 1, m_widths.LineHeight());
        UpdateCaret();
        ::ShowCaret(m_hwnd);
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        ::DestroyCaret();
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_SYSCOLORCHANGE:
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // Painting covers the whole client area.
    case WM_PAINT:
        Paint();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_CHAR:
        OnCharacter(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Double clicks reach the box because the class has CS_DBLCLKS.
        OnButtonDown({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ::KillTimer(m_hwnd, kDragScrollTimer);
            ::ReleaseCapture();
        }
        return 0;
    // Losing the capture in any way ends the drag.
    case WM_CAPTURECHANGED:
        m_dragging = false;
        ::KillTimer(m_hwnd, kDragScrollTimer);
        return 0;
    case WM_TIMER:
        // Each tick scrolls one line toward the pointer when it is above or below the box, then
        // extends the selection to it as a move would.
        if (wParam == kDragScrollTimer && m_dragging) {
            POINT point {};
            ::GetCursorPos(&point);
            ::ScreenToClient(m_hwnd, &point);
            const std::size_t top = m_topLine;
            if (point.y < 0)
                ScrollTo(top ? top - 1 : 0);
            else if (point.y >= m_clientHeight)
                ScrollTo(top + 1);
            OnMouseMove(point);
        }
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_VSCROLL:
        OnVerticalScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    default:
        break;
    }
    // Everything the view does not answer goes to DefWindowProcW.
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

HistoryView* ViewOf(HWND hwnd)
{
    return reinterpret_cast<HistoryView*>(::GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK ViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HistoryView* view = ViewOf(hwnd);
    // The view is made at WM_NCCREATE from the creation style, multi-line only with ES_MULTILINE;
    // messages before it go to DefWindowProcW.
    if (message == WM_NCCREATE && !view) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        view = new HistoryView(hwnd, !(creation->style & ES_MULTILINE));
        ::SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(view));
    }
    if (!view)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // The pointer is cleared before the delete, so no later message finds a freed view.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, 0, 0);
        delete view;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // WM_NCCREATE still goes to DefWindowProcW, whose answer lets creation go on; every later
    // message goes to the view.
    if (message == WM_NCCREATE)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

} // namespace

const wchar_t* HistoryViewClassName()
{
    // Registered once, the first time the name is asked for; when that fails, the system's EDIT
    // class is returned instead.
    static const bool registered = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &GuardedProcedure<ViewProcedure>;
        // Room at offset 0 for the view's pointer, which ViewOf reads.
        windowClass.cbWndExtra = sizeof(HistoryView*);
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    return registered ? kClassName : L"EDIT";
}

bool IsHistoryView(HWND hwnd)
{
    // One unit more than the name and its NUL, so a longer class name with the same beginning is
    // read far enough to differ.
    wchar_t name[std::size(kClassName) + 1] = L"";
    return hwnd && ::GetClassNameW(hwnd, name, static_cast<int>(std::size(name)))
        && std::wstring_view(name) == kClassName;
}

bool HistoryViewWrapsAtWords(HWND hwnd)
{
    // Any other window, an EDIT box made instead included, answers false.
    const HistoryView* view = IsHistoryView(hwnd) ? ViewOf(hwnd) : nullptr;
    return view && view->WrapsAtWords();
}

} // namespace platform::detail
