// The Win32 backend's own tests: what the Linux build's widget tests check through the toolkit's
// input simulation, checked here with the system's own messages, posted to the controls and
// handled by the backend's pumps as real input would be. They need a display (Wine's X11 driver);
// ctest runs them on a private one.
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/frame_hooks.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/win32/win32_backend.h"
#include "platform/window.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using platform::WindowId;

// What the frame's hooks saw, and what the pre-translation answers.
struct Recorder
{
    std::vector<platform::Message> messages;
    std::vector<std::string> events;
    std::int32_t consumeKey = 0;
    std::uint32_t replaceCharacter = 0;
    std::uint32_t replacement = 0;
};
Recorder g_recorder;

platform::PreTranslationResult Record(const platform::Message& message)
{
    g_recorder.messages.push_back(message);
    if (message.kind == platform::MessageKind::keyDown
        && message.virtualKey == g_recorder.consumeKey)
        return { platform::PreTranslation::consume, 0 };
    if (message.kind == platform::MessageKind::character
        && message.character == g_recorder.replaceCharacter)
        return { platform::PreTranslation::replaceCharacter, g_recorder.replacement };
    return {};
}

class Backend : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::StartApplication(0, nullptr);
        g_recorder = {};
        platform::FrameHooks hooks;
        hooks.preTranslate = &Record;
        hooks.destroying = [](WindowId) { g_recorder.events.push_back("destroying"); };
        hooks.destroyed = [](WindowId) { g_recorder.events.push_back("destroyed"); };
        platform::SetFrameHooks(hooks);
        m_window = platform::CreateTopLevelWindow({ "", {}, { 100, 100, 475, 445 } });
        ASSERT_NE(m_window, WindowId::none);
    }

    void TearDown() override
    {
        platform::DestroyWindow(m_window);
        platform::SetFrameHooks({});
    }

    WindowId Edit(platform::ControlType type, const char* accessibleName = "")
    {
        platform::ControlCreation creation;
        creation.type = type;
        creation.parent = m_window;
        creation.rect = { 10, 10, 300, 120 };
        creation.commandNumber = 100;
        creation.accessibleName = accessibleName;
        const WindowId edit = platform::CreateControl(creation);
        platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
        return edit;
    }

    // A single-line box as high as the chat window's input box, 48 pixels, hidden.
    WindowId InputBox()
    {
        platform::ControlCreation creation;
        creation.type = platform::ControlType::singleLineEdit;
        creation.parent = m_window;
        creation.rect = { 10, 10, 300, 58 };
        return platform::CreateControl(creation);
    }

    // Posts a key press with its character as the keyboard would, with `modifiers` held.
    static void Press(WindowId target, WPARAM key, std::uint32_t modifiers = 0)
    {
        BYTE state[256] {};
        if (modifiers & platform::kModifierCtrl)
            state[VK_CONTROL] = 0x80;
        if (modifiers & platform::kModifierShift)
            state[VK_SHIFT] = 0x80;
        ::SetKeyboardState(state);
        const HWND hwnd = platform::win32::HwndOf(target);
        ::PostMessageW(hwnd, WM_KEYDOWN, key, 1);
        ::PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
    }

    static void Pump()
    {
        for (int pass = 0; pass < 5; ++pass)
            platform::ProcessPendingMessages();
    }

    WindowId m_window = WindowId::none;
};

TEST_F(Backend, KeysReachThePreTranslationWithTheirCodesAndModifiersBeforeTheControl)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    // The key state is the thread's when a key is handled, so each press is handled in turn.
    Press(edit, 'A', platform::kModifierShift);
    Pump();
    Press(edit, VK_ESCAPE, platform::kModifierCtrl);
    Pump();
    std::vector<std::pair<std::int32_t, std::uint32_t>> keyDowns;
    for (const platform::Message& message : g_recorder.messages) {
        if (message.kind == platform::MessageKind::keyDown) {
            EXPECT_EQ(message.target, edit);
            keyDowns.emplace_back(message.virtualKey, message.modifiers);
        }
    }
    const std::vector<std::pair<std::int32_t, std::uint32_t>> expected {
        { 'A', platform::kModifierShift }, { VK_ESCAPE, platform::kModifierCtrl }
    };
    EXPECT_EQ(keyDowns, expected);
    // The character the press types comes after it, once.
    EXPECT_EQ(platform::GetText(edit), "A");
}

