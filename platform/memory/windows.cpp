// Windows, controls, edit boxes and focus as records in memory.
#include "platform/controls.h"
#include "platform/detail/destruction.h"
#include "platform/detail/frame_hooks.h"
#include "platform/detail/native_text.h"
#include "platform/detail/wrap_rule.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/gbk.h"
#include "platform/memory/detail/state.h"
#include "platform/memory/memory_backend.h"
#include "platform/testing.h"
#include "platform/window.h"

#include <algorithm>

namespace platform {

namespace memory::detail {

namespace {

using platform::detail::HandleRegistry;
using platform::detail::HandleRole;
using platform::detail::Hooks;

// One shared store for every window and control: records are kept by serial, nextSerial hands out
// serials from 1 upwards, the two creation counters drive TakeCreationFailure, and focus and
// active hold the focused and active handles, or none.
struct State
{
    HandleRegistry<std::uint64_t, Record> registry;
    std::uint64_t nextSerial = 1;
    int succeedingCreations = 0;
    int failingCreations = 0;
    WindowId focus = WindowId::none;
    WindowId active = WindowId::none;
};

// The function-local static is built on first use, and ResetWindows replaces its contents
// wholesale.
State& TheState()
{
    static State state;
    return state;
}

// True only for controls of the multi-line edit type; a top-level record never counts, whatever
// its type field holds.
bool IsMultiLine(const Record& record)
{
    return record.role == HandleRole::control && record.type == ControlType::multiLineEdit;
}

bool IsEdit(const Record& record)
{
    return record.role == HandleRole::control
        && (record.type == ControlType::singleLineEdit
            || record.type == ControlType::multiLineEdit);
}

// The serial is assigned before the record is stored. The handle only exists after registry.Add,
// so it is written back into self afterwards; this lets code that holds only a Record, such as
// Activate, learn its own handle.
WindowId Add(Record record)
{
    State& state = TheState();
    record.serial = state.nextSerial++;
    // The serial is read before the move, because record must not be used once it has been moved
    // into the registry.
    const std::uint64_t serial = record.serial;
    const WindowId handle = state.registry.Add(serial, std::move(record));
    state.registry.Find(handle)->self = handle;
    return handle;
}

// Walks up the parent chain to the first top-level record. A top-level handle yields its own
// record. The result is null when the chain reaches a handle with no record, such as none or a
// destroyed parent.
Record* TopLevelOf(WindowId handle)
{
    Record* record = RecordOf(handle);
    while (record && record->role != HandleRole::topLevel)
        record = RecordOf(record->parent);
    return record;
}

// The text a window or control shows, in UTF-16 with the control's own line breaks.
std::u16string StoredText(const Record& record, std::string_view gbk)
{
    const std::u16string text = GbkToUtf16(gbk);
    return IsMultiLine(record) ? platform::detail::WithLineBreaks(text, u"\n") : text;
}

// The new focus is stored before any hook runs, so a hook that calls GetFocus already sees it. The
// top-level remembers the focused descendant, but not itself. focusLost fires only if the previous
// holder still has a record. Moving to none fires no focusGained hook.
void MoveFocus(WindowId handle)
{
    State& state = TheState();
    if (state.focus == handle)
        return;
    const WindowId previous = state.focus;
    state.focus = handle;
    if (Record* topLevel = TopLevelOf(handle); topLevel && topLevel->self != handle)
        topLevel->focus = handle;
    if (previous != WindowId::none && RecordOf(previous) && Hooks().focusLost)
        Hooks().focusLost(previous);
    if (handle != WindowId::none && Hooks().focusGained)
        Hooks().focusGained(handle);
}

// As with focus, the state changes before the hooks run: deactivated fires for the previous window
// while it still exists, then activated fires for this one.
void Activate(Record& window)
{
    State& state = TheState();
    if (state.active == window.self)
        return;
    const WindowId previous = state.active;
    state.active = window.self;
    if (previous != WindowId::none && RecordOf(previous) && Hooks().deactivated)
        Hooks().deactivated(previous);
    if (Hooks().activated)
        Hooks().activated(window.self);
}

// Forgets a handle depth first, so every descendant is gone before its parent. The parent's
// children list is updated, and the registry entry is removed last, so the record stays valid
// throughout.
void Forget(WindowId handle)
{
    Record* record = RecordOf(handle);
    if (!record)
        return;
    // The list is copied because each child's Forget erases that child from this very vector,
    // which would break the iteration.
    const std::vector<WindowId> children = record->children;
    for (const WindowId child : children)
        Forget(child);
    State& state = TheState();
    // Focus is cleared while the record still exists, so MoveFocus still fires focusLost for it;
    // losing activation fires no hook.
    if (state.focus == handle)
        MoveFocus(WindowId::none);
    if (state.active == handle)
        state.active = WindowId::none;
    if (Record* parent = RecordOf(record->parent))
        std::erase(parent->children, handle);
    state.registry.Forget(record->serial);
}

} // namespace

Record* RecordOf(WindowId handle)
{
    return TheState().registry.Find(handle);
}

// Plans failures for the next creations. For example, after FailNextCreations(2, 1) the first
// creation succeeds (succeeding goes from 1 to 0), the next two fail, and all later ones succeed.
// While failingCreations is 0, the succeeding count is left alone.
bool TakeCreationFailure()
{
    State& state = TheState();
    if (state.failingCreations == 0)
        return false;
    if (state.succeedingCreations > 0) {
        --state.succeedingCreations;
        return false;
    }
    --state.failingCreations;
    return true;
}

// Assigning a fresh State drops every record, restarts serials at 1, clears focus, activation and
// the failure plan, and fires no hooks.
void ResetWindows()
{
    State& state = TheState();
    state = State {};
}

} // namespace memory::detail

namespace detail {

// Record converts to const HandleFacts*, so this returns the record's facts, or null for an
// unknown handle.
const HandleFacts* FactsOf(WindowId handle)
{
    return memory::detail::RecordOf(handle);
}

} // namespace detail

using memory::detail::Record;
using memory::detail::RecordOf;

namespace memory {

// Overwrites both counters rather than adding to a plan already in place.
void FailNextCreations(int count, int succeeding)
{
    detail::TheState().failingCreations = count;
    detail::TheState().succeedingCreations = succeeding;
}

bool WrapsAtWords(WindowId edit)
{
    const Record* record = RecordOf(edit);
    return record && record->wrapsAtWords;
}

bool HasVerticalScrollBar(WindowId edit)
{
    const Record* record = RecordOf(edit);
    return record && record->verticalScrollBar;
}

// Unknown handles give (0, 0). The pair is returned as stored, so the first value may exceed the
// second.
std::pair<std::size_t, std::size_t> Selection(WindowId edit)
{
    const Record* record = RecordOf(edit);
    return record ? std::pair { record->selectionStart, record->selectionEnd }
                  : std::pair<std::size_t, std::size_t> {};
}

std::vector<WindowId> Children(WindowId container)
{
    const Record* record = RecordOf(container);
    return record ? record->children : std::vector<WindowId> {};
}

WindowId ActiveWindow()
{
    return detail::TheState().active;
}

} // namespace memory

// The title is converted directly rather than through SetText, so no line-break conversion happens
// and no change notification fires.
WindowId CreateTopLevelWindow(const TopLevelWindowCreation& creation)
{
    if (memory::detail::TakeCreationFailure())
        return WindowId::none;
    Record record;
    record.role = platform::detail::HandleRole::topLevel;
    record.style = creation.style;
    record.rect = creation.outer;
    record.text = GbkToUtf16(creation.title);
    return memory::detail::Add(std::move(record));
}

// A missing parent is checked first, so it returns none without using up a planned failure. Long
// lines wrap only in multi-line edits that have no horizontal scroll bar. SetText runs after Add
// so that it sees a real handle and the control type, and its change notification reaches the
// parent.
WindowId CreateControl(const ControlCreation& creation)
{
    Record* parent = RecordOf(creation.parent);
    if (!parent || memory::detail::TakeCreationFailure())
        return WindowId::none;
    Record record;
    record.role = platform::detail::HandleRole::control;
    record.type = creation.type;
    record.commandNumber = creation.commandNumber;
    record.parent = creation.parent;
    record.rect = creation.rect;
    record.enabled = !creation.disabled;
    record.readOnly = creation.readOnly;
    record.verticalScrollBar = creation.verticalScrollBar;
    record.wrapsLongLines
        = creation.type == ControlType::multiLineEdit && !creation.horizontalScrollBar;
    const WindowId handle = memory::detail::Add(std::move(record));
    SetText(handle, creation.text);
    // Added last, it lies below its siblings.
    RecordOf(creation.parent)->children.push_back(handle);
    return handle;
}

// Does nothing for unknown handles or an unchanged parent. Otherwise the control is unlinked from
// its old parent and appended to the new parent's list, where it lies below its new siblings.
void SetParent(WindowId control, WindowId newParent)
{
    Record* record = RecordOf(control);
    Record* parent = RecordOf(newParent);
    if (!record || !parent || record->parent == newParent)
        return;
    if (Record* old = RecordOf(record->parent))
        std::erase(old->children, control);
    record->parent = newParent;
    parent->children.push_back(control);
}

void SetWindowStyle(WindowId window, const WindowStyle& style)
{
    if (Record* record = RecordOf(window))
        record->style = style;
}

WindowStyle GetWindowStyle(WindowId window)
{
    const Record* record = RecordOf(window);
    return record ? record->style : WindowStyle {};
}

// Every call reports the same fixed 1024 by 768 screen.
Size ScreenSize()
{
    return { 1024, 768 };
}

// Any record's shown and minimized flags change, but only top-level windows gain or lose
// activation. Show and maximized clear minimized first, so RestoreOrActivate then activates.
// Hiding deactivates only the window that is currently active.
void ShowWindow(WindowId handle, ShowMode mode)
{
    Record* record = RecordOf(handle);
    if (!record)
        return;
    record->shown = mode != ShowMode::hide;
    record->minimized = mode == ShowMode::minimized;
    if (record->role != platform::detail::HandleRole::topLevel)
        return;
    if (mode == ShowMode::show || mode == ShowMode::maximized)
        RestoreOrActivate(handle);
    if (mode == ShowMode::hide && memory::detail::TheState().active == handle) {
        memory::detail::TheState().active = WindowId::none;
        if (platform::detail::Hooks().deactivated)
            platform::detail::Hooks().deactivated(handle);
    }
}

// A window counts as visible only when it and every ancestor are shown. For an unknown handle the
// loop ends at once, and the final check returns false.
bool IsWindowVisible(WindowId handle)
{
    for (const Record* record = RecordOf(handle); record; record = RecordOf(record->parent)) {
        if (!record->shown)
            return false;
    }
    return RecordOf(handle) != nullptr;
}

// Unlike IsWindowVisible, this ignores the ancestors and looks only at the window's own flag.
bool HasVisibleStyle(WindowId handle)
{
    const Record* record = RecordOf(handle);
    return record && record->shown;
}

bool IsMinimized(WindowId window)
{
    const Record* record = RecordOf(window);
    return record && record->minimized;
}

// A minimized window is only restored here; a second call is needed to activate it.
void RestoreOrActivate(WindowId window)
{
    Record* record = RecordOf(window);
    if (!record)
        return;
    if (record->minimized) {
        record->minimized = false;
        return;
    }
    memory::detail::Activate(*record);
}

void RequestClose(WindowId window)
{
    if (RecordOf(window) && platform::detail::Hooks().closeRequested)
        platform::detail::Hooks().closeRequested(window);
}

void DestroyWindow(WindowId handle)
{
    platform::detail::DestroyOnce(
        handle, [](WindowId h) { return RecordOf(h) != nullptr; },
        [](WindowId h) { memory::detail::Forget(h); });
}

bool IsWindow(WindowId handle)
{
    return RecordOf(handle) != nullptr;
}

WindowId GetParent(WindowId handle)
{
    const Record* record = RecordOf(handle);
    return record ? record->parent : WindowId::none;
}

// Each stored rect is relative to its parent, so ancestor offsets are added in. For example, a
// control at {10,20,110,40} inside a top-level at {100,50,...} gives {110,70,210,90}.
Rect GetWindowRect(WindowId handle)
{
    Rect rect;
    for (const Record* record = RecordOf(handle); record; record = RecordOf(record->parent)) {
        const bool first = rect == Rect {};
        if (first) {
            rect = record->rect;
            continue;
        }
        rect = { rect.left + record->rect.left, rect.top + record->rect.top,
            rect.right + record->rect.left, rect.bottom + record->rect.top };
    }
    return rect;
}

// The client origin is taken to be the top-left corner of the window rect, with no frame offset.
Point ScreenToClient(WindowId handle, Point screenPoint)
{
    const Rect rect = GetWindowRect(handle);
    return { screenPoint.x - rect.left, screenPoint.y - rect.top };
}

void MoveWindow(WindowId handle, const Rect& rect)
{
    if (Record* record = RecordOf(handle))
        record->rect = rect;
}

// Later entries in the children list lie lower, so the handle is reinserted just after sibling.
// For example, with [a,b,c], PlaceBelow(c, a) gives [a,c,b]. If sibling is not among the children,
// the handle goes to the front.
void PlaceBelow(WindowId handle, WindowId sibling)
{
    Record* record = RecordOf(handle);
    Record* parent = record ? RecordOf(record->parent) : nullptr;
    if (!parent)
        return;
    std::vector<WindowId>& siblings = parent->children;
    std::erase(siblings, handle);
    const auto after = std::find(siblings.begin(), siblings.end(), sibling);
    siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, handle);
}

