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

struct State
{
    HandleRegistry<std::uint64_t, Record> registry;
    std::uint64_t nextSerial = 1;
    int succeedingCreations = 0;
    int failingCreations = 0;
    NativeHandle focus = NativeHandle::none;
    NativeHandle active = NativeHandle::none;
};

State& TheState()
{
    static State state;
    return state;
}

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

NativeHandle Add(Record record)
{
    State& state = TheState();
    record.serial = state.nextSerial++;
    const std::uint64_t serial = record.serial;
    const NativeHandle handle = state.registry.Add(serial, std::move(record));
    state.registry.Find(handle)->self = handle;
    return handle;
}

Record* TopLevelOf(NativeHandle handle)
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

void MoveFocus(NativeHandle handle)
{
    State& state = TheState();
    if (state.focus == handle)
        return;
    const NativeHandle previous = state.focus;
    state.focus = handle;
    if (Record* topLevel = TopLevelOf(handle); topLevel && topLevel->self != handle)
        topLevel->focus = handle;
    if (previous != NativeHandle::none && RecordOf(previous) && Hooks().focusLost)
        Hooks().focusLost(previous);
    if (handle != NativeHandle::none && Hooks().focusGained)
        Hooks().focusGained(handle);
}

void Activate(Record& window)
{
    State& state = TheState();
    if (state.active == window.self)
        return;
    const NativeHandle previous = state.active;
    state.active = window.self;
    if (previous != NativeHandle::none && RecordOf(previous) && Hooks().deactivated)
        Hooks().deactivated(previous);
    if (Hooks().activated)
        Hooks().activated(window.self);
}

void Forget(NativeHandle handle)
{
    Record* record = RecordOf(handle);
    if (!record)
        return;
    const std::vector<NativeHandle> children = record->children;
    for (const NativeHandle child : children)
        Forget(child);
    State& state = TheState();
    if (state.focus == handle)
        MoveFocus(NativeHandle::none);
    if (state.active == handle)
        state.active = NativeHandle::none;
    if (Record* parent = RecordOf(record->parent))
        std::erase(parent->children, handle);
    state.registry.Forget(record->serial);
}

} // namespace

Record* RecordOf(NativeHandle handle)
{
    return TheState().registry.Find(handle);
}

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

void ResetWindows()
{
    State& state = TheState();
    state = State {};
}

} // namespace memory::detail

namespace detail {

const HandleFacts* FactsOf(NativeHandle handle)
{
    return memory::detail::RecordOf(handle);
}

} // namespace detail

using memory::detail::Record;
using memory::detail::RecordOf;

namespace memory {

void FailNextCreations(int count, int succeeding)
{
    detail::TheState().failingCreations = count;
    detail::TheState().succeedingCreations = succeeding;
}

bool WrapsAtWords(NativeHandle edit)
{
    const Record* record = RecordOf(edit);
    return record && record->wrapsAtWords;
}

bool HasVerticalScrollBar(NativeHandle edit)
{
    const Record* record = RecordOf(edit);
    return record && record->verticalScrollBar;
}

std::pair<std::size_t, std::size_t> Selection(NativeHandle edit)
{
    const Record* record = RecordOf(edit);
    return record ? std::pair { record->selectionStart, record->selectionEnd }
                  : std::pair<std::size_t, std::size_t> {};
}

std::vector<NativeHandle> Children(NativeHandle container)
{
    const Record* record = RecordOf(container);
    return record ? record->children : std::vector<NativeHandle> {};
}

NativeHandle ActiveWindow()
{
    return detail::TheState().active;
}

} // namespace memory

NativeHandle CreateTopLevelWindow(const TopLevelWindowCreation& creation)
{
    if (memory::detail::TakeCreationFailure())
        return NativeHandle::none;
    Record record;
    record.role = platform::detail::HandleRole::topLevel;
    record.style = creation.style;
    record.rect = creation.outer;
    record.text = GbkToUtf16(creation.title);
    return memory::detail::Add(std::move(record));
}

NativeHandle CreateControl(const ControlCreation& creation)
{
    Record* parent = RecordOf(creation.parent);
    if (!parent || memory::detail::TakeCreationFailure())
        return NativeHandle::none;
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
    const NativeHandle handle = memory::detail::Add(std::move(record));
    SetText(handle, creation.text);
    // Added last, it lies below its siblings.
    RecordOf(creation.parent)->children.push_back(handle);
    return handle;
}

void SetParent(NativeHandle control, NativeHandle newParent)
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

void SetWindowStyle(NativeHandle window, const WindowStyle& style)
{
    if (Record* record = RecordOf(window))
        record->style = style;
}

