// The chat window's five handlers: what the window does when it is created and when the user
// sends, shakes or clears.
#pragma once

#include <cstdint>

namespace chat {

// Runs once while the window is built, before it is first shown.
void OnWindowCreated();
// Appends the input box's text to the history under a header and empties the input box.
void OnSendClicked();
// Sends the input when the key is Enter; the shift state is not used.
void OnInputKeyPressed(std::int32_t keyCode, std::int32_t shiftState);
// Moves the window round a small square and notes the shake in the history.
void OnShakeClicked();
// Empties the history box.
void OnClearClicked();

} // namespace chat
