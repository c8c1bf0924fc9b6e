// The hooks through which every input and window event reaches the frame, and the messages
// they carry.
//
// Provides: pre-translation of key, character, mouse and wheel input before the control sees it
// (in nested and modal loops too); command notifications from controls to their container; close
// requests, destruction, activation and focus changes. Leaves out: menus, accelerators, timers.
#pragma once

#include "platform/window_id.h"

#include <cstdint>

namespace platform {

enum class MessageKind {
    keyDown,
    keyUp,
    character,
    leftButtonDown,
    leftButtonUp,
    leftDoubleClick,
    rightButtonDown,
    rightButtonUp,
    mouseMove,
    wheel,
};

// Modifier bits as the input reports them.
inline constexpr std::uint32_t kModifierCtrl = 1;
inline constexpr std::uint32_t kModifierShift = 2;
inline constexpr std::uint32_t kModifierAlt = 4;

struct Message
{
    MessageKind kind = MessageKind::keyDown;
    // The window or control of this layer the input is addressed to.
    WindowId target = WindowId::none;
    // Key messages: the conventional virtual-key code; keypad keys keep their own codes
    // (0x60-0x69 digits, 0x6A-0x6F operators), both Enter keys are 13.
    std::int32_t virtualKey = 0;
    std::uint32_t modifiers = 0;
    // Character messages: the character's Unicode code point.
    std::uint32_t character = 0;
    // Mouse messages: the position in the target's client coordinates.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Wheel messages: 120 per notch, positive away from the user.
    std::int32_t wheelDelta = 0;
};

enum class PreTranslation {
    passOn,           // the control gets the message as it was
    consume,          // nobody gets it
    replaceCharacter, // a character message goes on with `replacement` instead
};

struct PreTranslationResult
{
    PreTranslation action = PreTranslation::passOn;
    std::uint32_t replacement = 0;
};

enum class Notification {
    clicked, // a push button was clicked
    changed, // an edit box's text changed
};

struct FrameHooks
{
    PreTranslationResult (*preTranslate)(const Message& message) = nullptr;
    // A control reports to its container (the top-level window or a group box).
    void (*notify)(
        WindowId container, std::int32_t commandNumber, Notification notification, WindowId sender)
        = nullptr;
    // The close box, the system menu, Alt+F4 or RequestClose. The window stays unless the hook
    // destroys it.
    void (*closeRequested)(WindowId window) = nullptr;
    // A top-level window is being destroyed: it and its controls still exist.
    void (*destroying)(WindowId window) = nullptr;
    // A top-level window has been destroyed (its controls with it).
    void (*destroyed)(WindowId window) = nullptr;
    void (*activated)(WindowId window) = nullptr;
    void (*deactivated)(WindowId window) = nullptr;
    void (*focusGained)(WindowId handle) = nullptr;
    void (*focusLost)(WindowId handle) = nullptr;
    // The toolkit ran out of memory while it handled input or a window event (a paste or a send
    // of a very large text). Called once the event has been left; the hook ends the program.
    void (*outOfMemory)() = nullptr;
};

void SetFrameHooks(const FrameHooks& hooks);

} // namespace platform