TEST_F(Backend, AConsumedKeyTypesNothingAndAReplacedCharacterIsTypedInstead)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    g_recorder.consumeKey = 'X';
    g_recorder.replaceCharacter = 'b';
    g_recorder.replacement = 0x4F60; // 你
    Press(edit, 'X');
    Press(edit, 'B');
    Press(edit, 'C');
    Pump();
    EXPECT_EQ(platform::GetText(edit),
        "\xc4\xe3"
        "c");
}

TEST_F(Backend, CtrlASelectsTheWholeTextOfEitherEditBox)
{
    for (const auto type :
        { platform::ControlType::singleLineEdit, platform::ControlType::multiLineEdit }) {
        const WindowId edit = Edit(type);
        platform::SetText(edit, "first\r\nsecond");
        platform::EditSetSelection(edit, 2, 2);
        Press(edit, 'A', platform::kModifierCtrl);
        Pump();
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(platform::win32::HwndOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, platform::EditTextLength(edit));
        // No character 1 typed over the selection.
        EXPECT_EQ(platform::GetText(edit), "first\r\nsecond");
    }
}

void PutOnClipboard(const std::wstring& text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

TEST_F(Backend, APasteIntoTheSingleLineBoxKeepsEveryLineAndDropsANul)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    PutOnClipboard(std::wstring(L"one\r\ntwo\nthree\0four", 19));
    ::SendMessageW(platform::win32::HwndOf(edit), WM_PASTE, 0, 0);
    EXPECT_EQ(platform::GetText(edit), "one\r\ntwo\nthreefour");
}

TEST_F(Backend, TheMultiLineBoxShowsEveryLineBreakAsCrLf)
{
    const WindowId edit = Edit(platform::ControlType::multiLineEdit);
    platform::SetText(edit, "a\nb\rc\r\nd");
    platform::EditSetSelection(edit, 100, 100);
    platform::EditReplaceSelection(edit, "\ne");
    EXPECT_EQ(platform::GetText(edit), "a\r\nb\r\nc\r\nd\r\ne");
}

bool Wraps(WindowId edit)
{
    return platform::win32::WrapsAtWords(edit);
}

// As on Linux, a long unbroken run makes the box wrap anywhere until its whole text is set anew,
// keeping everything else about it.
TEST_F(Backend, ALongUnbrokenRunStopsTheWrappingAtWordsUntilTheWholeTextIsSetAnew)
{
    const WindowId edit = Edit(platform::ControlType::multiLineEdit);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    platform::SetText(edit, "first line\r\n");
    EXPECT_TRUE(Wraps(edit));
    const std::string run(1500, 'y');
    platform::EditSetSelection(edit, 100, 100);
    platform::EditReplaceSelection(edit, run);
    EXPECT_TRUE(Wraps(edit)) << "1,500 characters are no long run";
    // The run goes on from the caret into what is inserted next.
    platform::EditReplaceSelection(edit, run);
    EXPECT_FALSE(Wraps(edit));
    EXPECT_TRUE(platform::IsWindow(edit));
    EXPECT_EQ(platform::GetFocus(), edit);
    EXPECT_EQ(platform::GetText(edit), "first line\r\n" + run + run);
    platform::EditReplaceSelection(edit, "\r\nafter");
    EXPECT_EQ(platform::GetText(edit), "first line\r\n" + run + run + "\r\nafter");
    platform::SetText(edit, "");
    EXPECT_TRUE(Wraps(edit));
}

// Where every line of a multi-line box starts, as the box reports it.
std::vector<LRESULT> LineStarts(WindowId edit)
{
    const HWND hwnd = platform::win32::HwndOf(edit);
    std::vector<LRESULT> starts;
    const LRESULT count = ::SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < count; ++line)
        starts.push_back(::SendMessageW(hwnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return starts;
}

void Append(WindowId edit, const std::string& text)
{
    const std::size_t end = platform::EditTextLength(edit);
    platform::EditSetSelection(edit, end, end);
    platform::EditReplaceSelection(edit, text);
}

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int time = 0; time < times; ++time)
        text += piece;
    return text;
}