// Multi-line text is turned back into \r\n breaks before conversion to GBK; an unknown handle
// gives an empty string.
std::string GetText(WindowId handle)
{
    const Record* record = RecordOf(handle);
    if (!record)
        return {};
    return platform::detail::GbkWithoutNul(memory::detail::IsMultiLine(*record)
            ? platform::detail::WithLineBreaks(record->text, u"\r\n")
            : record->text);
}

// Every call resets the selection to 0 and recomputes word wrapping for wrapping boxes. The parent
// is notified only when the record is an edit.
void SetText(WindowId handle, std::string_view gbk)
{
    Record* record = RecordOf(handle);
    if (!record)
        return;
    record->text = memory::detail::StoredText(*record, gbk);
    record->selectionStart = record->selectionEnd = 0;
    if (record->wrapsLongLines)
        record->wrapsAtWords = platform::detail::WrapsAtWordsForWholeText(record->text);
    if (memory::detail::IsEdit(*record) && platform::detail::Hooks().notify)
        platform::detail::Hooks().notify(
            record->parent, record->commandNumber, Notification::changed, handle);
}

bool IsWindowEnabled(WindowId handle)
{
    const Record* record = RecordOf(handle);
    return record && record->enabled;
}

// Counts UTF-16 units of the stored text, whose multi-line breaks are in StoredText's \n form
// rather than the \r\n that GetText returns.
std::size_t EditTextLength(WindowId edit)
{
    const Record* record = RecordOf(edit);
    return record ? record->text.size() : 0;
}

