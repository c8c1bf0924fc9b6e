// The single-line box: editing by key, undo steps, the input method, its menu, its look beside the
// toolkit's line edit, and a long text laid out only where it is seen.
#include "platform/qt/detail/accessibility.h"
#include "platform/qt/detail/line_box.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>
#include <QTest>

namespace {

using platform::detail::LineBox;

// A key with its modifiers. The default of no modifier lets rows write just { Qt::Key_Left }.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// One box per test, sized so that a short text fits without scrolling.
class LineBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_box.resize(200, 24);
        // Raised to the largest int so that no length limit plays a part unless a test sets one.
        // The long texts below run to 1.2 million characters.
        m_box.setMaxLength(std::numeric_limits<int>::max());
    }

    void Press(const Key& key) { QTest::keyClick(&m_box, key.key, key.modifiers); }
    void PressAll(const std::vector<Key>& keys)
    {
        for (const Key& key : keys)
            Press(key);
    }
    // Sends one key click per character, so typed text goes through the same key handling as
    // Press.
    void Type(const QString& text) { QTest::keyClicks(&m_box, text); }
    // Pastes through the system clipboard and Ctrl+V, so the box's own paste path runs and the
    // paste forms its own undo step. This overwrites the clipboard for the rest of the process.
    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        Press({ Qt::Key_V, kCtrl });
    }

    LineBox m_box;
};

TEST_F(LineBoxTest, KeysEditAsInTheToolkitsLineEdit)
{
    struct Row
    {
        const char* name;
        QString start;
        std::vector<Key> keys;
        QString typed;
        QString text;
        int cursor;
        QString selected;
    };
    // Each row starts with the caret at the end of start, as after setText. In the first row,
    // "abc" with the caret at 3 goes Left, Left to 1, and Shift+Right selects "b". Typing X then
    // replaces it: "aXc" with the caret at 2. The emoji row checks that one Backspace removes both
    // UTF-16 units of the pair.
    const Row rows[] = {
        { "shift+arrow selects, typing replaces", "abc",
            { { Qt::Key_Left }, { Qt::Key_Left }, { Qt::Key_Right, kShift } }, "X", "aXc", 2, "" },
        { "an arrow ends a selection at its edge", "abcd",
            { { Qt::Key_Home }, { Qt::Key_Right }, { Qt::Key_Right, kShift },
                { Qt::Key_Right, kShift }, { Qt::Key_Left } },
            "", "abcd", 1, "" },
        { "home, shift+end, backspace empties", "hello",
            { { Qt::Key_Home }, { Qt::Key_End, kShift }, { Qt::Key_Backspace } }, "", "", 0, "" },
        { "ctrl+right moves by word", "one two three",
            { { Qt::Key_Home }, { Qt::Key_Right, kCtrl } }, "", "one two three", 4, "" },
        { "ctrl+shift+right selects a word", "one two three",
            { { Qt::Key_Home }, { Qt::Key_Right, kCtrl }, { Qt::Key_Right, kCtrl | kShift } }, "",
            "one two three", 8, "two " },
        { "ctrl+left moves back by word", "one two", { { Qt::Key_Left, kCtrl } }, "", "one two", 4,
            "" },
        { "ctrl+backspace deletes the word before", "one two", { { Qt::Key_Backspace, kCtrl } }, "",
            "one ", 4, "" },
        { "backspace takes both halves of a pair", QString::fromUtf8("a😀"),
            { { Qt::Key_Backspace } }, "", "a", 1, "" },
        { "delete takes a letter with its mark", QString::fromUtf8("e\u0301x"),
            { { Qt::Key_Home }, { Qt::Key_Delete } }, "", "x", 0, "" },
        { "right steps over a letter with its mark", QString::fromUtf8("e\u0301x"),
            { { Qt::Key_Home }, { Qt::Key_Right } }, "", QString::fromUtf8("e\u0301x"), 2, "" },
        { "ctrl+a selects all", "abc", { { Qt::Key_A, kCtrl } }, "", "abc", 3, "abc" },
        { "ctrl+m types nothing", "abc", { { Qt::Key_M, kCtrl } }, "", "abc", 3, "" },
        { "a keypad digit types", "", { { Qt::Key_3, Qt::KeypadModifier } }, "", "3", 1, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // setText also drops the undo steps, as the later test shows, so no row can undo into the
        // one before.
        m_box.setText(row.start);
        PressAll(row.keys);
        Type(row.typed);
        EXPECT_EQ(m_box.text(), row.text);
        EXPECT_EQ(m_box.cursorPosition(), row.cursor);
        EXPECT_EQ(m_box.selectedText(), row.selected);
    }
}

TEST_F(LineBoxTest, UndoStepsAreRunsOfTypingAndEachPaste)
{
    // "ab" and "cd" join into one run of typing. Left puts the caret at 3, where PASTE goes in,
    // and "xy" follows it. The three undos then remove "xy", then "PASTE", then "abcd" as a whole.
    Type("ab");
    Type("cd");
    Press({ Qt::Key_Left });
    Paste("PASTE");
    Type("xy");
    ASSERT_EQ(m_box.text(), "abcPASTExyd");

    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "abcPASTEd");
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "abcd");
    EXPECT_EQ(m_box.cursorPosition(), 3);
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "");
    EXPECT_FALSE(m_box.isUndoAvailable());

    // Ctrl+Shift+Z and Ctrl+Y both redo.
    Press({ Qt::Key_Z, kCtrl | kShift });
    EXPECT_EQ(m_box.text(), "abcd");
    Press({ Qt::Key_Y, kCtrl });
    EXPECT_EQ(m_box.text(), "abcPASTEd");
    EXPECT_EQ(m_box.cursorPosition(), 8);
    // A new edit ends what could be redone.
    Type("!");
    EXPECT_FALSE(m_box.isRedoAvailable());
    EXPECT_EQ(m_box.text(), "abcPASTE!d");
}