// The box lays out again only what a change touches: the lines it ends up with are the ones the
// whole text set at once gets, whichever pieces the text came in.
TEST_F(Backend, TheMultiLineBoxWrapsTextAddedInPiecesAsTheWholeTextSetAtOnce)
{
    const std::string chinese = "\xd6\xd0\xce\xc4\xd7\xd6\xb7\xfb"; // 中文字符
    struct Row
    {
        const char* name;
        std::vector<std::string> pieces;
    };
    const Row rows[] = {
        { "a paragraph of words in many appends",
            { "first words ", Repeated("word ", 100), Repeated("another ", 60), "end\r\n" } },
        { "words and Chinese characters, entries of the history",
            { Repeated("header line\r\n\r\n" + Repeated(chinese, 40) + " some words\r\n", 5),
                Repeated(chinese + "and words ", 30) } },
        { "a paragraph continued in appends shorter than a line",
            std::vector<std::string>(150, "ab cde ") },
        { "a long run, which makes the box wrap anywhere",
            { "start ", std::string(1500, 'y'), std::string(1500, 'z'), Repeated(" w", 300) } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindowId pieces = Edit(platform::ControlType::multiLineEdit);
        std::string whole;
        for (const std::string& piece : row.pieces) {
            Append(pieces, piece);
            whole += piece;
        }
        const WindowId atOnce = Edit(platform::ControlType::multiLineEdit);
        platform::SetText(atOnce, whole);
        EXPECT_EQ(platform::GetText(pieces), whole);
        EXPECT_GT(LineStarts(atOnce).size(), 3u) << "the text wraps";
        EXPECT_EQ(LineStarts(pieces), LineStarts(atOnce));
        EXPECT_EQ(Wraps(pieces), Wraps(atOnce));

        // A change in the middle of a paragraph, and one that takes a line break away.
        platform::EditSetSelection(pieces, 3, 3);
        platform::EditReplaceSelection(pieces, "inserted words ");
        whole.insert(3, "inserted words ");
        if (const std::size_t lineBreak = whole.find("\r\n"); lineBreak != std::string::npos) {
            platform::EditSetSelection(pieces, lineBreak, lineBreak + 2);
            platform::EditReplaceSelection(pieces, "");
            whole.erase(lineBreak, 2);
        }
        platform::SetText(atOnce, whole);
        EXPECT_EQ(platform::GetText(pieces), whole);
        EXPECT_EQ(Wraps(pieces), Wraps(atOnce));
        EXPECT_EQ(LineStarts(pieces), LineStarts(atOnce));
        platform::DestroyWindow(pieces);
        platform::DestroyWindow(atOnce);
    }
}

// Lines break after a space while the box wraps at words, and never inside a word; a run without
// a space breaks anywhere.
TEST_F(Backend, TheMultiLineBoxBreaksLinesAfterSpacesAndARunWithoutOneAnywhere)
{
    const WindowId edit = Edit(platform::ControlType::multiLineEdit);
    const std::string words = Repeated("alpha beta gamma ", 40);
    platform::SetText(edit, words);
    const std::vector<LRESULT> starts = LineStarts(edit);
    ASSERT_GT(starts.size(), 3u);
    for (std::size_t line = 1; line < starts.size(); ++line)
        EXPECT_EQ(words[static_cast<std::size_t>(starts[line]) - 1], ' ') << "line " << line;

    platform::SetText(edit, "a " + std::string(1000, 'y'));
    EXPECT_TRUE(Wraps(edit));
    const std::vector<LRESULT> runStarts = LineStarts(edit);
    ASSERT_GT(runStarts.size(), 3u);
    EXPECT_EQ(runStarts[1], 2) << "the run starts a line of its own";
    EXPECT_GT(runStarts[2] - runStarts[1], 10) << "and fills each line";
    platform::DestroyWindow(edit);
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = units;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void TypeCharacters(WindowId edit, const std::wstring& characters)
{
    for (const wchar_t character : characters)
        ::PostMessageW(platform::win32::HwndOf(edit), WM_CHAR, character, 1);
}

std::size_t g_changes = 0;

DWORD SelectionEnd(WindowId edit)
{
    DWORD end = 0;
    ::SendMessageW(platform::win32::HwndOf(edit), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return end;
}

// What reaches the single-line box from the keyboard: characters, a character beyond U+FFFF as
// its two halves, never a line break or a tab (the window's own keys), the whole clipboard text
// by Ctrl+V as by the menu's paste; its container hears of every change, a whole new text too.
TEST_F(Backend, TheSingleLineBoxTypesPastesAndTellsOfEveryChange)
{
    platform::FrameHooks hooks;
    hooks.preTranslate = &Record;
    hooks.notify = [](WindowId, std::int32_t, platform::Notification notification, WindowId) {
        if (notification == platform::Notification::changed)
            ++g_changes;
    };
    platform::SetFrameHooks(hooks);
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    Pump();
    g_changes = 0;

    TypeCharacters(edit, L"a\r\tb\n");
    Pump();
    EXPECT_EQ(platform::GetText(edit), "ab");
    EXPECT_EQ(g_changes, 2u);

    TypeCharacters(edit, L"\xD83D\xDE00");
    Pump();
    EXPECT_EQ(platform::EditTextLength(edit), 4u);
    Press(edit, VK_LEFT);
    Pump();
    EXPECT_EQ(SelectionEnd(edit), 2u) << "the caret steps over the pair whole";

    PutOnClipboard(std::wstring(L"x\r\ny\0z", 6));
    Press(edit, 'V', platform::kModifierCtrl);
    Pump();
    EXPECT_EQ(platform::EditTextLength(edit), 9u);
    EXPECT_EQ(platform::GetText(edit).substr(0, 7), "abx\r\nyz");
    Press(edit, 'Z', platform::kModifierCtrl);
    Pump();
    EXPECT_EQ(platform::EditTextLength(edit), 4u);

    g_changes = 0;
    platform::SetText(edit, "");
    EXPECT_EQ(g_changes, 1u);
    platform::DestroyWindow(edit);
}

// A line wider than the box scrolls sideways so that the caret stays in sight at either end and
// wherever a click puts it.
TEST_F(Backend, TheSingleLineBoxScrollsSidewaysToKeepTheCaretInSight)
{
    const WindowId edit = InputBox();
    platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    const HWND hwnd = platform::win32::HwndOf(edit);
    platform::SetText(edit, std::string(5000, 'W'));
    Pump();
    RECT client {};
    ::GetClientRect(hwnd, &client);
    const auto caretX = [] {
        POINT caret {};
        ::GetCaretPos(&caret);
        return caret.x;
    };
    struct Step
    {
        const char* name;
        WPARAM key;
        std::uint32_t modifiers;
        DWORD caret;
    };
    const Step steps[] = {
        { "End", VK_END, 0, 5000 },
        { "Left near the end", VK_LEFT, 0, 4999 },
        { "Home", VK_HOME, 0, 0 },
        { "Ctrl+End", VK_END, platform::kModifierCtrl, 5000 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Press(edit, step.key, step.modifiers);
        Pump();
        EXPECT_EQ(SelectionEnd(edit), step.caret);
        EXPECT_GE(caretX(), 0);
        EXPECT_LT(caretX(), client.right);
    }
    // Typed at the end of the long line, the character goes there and the caret stays in sight.
    TypeCharacters(edit, L"!");
    Pump();
    EXPECT_EQ(platform::EditTextLength(edit), 5001u);
    EXPECT_LT(caretX(), client.right);
    // A click in the middle of the box, scrolled to the end, lands near the end, not the start.
    const int middle = client.right / 2;
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, client.bottom / 2));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(middle, client.bottom / 2));
    EXPECT_GT(SelectionEnd(edit), 4000u);
    EXPECT_LT(SelectionEnd(edit), 5001u);
    // A shorter text starts from the left again.
    platform::SetText(edit, "short");
    EXPECT_LT(caretX(), client.right / 2);
    platform::DestroyWindow(edit);
}

// What a user of an edit box does with the keyboard in the multi-line box: move and select, copy
// (line breaks as CR LF), type, take back with Backspace, undo.
TEST_F(Backend, TheMultiLineBoxSelectsCopiesTypesAndUndoesFromTheKeyboard)
{
    const WindowId edit = Edit(platform::ControlType::multiLineEdit);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    platform::SetText(edit, "first line\nsecond line\nthird");
    Pump();
    struct Step
    {
        const char* name;
        WPARAM key;
        std::uint32_t modifiers;
        DWORD start;
        DWORD end;
    };
    // Where the step leaves the selection depends on the font.
    constexpr DWORD kAnywhere = 0xFFFFFFFF;
    // Positions: "first line" 0 to 10, CR LF, "second line" 12 to 23, CR LF, "third" 25 to 30.
    const Step steps[] = {
        { "Ctrl+End", VK_END, platform::kModifierCtrl, 30, 30 },
        { "Shift+Up, then Shift+Home", VK_UP, platform::kModifierShift, kAnywhere, kAnywhere },
        { "Shift+Home", VK_HOME, platform::kModifierShift, 12, 30 },
        { "Left ends the selection at its start", VK_LEFT, 0, 12, 12 },
        { "Left over a line break", VK_LEFT, 0, 10, 10 },
        { "Ctrl+Shift+Right over a line break", VK_RIGHT,
            platform::kModifierCtrl | platform::kModifierShift, 10, 12 },
        { "Ctrl+Shift+Right over a word and its space", VK_RIGHT,
            platform::kModifierCtrl | platform::kModifierShift, 10, 19 },
        { "Ctrl+Home", VK_HOME, platform::kModifierCtrl, 0, 0 },
        { "Shift+Down", VK_DOWN, platform::kModifierShift, 0, 12 },
        { "Shift+End", VK_END, platform::kModifierShift, 0, 23 },
    };
    const HWND hwnd = platform::win32::HwndOf(edit);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Press(edit, step.key, step.modifiers);
        Pump();
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(
            hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (step.start == kAnywhere)
            continue;
        EXPECT_EQ(start, step.start);
        EXPECT_EQ(end, step.end);
    }
    Press(edit, 'C', platform::kModifierCtrl);
    Pump();
    EXPECT_EQ(ClipboardText(), L"first line\r\nsecond line");

    // Typed over the selection, Enter as a line break; Backspace takes a line break whole.
    TypeCharacters(edit, L"new\r");
    Pump();
    EXPECT_EQ(platform::GetText(edit), "new\r\n\r\nthird");
    TypeCharacters(edit, L"\b");
    Pump();
    EXPECT_EQ(platform::GetText(edit), "new\r\nthird");
    Press(edit, 'Z', platform::kModifierCtrl);
    Pump();
    EXPECT_EQ(platform::GetText(edit), "new\r\n\r\nthird");
    platform::DestroyWindow(edit);
}

// Appends keep the last line in sight; the wheel and the scroll bar move the lines; a double
// click selects the word under the pointer.
TEST_F(Backend, TheMultiLineBoxScrollsByWheelAndScrollBarAndSelectsAWordOnADoubleClick)
{
    platform::ControlCreation creation;
    creation.type = platform::ControlType::multiLineEdit;
    creation.parent = m_window;
    creation.rect = { 10, 10, 300, 120 };
    creation.verticalScrollBar = true;
    const WindowId edit = platform::CreateControl(creation);
    platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    const HWND hwnd = platform::win32::HwndOf(edit);
    platform::SetText(edit, "first words\r\n");
    for (int entry = 0; entry < 40; ++entry) {
        Append(edit, "entry " + std::to_string(entry) + "\r\n");
        platform::EditScrollCaret(edit);
    }
    Pump();
    const auto firstVisible = [&] { return ::SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0); };
    const LRESULT bottom = firstVisible();
    EXPECT_GT(bottom, 20) << "the end of the text is in sight";
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hwnd, SB_VERT, &info));
    EXPECT_EQ(info.nPos, bottom);
    EXPECT_EQ(info.nMax, ::SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0) - 1);

    UINT linesPerNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(firstVisible(), bottom - static_cast<LRESULT>(linesPerNotch));
    ::SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(firstVisible(), 0);
    ::SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(firstVisible(), 1);
    ::SendMessageW(hwnd, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(firstVisible(), bottom);

    ::SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 2));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 2));
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(
        hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u) << "the word \"first\"";
    platform::DestroyWindow(edit);
}

