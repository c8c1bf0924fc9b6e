// The window's pre-translation of input, and focus on activation.
#include "app/pretranslate.h"

#include "app/event_dispatch.h"
#include "app/key_codes.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/window.h"

namespace app {

namespace {

// The edit box's input mode that makes it read-only.
constexpr std::int64_t kReadOnlyInputMode = 1;
// The button type of a default push button.
constexpr std::int64_t kDefaultPushButton = 1;
constexpr std::int32_t kWheelNotch = 120;

using platform::MessageKind;
using platform::PreTranslation;
using platform::PreTranslationResult;

bool CanTakeFocus(const ControlEntry& entry)
{
    const bool focusableKind
        = entry.kind == ControlKind::EditBox || entry.kind == ControlKind::Button;
    return focusableKind && entry.definition && entry.definition->tabStop && Exists(entry)
        && platform::IsWindowVisible(entry.native) && platform::IsWindowEnabled(entry.native);
}

std::vector<std::size_t> CurrentTabCycle(const LoadedWindow& window)
{
    std::vector<TabCandidate> candidates;
    for (std::size_t index = 1; index < window.controls.size(); ++index) {
        const ControlEntry& entry = window.controls[index];
        if (CanTakeFocus(entry))
            candidates.push_back(TabCandidate { index, entry.definition->tabOrderKey });
    }
    return TabCycle(candidates);
}

std::optional<std::size_t> IndexOfNative(const LoadedWindow& window, platform::NativeHandle native)
{
    for (std::size_t index = 0; index < window.controls.size(); ++index) {
        if (native != platform::NativeHandle::none && window.controls[index].native == native)
            return index;
    }
    return std::nullopt;
}

bool IsMultiLineEditable(const ControlEntry& entry)
{
    return entry.kind == ControlKind::EditBox && Exists(entry)
        && platform::GetControlType(entry.native) == platform::ControlType::multiLineEdit
        && entry.IntegerSetting(IndexOf(EditBoxProperty::inputMode)) != kReadOnlyInputMode;
}

bool IsEnabledDefaultButton(const ControlEntry& entry)
{
    return entry.kind == ControlKind::Button && Exists(entry)
        && platform::IsWindowEnabled(entry.native)
        && entry.IntegerSetting(IndexOf(ButtonProperty::buttonType)) == kDefaultPushButton;
}

void Click(const LoadedWindow& window, const ControlEntry& button)
{
    EventRecord record
        = MakeEventRecord(window.windowNumber, button.controlNumber, EventNumber::clicked);
    RaiseEvent(record);
}

enum class WindowKeyOutcome {
    consumed,
    goOn,
};

WindowKeyOutcome HandleWindowKey(LoadedWindow& window, std::int32_t keyWithFlags)
{
    const ControlEntry* focused = FindEntryOfNative(window, platform::GetFocus());
    const bool focusedWantsKey
        = keyWithFlags == kKeyEnter && focused && IsMultiLineEditable(*focused);
    if (focusedWantsKey)
        return WindowKeyOutcome::goOn;
    switch (keyWithFlags) {
    case kKeyTab:
        MoveFocusInTabOrder(window, TabDirection::forward);
        return WindowKeyOutcome::consumed;
    case kKeyTab | kKeyFlagShift:
        MoveFocusInTabOrder(window, TabDirection::backward);
        return WindowKeyOutcome::consumed;
    case kKeyEnter:
        if (focused && IsEnabledDefaultButton(*focused)) {
            Click(window, *focused);
            return WindowKeyOutcome::consumed;
        }
        if (window.Self().IntegerSetting(IndexOf(WindowProperty::enterMovesFocus)) != 0) {
            MoveFocusInTabOrder(window, TabDirection::forward);
            return WindowKeyOutcome::consumed;
        }
        for (const ControlEntry& entry : window.controls) {
            if (IsEnabledDefaultButton(entry)) {
                Click(window, entry);
                return WindowKeyOutcome::consumed;
            }
        }
        return WindowKeyOutcome::goOn;
    case kKeyEscape:
        if (window.Self().IntegerSetting(IndexOf(WindowProperty::escCloses)) == 0)
            return WindowKeyOutcome::goOn;
        platform::RequestClose(window.Self().native);
        return WindowKeyOutcome::consumed;
    default:
        return WindowKeyOutcome::goOn;
    }
}

std::int32_t AsUnsigned16(std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(value));
}

EventNumber MouseEvent(MessageKind kind)
{
    switch (kind) {
    case MessageKind::leftButtonDown:
        return EventNumber::leftButtonDown;
    case MessageKind::leftButtonUp:
        return EventNumber::leftButtonUp;
    case MessageKind::leftDoubleClick:
        return EventNumber::leftDoubleClick;
    case MessageKind::rightButtonDown:
        return EventNumber::rightButtonDown;
    case MessageKind::rightButtonUp:
        return EventNumber::rightButtonUp;
    default:
        return EventNumber::mouseMoved;
    }
}

// Raises the unit's key, character, mouse or wheel event; answers what becomes of the message.
PreTranslationResult RaiseInputEvent(
    const LoadedWindow& window, const ControlEntry& unit, const platform::Message& message)
{
    const std::uint32_t unitNumber = &unit == &window.Self() ? 0 : unit.controlNumber;
    EventRecord record;
    switch (message.kind) {
    case MessageKind::keyDown:
    case MessageKind::keyUp:
        record = MakeEventRecord(window.windowNumber, unitNumber,
            message.kind == MessageKind::keyDown ? EventNumber::keyPressed
                                                 : EventNumber::keyReleased,
            { NormalizeKeyCode(message.virtualKey),
                ShiftState(message.modifiers, message.virtualKey) });
        break;
    case MessageKind::character:
        record = MakeEventRecord(window.windowNumber, unitNumber, EventNumber::character,
            { static_cast<std::int32_t>(message.character) });
        break;
    case MessageKind::wheel:
        record = MakeEventRecord(window.windowNumber, unitNumber, EventNumber::wheel,
            { message.wheelDelta / kWheelNotch, ShiftState(message.modifiers, 0) });
        break;
    default:
        record = MakeEventRecord(window.windowNumber, unitNumber, MouseEvent(message.kind),
            { AsUnsigned16(message.x), AsUnsigned16(message.y), ShiftState(message.modifiers, 0) });
        break;
    }
    RaiseEvent(record);
    if (!record.resultPresent)
        return {};
    if (record.result == 0)
        return { PreTranslation::consume, 0 };
    if (message.kind == MessageKind::character)
        return { PreTranslation::replaceCharacter, static_cast<std::uint32_t>(record.result) };
    return {};
}

} // namespace