// Both ends are clamped to the text length, and their order is kept; EditReplaceSelection sorts
// them later.
void EditSetSelection(WindowId edit, std::size_t start, std::size_t end)
{
    if (Record* record = RecordOf(edit)) {
        record->selectionStart = std::min(start, record->text.size());
        record->selectionEnd = std::min(end, record->text.size());
    }
}

void EditScrollCaret(WindowId) { }

// The ends are sorted before use. For example, a selection of (5, 2) replaced by "xy" overwrites
// units 2 to 5 and leaves the caret at 4. Unlike SetText, this notifies without checking that the
// record is an edit.
void EditReplaceSelection(WindowId edit, std::string_view gbk)
{
    Record* record = RecordOf(edit);
    if (!record)
        return;
    const std::u16string text = memory::detail::StoredText(*record, gbk);
    const std::size_t start = std::min(record->selectionStart, record->selectionEnd);
    const std::size_t end = std::max(record->selectionStart, record->selectionEnd);
    if (record->wrapsLongLines && record->wrapsAtWords) {
        // Only up to kLongRunCharacters units before the selection are passed on. When there is
        // less text than that, the offset is 0 and all of it is used.
        const std::u16string_view before = std::u16string_view(record->text).substr(0, start);
        // Only the run that ends at the selection is looked at, as a box that keeps it would.
        const std::size_t carried = platform::detail::TrailingRun(before.substr(
            before.size() - std::min(before.size(), platform::detail::kLongRunCharacters)));
        record->wrapsAtWords = platform::detail::WrapsAtWordsAfterInsertion(text, carried);
    }
    record->text.replace(start, end - start, text);
    record->selectionStart = record->selectionEnd = start + text.size();
    if (platform::detail::Hooks().notify)
        platform::detail::Hooks().notify(
            record->parent, record->commandNumber, Notification::changed, edit);
}

void EditSetTextLimit(WindowId edit, std::size_t limit)
{
    if (Record* record = RecordOf(edit))
        record->limit = limit;
}

WindowId GetFocus()
{
    return memory::detail::TheState().focus;
}

// Unknown or disabled handles are ignored.
void SetFocus(WindowId handle)
{
    Record* record = RecordOf(handle);
    if (!record || !record->enabled)
        return;
    memory::detail::MoveFocus(handle);
}

// Gives the descendant that MoveFocus last stored, but only while it still has a record; a
// destroyed control yields none.
WindowId GetWindowFocus(WindowId window)
{
    const Record* record = RecordOf(window);
    return record && RecordOf(record->focus) ? record->focus : WindowId::none;
}

} // namespace platform