TEST_F(Backend, WhileAQuitIsRequestedNothingIsHandledAndTheRequestStays)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    platform::PostQuitRequest(3);
    Press(edit, 'Q');
    Pump();
    platform::WaitForMessages(10);
    EXPECT_TRUE(g_recorder.messages.empty());
    EXPECT_TRUE(platform::IsQuitRequested());
    EXPECT_EQ(platform::TakeQuitRequest(), 3);
    Pump();
    EXPECT_EQ(platform::GetText(edit), "q");
}

// Typed keys are hardware input, queued apart from posted messages: only they are kept back.
void Type(WORD key)
{
    INPUT inputs[2] {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

TEST_F(Backend, HeldInputStaysQueuedInOrderWhileOtherMessagesAreHandled)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    Pump();
    ASSERT_EQ(platform::GetFocus(), edit);
    platform::FrameHooks hooks;
    hooks.preTranslate = &Record;
    hooks.closeRequested = [](WindowId) { g_recorder.events.push_back("close"); };
    platform::SetFrameHooks(hooks);
    Type('K');
    Type('L');
    ::PostMessageW(platform::win32::HwndOf(m_window), WM_CLOSE, 0, 0);
    const DWORD start = ::GetTickCount();
    while (g_recorder.events.empty() && ::GetTickCount() - start < 2000)
        platform::WaitForMessages(50, platform::UserInput::keepWaiting);
    EXPECT_EQ(g_recorder.events, std::vector<std::string> { "close" });
    EXPECT_TRUE(g_recorder.messages.empty());
    EXPECT_EQ(platform::GetText(edit), "");
    Pump();
    EXPECT_EQ(platform::GetText(edit), "kl");
}

// Whether a timer of the thread comes due within `milliseconds`: what a timer left running by a
// wait would do, waking the idle program again and again.
bool ATimerComesDueWithin(DWORD milliseconds)
{
    return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_TIMER, 0) != WAIT_TIMEOUT;
}