PreTranslationResult PreTranslate(const platform::Message& message)
{
    LoadedWindow* window = FindWindowOfNative(message.target);
    if (!window || !Exists(window->Self()))
        return {};
    const ControlEntry* unit = FindEntryOfNative(*window, message.target);
    const bool keyboard = message.kind == MessageKind::keyDown || message.kind == MessageKind::keyUp
        || message.kind == MessageKind::character;
    if (keyboard && unit && !platform::IsWindowEnabled(unit->native))
        return {};

    if (message.kind == MessageKind::keyDown) {
        const std::int32_t key
            = KeyWithFlags(message.virtualKey, ShiftState(message.modifiers, message.virtualKey));
        if (HandleWindowKey(*window, key) == WindowKeyOutcome::consumed)
            return { PreTranslation::consume, 0 };
    }

    PreTranslationResult result;
    // The window's keys may have closed the window; its units are then gone.
    if (unit && Exists(window->Self()))
        result = RaiseInputEvent(*window, *unit, message);
    if (!Exists(window->Self()))
        return { PreTranslation::consume, 0 };
    return result;
}

void MoveFocusInTabOrder(LoadedWindow& window, TabDirection direction)
{
    const std::vector<std::size_t> cycle = CurrentTabCycle(window);
    const auto next = NextInTabCycle(cycle, IndexOfNative(window, platform::GetFocus()), direction);
    if (next)
        platform::SetFocus(window.controls[*next].native);
}

platform::NativeHandle FirstFocusableControl(LoadedWindow& window)
{
    const std::vector<std::size_t> cycle = CurrentTabCycle(window);
    return cycle.empty() ? platform::NativeHandle::none : window.controls[cycle.front()].native;
}

void HandleDeactivated(platform::NativeHandle native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window)
        return;
    const platform::NativeHandle focus = platform::GetWindowFocus(native);
    const ControlEntry* focused = FindEntryOfNative(*window, focus);
    window->rememberedFocus
        = focused && focused != &window->Self() ? focus : platform::NativeHandle::none;
    EventRecord record = MakeEventRecord(window->windowNumber, 0, EventNumber::deactivated);
    RaiseEvent(record);
}

void HandleActivated(platform::NativeHandle native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window)
        return;
    EventRecord activated = MakeEventRecord(window->windowNumber, 0, EventNumber::activated);
    RaiseEvent(activated);
    window = FindWindowOfNative(native);
    if (!window)
        return;
    EventRecord gotFocus = MakeEventRecord(window->windowNumber, 0, EventNumber::gotFocus);
    RaiseEvent(gotFocus);
    window = FindWindowOfNative(native);
    if (!window)
        return;
    // The focus goes back where it was when the window was left; a window that never had a
    // focused control gives it to the first of its tab order.
    const platform::NativeHandle remembered = window->rememberedFocus;
    window->rememberedFocus = platform::NativeHandle::none;
    const ControlEntry* rememberedEntry = FindEntryOfNative(*window, remembered);
    if (rememberedEntry && Exists(*rememberedEntry)) {
        platform::SetFocus(remembered);
        return;
    }
    if (platform::GetWindowFocus(native) == platform::NativeHandle::none) {
        const platform::NativeHandle first = FirstFocusableControl(*window);
        if (first != platform::NativeHandle::none)
            platform::SetFocus(first);
    }
}

namespace {

void RaiseFocusEvent(platform::NativeHandle handle, EventNumber event)
{
    LoadedWindow* window = FindWindowOfNative(handle);
    if (!window)
        return;
    const ControlEntry* unit = FindEntryOfNative(*window, handle);
    // The window's own got-focus event is raised on activation.
    if (!unit || unit == &window->Self())
        return;
    if (unit->kind != ControlKind::EditBox && unit->kind != ControlKind::Button)
        return;
    EventRecord record = MakeEventRecord(window->windowNumber, unit->controlNumber, event);
    RaiseEvent(record);
}

} // namespace

void HandleFocusGained(platform::NativeHandle handle)
{
    RaiseFocusEvent(handle, EventNumber::gotFocus);
}

void HandleFocusLost(platform::NativeHandle handle)
{
    RaiseFocusEvent(handle, EventNumber::lostFocus);
}

} // namespace app