TEST_F(LineBoxTest, UndoPutsBackWhatAPasteOrADeletionReplaced)
{
    Type("one two");
    // Ctrl+Left from the end of "one two" lands at 4, and Shift+End selects "two". The paste
    // replaces the selection, and the undo restores both the word and its selection.
    PressAll({ { Qt::Key_Left, kCtrl }, { Qt::Key_End, kShift } });
    Paste("three");
    ASSERT_EQ(m_box.text(), "one three");
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "one two");
    EXPECT_EQ(m_box.selectedText(), "two");

    // Backspaces in a row are one step, as are deletions.
    PressAll({ { Qt::Key_End }, { Qt::Key_Backspace }, { Qt::Key_Backspace } });
    PressAll({ { Qt::Key_Home }, { Qt::Key_Delete }, { Qt::Key_Delete } });
    ASSERT_EQ(m_box.text(), "e t");
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "one t");
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "one two");
}

TEST_F(LineBoxTest, TextSetByTheProgramDropsTheUndoSteps)
{
    Type("typed");
    m_box.setText("set");
    EXPECT_EQ(m_box.cursorPosition(), 3);
    EXPECT_FALSE(m_box.isUndoAvailable());
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "set");
}

// The second setText("a") changes nothing, and moving the selection changes no text. That leaves
// three reports: the first setText, typing "b" over the selection, and the undo back to "a".
TEST_F(LineBoxTest, ChangesAreReportedOnlyWhenTheTextChanges)
{
    int changes = 0;
    m_box.setTextChangedHandler([&changes] { ++changes; });
    m_box.setText("a");
    m_box.setText("a");
    PressAll({ { Qt::Key_Home }, { Qt::Key_End, kShift } });
    Type("b");
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(changes, 3);
}

TEST_F(LineBoxTest, TheMaximumLengthCutsTypingPastesAndTheText)
{
    // "abcdefg" is cut to "abcde", and two backspaces leave "abc". Only "XY" of the paste fits in
    // the five characters, and lowering the maximum to 2 cuts the existing text to "ab".
    m_box.setMaxLength(5);
    Type("abcdefg");
    EXPECT_EQ(m_box.text(), "abcde");
    Press({ Qt::Key_Backspace });
    Press({ Qt::Key_Backspace });
    Paste("XYZW");
    EXPECT_EQ(m_box.text(), "abcXY");
    m_box.setMaxLength(2);
    EXPECT_EQ(m_box.text(), "ab");
}