// Waits as the delay does: again and again until a deadline, whatever wakes each wait.
void WaitUntil(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    for (DWORD elapsed = 0; elapsed <= milliseconds; elapsed = ::GetTickCount() - start)
        platform::WaitForMessages(milliseconds - elapsed + 1);
}

TEST_F(Backend, WaitsWithATimeoutHandleWhatArrivesLastTheirTimeAndLeaveNoTimerRunning)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    Pump();
    // A key that arrives in the middle of the waits, from somebody else's timer.
    static WindowId s_target;
    s_target = edit;
    const UINT_PTR arrival = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        Press(s_target, 'W');
    });
    ASSERT_NE(arrival, 0u);
    const DWORD start = ::GetTickCount();
    WaitUntil(80);
    EXPECT_GE(::GetTickCount() - start, 80u);
    Pump();
    EXPECT_EQ(platform::GetText(edit), "w");
    // The main loop's wait, woken by a message, stops the waits' timer if it is still running.
    ::PostMessageW(platform::win32::HwndOf(edit), WM_CHAR, 'x', 1);
    platform::WaitForMessages(std::numeric_limits<std::uint32_t>::max());
    EXPECT_FALSE(ATimerComesDueWithin(150));

    // A wait that nothing wakes lasts its time, and its timer goes with it.
    for (const std::uint32_t milliseconds : { 3u, 30u }) {
        SCOPED_TRACE(milliseconds);
        const DWORD before = ::GetTickCount();
        platform::WaitForMessages(milliseconds);
        EXPECT_GE(::GetTickCount() - before, milliseconds);
        EXPECT_FALSE(ATimerComesDueWithin(150));
    }
    EXPECT_EQ(platform::GetText(edit), "wx");
}

