// The chat window's handlers.
#include "chat/handlers.h"

namespace chat {

void OnWindowCreated() { }

void OnSendClicked() { }

void OnInputKeyPressed(std::int32_t, std::int32_t) { }

void OnShakeClicked() { }

void OnClearClicked() { }

} // namespace chat