TEST_F(LineBoxTest, EveryCharacterIsKeptAsPasted)
{
    // Line and paragraph separators, a control character, a line feed, a tab, a no-break space,
    // the object replacement character and a surrogate pair. All of them must survive both the
    // paste and the copy unchanged.
    const QString pasted
        = QString::fromUtf8("a\u2028b\u2029c\u0001d\ne\tf\u00a0g\ufffch\U0001F600");
    Paste(pasted);
    EXPECT_EQ(m_box.text(), pasted);
    Press({ Qt::Key_A, kCtrl });
    Press({ Qt::Key_C, kCtrl });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pasted);
}

TEST_F(LineBoxTest, AReadOnlyBoxSelectsAndCopiesButDoesNotChange)
{
    m_box.setText("fixed");
    m_box.setReadOnly(true);
    Type("x");
    PressAll({ { Qt::Key_Backspace }, { Qt::Key_A, kCtrl } });
    Paste("pasted");
    EXPECT_EQ(m_box.text(), "fixed");
    EXPECT_EQ(m_box.selectedText(), "fixed");
}

TEST_F(LineBoxTest, TheInputMethodShowsPreeditAndCommits)
{
    Type("ab");
    Press({ Qt::Key_Left });
    // Preedit text is shown but is not part of the text. Neither text() nor the surrounding text
    // offered to the input method contains it.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(&m_box, &preedit);
    EXPECT_EQ(m_box.text(), "ab");
    EXPECT_EQ(m_box.inputMethodQuery(Qt::ImSurroundingText).toString(), "ab");
    EXPECT_EQ(m_box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("你"));
    QApplication::sendEvent(&m_box, &commit);
    EXPECT_EQ(m_box.text(), QString::fromUtf8("a你b"));
    EXPECT_EQ(m_box.cursorPosition(), 2);

    // A replacement before the caret, as an input method that corrects what was typed.
    QInputMethodEvent correction;
    // Replaces one character starting one before the caret, which turns the just-committed 你 into
    // 好. The caret stays at 2.
    correction.setCommitString(QString::fromUtf8("好"), -1, 1);
    QApplication::sendEvent(&m_box, &correction);
    EXPECT_EQ(m_box.text(), QString::fromUtf8("a好b"));
    EXPECT_EQ(m_box.cursorPosition(), 2);

    // Text the program sets ends a composition: nothing of it is left on show.
    QInputMethodEvent composing(QStringLiteral("hao"), {});
    QApplication::sendEvent(&m_box, &composing);
    m_box.setText("set");
    LineBox fresh;
    fresh.resize(m_box.size());
    fresh.setText("set");
    // A fresh box holding the same text is drawn for comparison. Any leftover of the "hao" preedit
    // would make the two images differ.
    EXPECT_EQ(m_box.grab().toImage(), fresh.grab().toImage());
}