TEST_F(Backend, TheOuterSizeIsTheOneAskedForAndMovesAreExact)
{
    RECT rect;
    ::GetWindowRect(platform::win32::HwndOf(m_window), &rect);
    EXPECT_EQ(rect.right - rect.left, 375);
    EXPECT_EQ(rect.bottom - rect.top, 345);
    for (int step = 0; step < 28; ++step) {
        platform::Rect place = platform::GetWindowRect(m_window);
        place.left += 4;
        place.right += 4;
        platform::MoveWindow(m_window, place);
    }
    EXPECT_EQ(platform::GetWindowRect(m_window), (platform::Rect { 212, 100, 587, 445 }));
}

TEST_F(Backend, FocusGivenToAControlOfAHiddenWindowIsLeftToTheFrameAndTheWindowTakesItWhenShown)
{
    // Which control has the focus when the window is activated is the frame's to say in its
    // activated hook; with no hook, nothing of the earlier call is remembered, and the window
    // itself takes the focus so that the keyboard still reaches it.
    const WindowId first = Edit(platform::ControlType::singleLineEdit);
    const WindowId second = Edit(platform::ControlType::multiLineEdit);
    platform::SetFocus(second);
    EXPECT_EQ(platform::GetWindowFocus(m_window), WindowId::none);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    Pump();
    EXPECT_EQ(platform::GetFocus(), m_window);
    platform::SetFocus(first);
    EXPECT_EQ(platform::GetFocus(), first);
    EXPECT_EQ(platform::GetWindowFocus(m_window), first);
}

TEST_F(Backend, ADestroyedWindowIsGoneAtOnceAndTheFrameIsTold)
{
    const WindowId edit = Edit(platform::ControlType::singleLineEdit);
    platform::DestroyWindow(m_window);
    EXPECT_FALSE(platform::IsWindow(m_window));
    EXPECT_FALSE(platform::IsWindow(edit));
    EXPECT_EQ(g_recorder.events, (std::vector<std::string> { "destroying", "destroyed" }));
}

LONG HeightOfW(HWND hwnd)
{
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ previous
        = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"W", 1, &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(hwnd, dc);
    return size.cy;
}

// The client area in the coordinates of the box's window.
RECT ClientInWindow(HWND hwnd)
{
    RECT window;
    ::GetWindowRect(hwnd, &window);
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    ::OffsetRect(&client, -window.left, -window.top);
    return client;
}