WindowStyle GetWindowStyle(NativeHandle window)
{
    const Record* record = RecordOf(window);
    return record ? record->style : WindowStyle {};
}

Size ScreenSize()
{
    return { 1024, 768 };
}

void ShowWindow(NativeHandle handle, ShowMode mode)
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
        memory::detail::TheState().active = NativeHandle::none;
        if (platform::detail::Hooks().deactivated)
            platform::detail::Hooks().deactivated(handle);
    }
}

bool IsWindowVisible(NativeHandle handle)
{
    for (const Record* record = RecordOf(handle); record; record = RecordOf(record->parent)) {
        if (!record->shown)
            return false;
    }
    return RecordOf(handle) != nullptr;
}

bool HasVisibleStyle(NativeHandle handle)
{
    const Record* record = RecordOf(handle);
    return record && record->shown;
}

bool IsMinimized(NativeHandle window)
{
    const Record* record = RecordOf(window);
    return record && record->minimized;
}

void RestoreOrActivate(NativeHandle window)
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

void RequestClose(NativeHandle window)
{
    if (RecordOf(window) && platform::detail::Hooks().closeRequested)
        platform::detail::Hooks().closeRequested(window);
}

void DestroyWindow(NativeHandle handle)
{
    platform::detail::DestroyOnce(
        handle, [](NativeHandle h) { return RecordOf(h) != nullptr; },
        [](NativeHandle h) { memory::detail::Forget(h); });
}

bool IsWindow(NativeHandle handle)
{
    return RecordOf(handle) != nullptr;
}

NativeHandle GetParent(NativeHandle handle)
{
    const Record* record = RecordOf(handle);
    return record ? record->parent : NativeHandle::none;
}

Rect GetWindowRect(NativeHandle handle)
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

Point ScreenToClient(NativeHandle handle, Point screenPoint)
{
    const Rect rect = GetWindowRect(handle);
    return { screenPoint.x - rect.left, screenPoint.y - rect.top };
}

void MoveWindow(NativeHandle handle, const Rect& rect)
{
    if (Record* record = RecordOf(handle))
        record->rect = rect;
}

void PlaceBelow(NativeHandle handle, NativeHandle sibling)
{
    Record* record = RecordOf(handle);
    Record* parent = record ? RecordOf(record->parent) : nullptr;
    if (!parent)
        return;
    std::vector<NativeHandle>& siblings = parent->children;
    std::erase(siblings, handle);
    const auto after = std::find(siblings.begin(), siblings.end(), sibling);
    siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, handle);
}

std::string GetText(NativeHandle handle)
{
    const Record* record = RecordOf(handle);
    if (!record)
        return {};
    return platform::detail::GbkWithoutNul(memory::detail::IsMultiLine(*record)
            ? platform::detail::WithLineBreaks(record->text, u"\r\n")
            : record->text);
}

void SetText(NativeHandle handle, std::string_view gbk)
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

bool IsWindowEnabled(NativeHandle handle)
{
    const Record* record = RecordOf(handle);
    return record && record->enabled;
}

std::size_t EditTextLength(NativeHandle edit)
{
    const Record* record = RecordOf(edit);
    return record ? record->text.size() : 0;
}

void EditSetSelection(NativeHandle edit, std::size_t start, std::size_t end)
{
    if (Record* record = RecordOf(edit)) {
        record->selectionStart = std::min(start, record->text.size());
        record->selectionEnd = std::min(end, record->text.size());
    }
}

void EditScrollCaret(NativeHandle) { }

void EditReplaceSelection(NativeHandle edit, std::string_view gbk)
{
    Record* record = RecordOf(edit);
    if (!record)
        return;
    const std::u16string text = memory::detail::StoredText(*record, gbk);
    const std::size_t start = std::min(record->selectionStart, record->selectionEnd);
    const std::size_t end = std::max(record->selectionStart, record->selectionEnd);
    if (record->wrapsLongLines && record->wrapsAtWords) {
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

void EditSetTextLimit(NativeHandle edit, std::size_t limit)
{
    if (Record* record = RecordOf(edit))
        record->limit = limit;
}

NativeHandle GetFocus()
{
    return memory::detail::TheState().focus;
}

void SetFocus(NativeHandle handle)
{
    Record* record = RecordOf(handle);
    if (!record || !record->enabled)
        return;
    memory::detail::MoveFocus(handle);
}

NativeHandle GetWindowFocus(NativeHandle window)
{
    const Record* record = RecordOf(window);
    return record && RecordOf(record->focus) ? record->focus : NativeHandle::none;
}

} // namespace platform