// The mouse as in the toolkit's box, compared with it on the same text: a click puts the caret,
// a drag or a shifted click selects, a double click selects a word, a third click the line, and a
// click in the border above the line leaves the caret where it was.
TEST_F(LineBoxTest, TheMouseSelectsAsInTheToolkitsLineEdit)
{
    QLineEdit toolkit;
    toolkit.resize(m_box.size());
    toolkit.setText("one two three");
    m_box.setText("one two three");
    const int middle = m_box.height() / 2;
    // About where the caret stands before character `index`; both boxes get the same points.
    const auto at = [&toolkit](int index) {
        return QPoint(toolkit.fontMetrics().horizontalAdvance(toolkit.text().left(index)) + 4, 0);
    };
    struct Row
    {
        const char* name;
        std::function<void(QWidget&)> act;
    };
    const Row rows[] = {
        { "a click",
            [&](QWidget& widget) {
                QTest::mouseClick(&widget, Qt::LeftButton, {}, at(5) + QPoint(0, middle));
            } },
        { "a drag",
            [&](QWidget& widget) {
                QTest::mousePress(&widget, Qt::LeftButton, {}, at(1) + QPoint(0, middle));
                QTest::mouseMove(&widget, at(6) + QPoint(0, middle));
                QTest::mouseRelease(&widget, Qt::LeftButton, {}, at(6) + QPoint(0, middle));
            } },
        { "a shifted click",
            [&](QWidget& widget) {
                QTest::mouseClick(&widget, Qt::LeftButton, {}, at(2) + QPoint(0, middle));
                QTest::mouseClick(
                    &widget, Qt::LeftButton, Qt::ShiftModifier, at(9) + QPoint(0, middle));
            } },
        { "a double click",
            [&](QWidget& widget) {
                QTest::mouseDClick(&widget, Qt::LeftButton, {}, at(5) + QPoint(0, middle));
            } },
        { "a triple click",
            [&](QWidget& widget) {
                QTest::mouseDClick(&widget, Qt::LeftButton, {}, at(5) + QPoint(0, middle));
                QTest::mouseClick(&widget, Qt::LeftButton, {}, at(5) + QPoint(0, middle));
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        toolkit.setCursorPosition(0);
        m_box.setCursorPosition(0);
        row.act(toolkit);
        row.act(m_box);
        EXPECT_EQ(m_box.cursorPosition(), toolkit.cursorPosition());
        EXPECT_EQ(m_box.selectedText(), toolkit.selectedText());
        // Each row starts with the caret at 0, so a caret still at 0 would mean the action reached
        // neither box.
        EXPECT_NE(m_box.cursorPosition(), 0);
    }

    m_box.setCursorPosition(0);
    // A y of 1 falls in the border above the line, so the caret has to stay at 0.
    QTest::mouseClick(&m_box, Qt::LeftButton, {}, at(5) + QPoint(0, 1));
    EXPECT_EQ(m_box.cursorPosition(), 0);
}

TEST_F(LineBoxTest, TheMenuIsTheToolkitsAndActsOnTheBox)
{
    QLineEdit toolkit;
    toolkit.setText("ab");
    toolkit.setSelection(0, 1);
    Type("ab");
    Press({ Qt::Key_Left, kShift });
    QGuiApplication::clipboard()->setText("C");
    // Only the labels and separators are compared with the toolkit's menu. The two selections
    // differ on purpose, and the enabled states are checked on ours alone.
    const std::unique_ptr<QMenu> ours(m_box.createStandardContextMenu());
    const std::unique_ptr<QMenu> theirs(toolkit.createStandardContextMenu());
    ASSERT_EQ(ours->actions().size(), theirs->actions().size());
    for (qsizetype index = 0; index < ours->actions().size(); ++index) {
        const QAction* our = ours->actions().at(index);
        SCOPED_TRACE(our->text().toStdString());
        EXPECT_EQ(our->text(), theirs->actions().at(index)->text());
        EXPECT_EQ(our->isSeparator(), theirs->actions().at(index)->isSeparator());
    }

    // Looks up an action by its translated QLineEdit label. startsWith allows text after the
    // label, such as a shortcut.
    const auto item = [&ours](const char* source) {
        const QString text = QCoreApplication::translate("QLineEdit", source);
        for (QAction* action : ours->actions())
            if (action->text().startsWith(text))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(item("&Undo") && item("&Paste") && item("Select All"));
    EXPECT_TRUE(item("&Undo")->isEnabled());
    EXPECT_FALSE(item("&Redo")->isEnabled());
    // "b" is selected after Shift+Left from the end, so pasting the clipboard's "C" gives "aC".
    item("&Paste")->trigger();
    EXPECT_EQ(m_box.text(), "aC");
    item("&Undo")->trigger();
    EXPECT_EQ(m_box.text(), "ab");
    item("Select All")->trigger();
    EXPECT_EQ(m_box.selectedText(), "ab");
}

TEST_F(LineBoxTest, ScreenReadersReadTheTextAndTheCaret)
{
    // Installed before the query, so that the box is answered with the project's interfaces and
    // not a generic one.
    platform::detail::InstallAccessibleInterfaces();
    m_box.setAccessibleName("name");
    Type("hello");
    Press({ Qt::Key_Left });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "name");
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "hello");
    EXPECT_EQ(text->cursorPosition(), 4);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    accessible->editableTextInterface()->insertText(0, ">");
    EXPECT_EQ(m_box.text(), ">hello");

    // A character's place, and the character at a place.
    const QRect second = text->characterRect(1);
    ASSERT_FALSE(second.isEmpty());
    // One pixel inside the second character's left edge, half its height down, must map back to
    // offset 1.
    EXPECT_EQ(text->offsetAtPoint(second.topLeft() + QPoint(1, second.height() / 2)), 1);
}

TEST_F(LineBoxTest, ScreenReadersFindWordsInALongTextAsInAShortOne)
{
    platform::detail::InstallAccessibleInterfaces();
    const QString word = QStringLiteral("paste ");
    LineBox shortBox;
    shortBox.setText(word.repeated(3));
    m_box.setText(word.repeated(200 * 1000));
    QAccessibleTextInterface* shortText
        = QAccessible::queryAccessibleInterface(&shortBox)->textInterface();
    QAccessibleTextInterface* longText
        = QAccessible::queryAccessibleInterface(&m_box)->textInterface();
    // 599,994 is 6 × 99,999, a whole number of "paste " words. Offset 7 in the short text is one
    // character into its second word. The long offset 600,001 is one character into the word
    // starting at 600,000, so the words and bounds found must differ by exactly the shift.
    const int shift = 600 * 1000 - 6;
    for (const auto boundary : { QAccessible::CharBoundary, QAccessible::WordBoundary }) {
        SCOPED_TRACE(boundary);
        int shortStart = -1;
        int shortEnd = -1;
        int longStart = -1;
        int longEnd = -1;
        const QString expected = shortText->textAtOffset(7, boundary, &shortStart, &shortEnd);
        EXPECT_EQ(longText->textAtOffset(7 + shift, boundary, &longStart, &longEnd), expected);
        EXPECT_EQ(longStart, shortStart + shift);
        EXPECT_EQ(longEnd, shortEnd + shift);
        const QString before = shortText->textBeforeOffset(7, boundary, &shortStart, &shortEnd);
        EXPECT_EQ(longText->textBeforeOffset(7 + shift, boundary, &longStart, &longEnd), before);
        EXPECT_EQ(longStart, shortStart + shift);
    }
}

// The box looks as the toolkit's line edit, pixel for pixel, also scrolled and with a selection.
// (A text too long to be laid out whole starts its slice where the toolkit's line does not, and
// its glyphs may then fall on other fractions of a pixel.)
TEST_F(LineBoxTest, LooksAsTheToolkitsLineEdit)
{
    struct Row
    {
        const char* name;
        QString text;
        int selectFrom;
        int selectLength;
        int cursor;
    };
    const QString longLine = QString::fromUtf8("晚上一起去吃饭吧 see you at six, ok? ").repeated(6);
    const Row rows[] = {
        { "short", QString::fromUtf8("你好, world"), 0, 0, 3 },
        { "selected", QString::fromUtf8("你好, world"), 2, 5, 7 },
        { "scrolled to its end", longLine, 0, 0, static_cast<int>(longLine.size()) },
        { "scrolled, selected", longLine, 100, 30, 130 },
        { "control characters", QString::fromUtf8("a\tb\u0001c\u2028d"), 0, 0, 0 },
    };
    // Both framed and unframed boxes are compared, since the frame changes the margins the text is
    // drawn within.
    for (const bool frame : { true, false }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (frame ? ", framed" : ", no frame"));
            QLineEdit toolkit;
            LineBox ours;
            for (QWidget* widget :
                { static_cast<QWidget*>(&toolkit), static_cast<QWidget*>(&ours) })
                widget->resize(180, 26);
            toolkit.setFrame(frame);
            ours.setFrame(frame);
            toolkit.setMaxLength(std::numeric_limits<int>::max());
            ours.setMaxLength(std::numeric_limits<int>::max());
            toolkit.setText(row.text);
            ours.setText(row.text);
            // The toolkit scrolls as its caret moves: both go to the end first.
            toolkit.grab();
            ours.grab();
            if (row.selectLength > 0) {
                toolkit.setSelection(row.selectFrom, row.selectLength);
                ours.setSelection(row.selectFrom, row.selectLength);
            } else {
                toolkit.setCursorPosition(row.cursor);
                ours.setCursorPosition(row.cursor);
            }
            const QImage expected = toolkit.grab().toImage();
            const QImage shown = ours.grab().toImage();
            EXPECT_EQ(shown, expected);
            toolkit.clear();
            // Checks that the compared images hold drawn text, so two blank boxes cannot pass.
            EXPECT_NE(expected, toolkit.grab().toImage()) << "the text is drawn";
        }
    }
}

