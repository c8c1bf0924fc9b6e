// The window's pre-translation of input, and focus on activation.
#include "app/pretranslate.h"

#include "app/event_dispatch.h"
#include "app/focus_cycle.h"
#include "app/key_codes.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/window.h"

namespace app {

namespace {

// Wheel deltas are counted in notches of 120 with truncating division: 240 gives 2, -120 gives -1,
// and 60 gives 0.
constexpr std::int32_t kWheelNotch = 120;

using platform::MessageKind;
using platform::PreTranslation;
using platform::PreTranslationResult;

// A multi-line box that accepts typing keeps Enter for itself, and HandleWindowKey then leaves the
// key alone.
bool IsMultiLineEditable(const ControlEntry& entry)
{
    return entry.kind == ControlKind::EditBox && Exists(entry)
        && platform::GetControlType(entry.native) == platform::ControlType::multiLineEdit
        && entry.SettingAs<InputMode>(EditBoxProperty::inputMode) != InputMode::readOnly;
}

// Enter clicks only such a button; a disabled or destroyed one is skipped.
bool IsEnabledDefaultButton(const ControlEntry& entry)
{
    return entry.kind == ControlKind::Button && Exists(entry)
        && platform::IsWindowEnabled(entry.native)
        && entry.SettingAs<ButtonType>(ButtonProperty::buttonType) == ButtonType::defaultButton;
}

// Raises the button's clicked event; its handlers run before this returns and may close the
// window.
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

// The key carries modifier flags, so Ctrl+Tab or Alt+Enter match no case and go on. Enter is tried
// in this order: a multi-line editable box, a focused enabled default button, moving focus when
// enterMovesFocus is set, then the first enabled default button in definition order.
WindowKeyOutcome HandleWindowKey(LoadedWindow& window, std::int32_t keyWithFlags)
{
    const ControlEntry* focused = FindEntryOfNative(window, platform::GetFocus());
    const bool focusedWantsKey
        = keyWithFlags == vk::kEnter && focused && IsMultiLineEditable(*focused);
    if (focusedWantsKey)
        return WindowKeyOutcome::goOn;
    switch (keyWithFlags) {
    case vk::kTab:
        MoveFocusInTabOrder(window, TabDirection::forward);
        return WindowKeyOutcome::consumed;
    case vk::kTab | kKeyFlagShift:
        MoveFocusInTabOrder(window, TabDirection::backward);
        return WindowKeyOutcome::consumed;
    case vk::kEnter:
        if (focused && IsEnabledDefaultButton(*focused)) {
            Click(window, *focused);
            return WindowKeyOutcome::consumed;
        }
        if (window.Self().IntegerSetting(WindowProperty::enterMovesFocus) != 0) {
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
    case vk::kEscape:
        // Escape closes the window only when escCloses is set; otherwise the key goes on to the
        // unit's event.
        if (window.Self().IntegerSetting(WindowProperty::escCloses) == 0)
            return WindowKeyOutcome::goOn;
        platform::RequestClose(window.Self().native);
        return WindowKeyOutcome::consumed;
    default:
        return WindowKeyOutcome::goOn;
    }
}

// Keeps the low 16 bits as an unsigned number: -1 gives 65535 and 70000 gives 4464.
std::int32_t AsUnsigned16(std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(value));
}

// Any other message kind passed here is reported as a move.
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
    // The window itself is reported as unit 0, and its controls by their control numbers.
    const std::uint32_t unitNumber = &unit == &window.Self() ? 0 : unit.controlNumber;
    EventRecord record;
    switch (message.kind) {
    case MessageKind::keyDown:
    case MessageKind::keyUp:
        // The key code is normalised so keypad and main-keyboard keys look alike, and the modifier
        // state excludes the key itself.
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
    // A handler's answer decides the message: no result lets it through, 0 consumes it, and any
    // other value replaces a character with that value. For other kinds a non-zero result changes
    // nothing.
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
    // Messages for natives outside the loaded windows, or for a window that no longer exists, get
    // the default result and raise no event.
    LoadedWindow* window = FindWindowOfNative(message.target);
    if (!window || !Exists(window->Self()))
        return {};
    const ControlEntry* unit = FindEntryOfNative(*window, message.target);
    const bool keyboard = message.kind == MessageKind::keyDown || message.kind == MessageKind::keyUp
        || message.kind == MessageKind::character;
    // Keyboard input to a disabled control is passed on without window keys or events.
    if (keyboard && unit && !platform::IsWindowEnabled(unit->native))
        return {};

    // Only key-down runs the window's keys, and a consumed key raises no unit event.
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
    // If the event's handlers closed the window, the message is consumed rather than delivered to
    // a destroyed target.
    if (!Exists(window->Self()))
        return { PreTranslation::consume, 0 };
    return result;
}

} // namespace app
