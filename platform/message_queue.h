// The user-interface thread's queue: handling what is pending, waiting for more, the quit
// request, and the hooks through which every input and window event reaches the frame.
//
// Provides: pre-translation of key, character, mouse and wheel input before the control sees it
// (in nested and modal loops too); command notifications from controls to their container; close
// requests, destruction, activation and focus changes. The quit request is kept here, not in the
// toolkit's own loop, so nested pumping never swallows it.
// Leaves out: timers for the program, menus, accelerators.
#pragma once

#include "platform/native_handle.h"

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
    NativeHandle target = NativeHandle::none;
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
    void (*notify)(NativeHandle container, std::int32_t commandNumber, Notification notification,
        NativeHandle sender)
        = nullptr;
    // The close box, the system menu, Alt+F4 or RequestClose. The window stays unless the hook
    // destroys it.
    void (*closeRequested)(NativeHandle window) = nullptr;
    // A top-level window is being destroyed: it and its controls still exist.
    void (*destroying)(NativeHandle window) = nullptr;
    // A top-level window has been destroyed (its controls with it).
    void (*destroyed)(NativeHandle window) = nullptr;
    void (*activated)(NativeHandle window) = nullptr;
    void (*deactivated)(NativeHandle window) = nullptr;
    void (*focusGained)(NativeHandle handle) = nullptr;
    void (*focusLost)(NativeHandle handle) = nullptr;
};

void SetFrameHooks(const FrameHooks& hooks);

enum class UserInput {
    handle,
    keepWaiting, // keys and clicks stay in the window system's queue, in order, for a later pump
};

// Handles the events that are ready now, without waiting, and returns when none is left, when a
// quit has been requested, or once kPendingBudgetMilliseconds have passed while events kept
// coming (a timer that is due again after every pass must not keep it running). May run
// handlers.
void ProcessPendingMessages(UserInput input = UserInput::handle);
inline constexpr int kPendingBudgetMilliseconds = 100;
// Makes the next wait look at what is ready before it sleeps, input that was kept waiting
// included: that input arrived earlier and would otherwise wait for something new to arrive.
void WakeUpQueue();
// Blocks until an event arrives or `timeoutMilliseconds` have passed, whichever comes first, and
// handles what arrived. Returns at once while a quit is requested. May run handlers.
void WaitForMessages(std::uint32_t timeoutMilliseconds);

// The quit request stays pending until TakeQuitRequest; while it is pending nothing is handled.
void PostQuitRequest(std::int32_t exitCode);
bool IsQuitRequested();
// Removes the pending quit request and returns its exit code (0 when none was pending).
std::int32_t TakeQuitRequest();

} // namespace platform