TEST_F(LineBoxTest, ALongTextIsLaidOutOnlyWhereItIsSeen)
{
    const QString word = QStringLiteral("paste ");
    const QString pasted = word.repeated(200 * 1000);
    Type("<");
    Paste(pasted);
    Type(">");
    ASSERT_EQ(m_box.text(), "<" + pasted + ">");
    struct Row
    {
        const char* name;
        std::vector<Key> keys;
        int fewest;
        int most;
    };
    const int length = static_cast<int>(pasted.size()) + 2;
    // length is the pasted text plus "<" and ">". Ctrl+Right from the start may stop after "<" (1)
    // or after the first word (7), so the row allows either.
    const Row rows[] = {
        { "at the end", { { Qt::Key_End } }, length, length },
        { "at the start", { { Qt::Key_Home } }, 0, 0 },
        { "a word on", { { Qt::Key_Home }, { Qt::Key_Right, kCtrl } }, 1, 7 },
        { "a word back from the end", { { Qt::Key_End }, { Qt::Key_Left, kCtrl } }, length - 12,
            length - 1 },
        { "a character back from the end", { { Qt::Key_End }, { Qt::Key_Left } }, length - 1,
            length - 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PressAll(row.keys);
        const int cursor = m_box.cursorPosition();
        EXPECT_GE(cursor, row.fewest);
        EXPECT_LE(cursor, row.most);
        m_box.grab();
        // After a draw, at most 8 × 1024 characters are laid out, and the laid-out slice must
        // contain the caret.
        EXPECT_LE(m_box.laidOutLength(), 8 * 1024);
        EXPECT_LE(m_box.laidOutStart(), cursor);
        EXPECT_GE(m_box.laidOutStart() + m_box.laidOutLength(), cursor);
    }

    // A click lands among the characters shown, and the paste is still one undo step.
    Press({ Qt::Key_End });
    m_box.grab();
    QTest::mouseClick(&m_box, Qt::LeftButton, {}, QPoint(m_box.width() / 2, m_box.height() / 2));
    // A click in the middle of the box, with the caret at the end, must land among the last
    // characters shown.
    EXPECT_GT(m_box.cursorPosition(), length - 100);
    EXPECT_LT(m_box.cursorPosition(), length);
    // The first undo removes the typed ">", and the second removes the whole 1.2-million-character
    // paste in one step.
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "<" + pasted);
    Press({ Qt::Key_Z, kCtrl });
    EXPECT_EQ(m_box.text(), "<");

    // The input method is offered the text round the caret only.
    m_box.setText(pasted);
    // 600,000 is a multiple of 6, so the caret stands at the start of a word and the six
    // characters after it must be "paste ". The text before the caret must match the same
    // characters of the full text.
    m_box.setCursorPosition(600 * 1000);
    const QString surrounding = m_box.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = m_box.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LE(surrounding.size(), 8 * 1024);
    EXPECT_EQ(surrounding.left(cursor), pasted.mid(600 * 1000 - cursor, cursor));
    EXPECT_EQ(surrounding.mid(cursor, 6), word);
}

TEST_F(LineBoxTest, TheCaretBlinksAlsoInALongText)
{
    m_box.setText(QStringLiteral("paste ").repeated(200 * 1000));
    m_box.show();
    m_box.activateWindow();
    m_box.setFocus();
    // A caret only blinks in a focused box of the active window, so the test stops if either is
    // missing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_box));
    ASSERT_TRUE(m_box.hasFocus());
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GE(flashTime, 2);
    const QImage first = m_box.grab().toImage();
    QElapsedTimer waited;
    waited.start();
    bool changed = false;
    // Samples eight times per flash period for up to four periods. Any change from the first image
    // means the caret went off or on.
    while (!changed && waited.elapsed() < 4 * flashTime) {
        QTest::qWait(flashTime / 8);
        changed = m_box.grab().toImage() != first;
    }
    EXPECT_TRUE(changed) << "the caret goes off and on";
}

} // namespace