// The input box's height, 48 pixels, with the system's message font and with a font twice as
// high, which the box must follow when it gets it.
TEST_F(Backend, TheSingleLineBoxShowsItsOneLineInTheVerticalMiddle)
{
    const WindowId edit = InputBox();
    const HWND hwnd = platform::win32::HwndOf(edit);
    LOGFONTW large {};
    large.lfHeight = -24;
    const HFONT largeFont = ::CreateFontIndirectW(&large);
    const HFONT fonts[]
        = { reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), largeFont };
    const int edge = ::GetSystemMetrics(SM_CYEDGE);
    for (const HFONT font : fonts) {
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const LONG lineHeight = HeightOfW(hwnd);
        SCOPED_TRACE(lineHeight);
        const RECT client = ClientInWindow(hwnd);
        EXPECT_EQ(client.bottom - client.top, lineHeight);
        EXPECT_EQ(client.top, edge + (48 - 2 * edge - lineHeight) / 2);
        EXPECT_EQ(client.left, edge);
        EXPECT_EQ(client.right, 300 - 10 - edge);
    }
    platform::DestroyWindow(edit);
    ::DeleteObject(largeFont);
}

// A multi-line box, and a single-line box too low for a line, keep the whole inside of the edge.
TEST_F(Backend, OtherBoxesKeepTheirWholeInside)
{
    const int edge = ::GetSystemMetrics(SM_CYEDGE);
    struct Row
    {
        const char* name;
        platform::ControlType type;
        platform::Rect rect;
    };
    const Row rows[] = {
        { "multi-line box", platform::ControlType::multiLineEdit, { 10, 10, 300, 120 } },
        { "single-line box lower than a line", platform::ControlType::singleLineEdit,
            { 10, 10, 300, 16 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ControlCreation creation;
        creation.type = row.type;
        creation.parent = m_window;
        creation.rect = row.rect;
        const WindowId edit = platform::CreateControl(creation);
        const RECT client = ClientInWindow(platform::win32::HwndOf(edit));
        EXPECT_EQ(client.top, edge);
        EXPECT_EQ(client.bottom, row.rect.Height() - edge);
        platform::DestroyWindow(edit);
    }
}

void Click(POINT screen)
{
    ::SetCursorPos(screen.x, screen.y);
    INPUT inputs[2] {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

DWORD Caret(HWND hwnd)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(
        hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end ? start : 0xFFFFFFFF;
}

TEST_F(Backend, AClickAboveOrBelowTheLineIsAClickOnTheBorderAndLeavesTheCaret)
{
    const WindowId edit = InputBox();
    platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetText(edit, "abcdef");
    Pump();
    const HWND hwnd = platform::win32::HwndOf(edit);
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    RECT window;
    ::GetWindowRect(hwnd, &window);
    const LONG x = client.right - 20;
    const POINT inLine { x, (client.top + client.bottom) / 2 };
    // Just inside the edge, where the system's box would have its line.
    const int edge = ::GetSystemMetrics(SM_CYEDGE);
    const POINT points[] = { { x, window.top + edge + 2 }, { x, window.bottom - edge - 3 } };

    // A click in the line, well after the text, puts the caret at its end: the clicks arrive.
    platform::EditSetSelection(edit, 0, 0);
    Click(inLine);
    Pump();
    EXPECT_EQ(Caret(hwnd), 6u);
    for (const POINT point : points) {
        SCOPED_TRACE(point.y - window.top);
        EXPECT_EQ(::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)), HTBORDER);
        platform::EditSetSelection(edit, 2, 2);
        Click(point);
        Pump();
        EXPECT_EQ(Caret(hwnd), 2u);
    }
}

// What a screen reader reads from a control's accessible object: the name, the role and the value.
struct Spoken
{
    std::wstring name;
    long role = 0;
    std::wstring value;
};

Spoken SpokenOf(WindowId control)
{
    Spoken spoken;
    IAccessible* accessible = nullptr;
    // The identifier as the compiler knows it: mingw-w64's import library gets IID_IAccessible
    // wrong (accessibility.cpp says how).
    EXPECT_EQ(::AccessibleObjectFromWindow(platform::win32::HwndOf(control),
                  static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                  reinterpret_cast<void**>(&accessible)),
        S_OK);
    if (!accessible)
        return spoken;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (accessible->get_accName(self, &text) == S_OK && text)
        spoken.name = text;
    ::SysFreeString(text);
    text = nullptr;
    if (accessible->get_accValue(self, &text) == S_OK && text)
        spoken.value = text;
    ::SysFreeString(text);
    VARIANT role;
    ::VariantInit(&role);
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        spoken.role = role.lVal;
    accessible->Release();
    return spoken;
}

// The name comes from the program, through the control's answer to WM_GETOBJECT; the role and
// the value stay the system's.
TEST_F(Backend, AnEditBoxWithAnAccessibleNameTellsScreenReadersThatName)
{
    struct Row
    {
        const char* name;
        platform::ControlType type;
        const char* accessibleName;
        const wchar_t* expectedName;
    };
    const Row rows[] = {
        { "input box", platform::ControlType::singleLineEdit, "\xca\xe4\xc8\xeb\xd0\xc5\xcf\xa2",
            L"\x8f93\x5165\x4fe1\x606f" }, // 输入信息
        { "history box", platform::ControlType::multiLineEdit, "\xc1\xc4\xcc\xec\xbc\xc7\xc2\xbc",
            L"\x804a\x5929\x8bb0\x5f55" }, // 聊天记录
        { "box without a name of its own", platform::ControlType::singleLineEdit, "", L"" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WindowId edit = Edit(row.type, row.accessibleName);
        platform::SetText(edit, "typed");
        const Spoken spoken = SpokenOf(edit);
        EXPECT_EQ(spoken.name, row.expectedName);
        EXPECT_EQ(spoken.role, ROLE_SYSTEM_TEXT);
        EXPECT_EQ(spoken.value, L"typed");
        platform::DestroyWindow(edit);
    }
}

// What a screen reader's WinEvent hook hears from the program's own process.
struct HeardEvent
{
    DWORD event;
    HWND hwnd;
    LONG object;
    std::wstring windowClass;
};
std::vector<HeardEvent> g_heard;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (child != CHILDID_SELF)
        return;
    wchar_t windowClass[32] = L"";
    ::GetClassNameW(hwnd, windowClass, 32);
    g_heard.push_back({ event, hwnd, object, windowClass });
}

std::size_t CountHeard(DWORD event, HWND hwnd, LONG object)
{
    std::size_t count = 0;
    for (const HeardEvent& heard : g_heard)
        count += heard.event == event && heard.hwnd == hwnd && heard.object == object;
    return count;
}

TEST_F(Backend, ScreenReadersHearTextAddedToABoxWithoutTheFocusAndEveryNewTitle)
{
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE,
        nullptr, &Hear, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const WindowId history = Edit(platform::ControlType::multiLineEdit);
    const WindowId input = InputBox();
    platform::ShowWindow(input, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    const HWND historyHwnd = platform::win32::HwndOf(history);
    const HWND windowHwnd = platform::win32::HwndOf(m_window);

    // Added while the user is in the box, the text is the user's business: only what the box
    // itself reports. Added while the focus is elsewhere, it is told besides.
    struct Case
    {
        const char* name;
        WindowId focus;
    };
    std::size_t heardWithFocus = 0;
    for (const Case& row : { Case { "the box has the focus", history },
             Case { "the input box has the focus", input } }) {
        SCOPED_TRACE(row.name);
        platform::SetFocus(row.focus);
        Pump();
        g_heard.clear();
        const std::size_t end = platform::EditTextLength(history);
        platform::EditSetSelection(history, end, end);
        platform::EditReplaceSelection(history, "entry\r\n");
        Pump();
        const std::size_t heard = CountHeard(EVENT_OBJECT_VALUECHANGE, historyHwnd, OBJID_CLIENT);
        if (row.focus == history)
            heardWithFocus = heard;
        else
            EXPECT_GT(heard, heardWithFocus);
    }

    g_heard.clear();
    platform::SetText(m_window, "\xb7\xa2\xcb\xcd\xb3\xc9\xb9\xa6\xa3\xa1"); // 发送成功！
    Pump();
    EXPECT_GE(CountHeard(EVENT_OBJECT_NAMECHANGE, windowHwnd, OBJID_WINDOW), 1u);
    ::UnhookWinEvent(hook);
}

void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    if (const HWND box = ::GetActiveWindow())
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Backend, ScreenReadersHearAMessageBoxOpen)
{
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGSTART,
        nullptr, &Hear, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    Pump();
    g_heard.clear();
    ::SetTimer(nullptr, 0, 500, &CloseTheBox);
    platform::MessageBoxRequest request;
    request.owner = m_window;
    request.text = "text";
    request.style = MB_TASKMODAL;
    EXPECT_EQ(platform::ShowMessageBox(request), platform::MessageBoxAnswer::ok);
    Pump();
    ::UnhookWinEvent(hook);
    // Once, for the box: the system's dialog class.
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].windowClass, L"#32770");
    EXPECT_EQ(g_heard[0].object, OBJID_WINDOW);
}

} // namespace
