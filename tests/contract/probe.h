// What the contract suite needs of a backend beyond the interface itself: a way to watch what the
// interface does not show, and to act as the user. One implementation per backend.
#pragma once

#include "platform/message_box.h"
#include "platform/window_id.h"

#include <cstdint>

namespace probe {

// Before each test: the application object, and a clean backend where it can be had.
void Start();
// The name of the backend, for messages.
const char* Name();
// Whether the multi-line box wraps at word boundaries (false: anywhere, or not at all).
bool WrapsAtWords(platform::WindowId edit);
// Arranges for the next message box to be answered by pressing the button of `answer`.
void AnswerNextMessageBox(platform::MessageBoxAnswer answer);
// Puts a key press for `target` into the window system's queue, as the keyboard would; nothing is
// handled until a pump runs. The target has the focus. False where the probe cannot queue input
// of the window system's (the toolkit's offscreen platform delivers simulated keys at once).
bool QueueKeyPress(platform::WindowId target, std::int32_t virtualKey);
// Pumps until the window system has caught up with what was asked of it.
void Settle();

} // namespace probe
