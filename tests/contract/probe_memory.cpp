// The contract suite's probe of the in-memory backend.
#include "platform/memory/memory_backend.h"
#include "platform/message_queue.h"
#include "tests/contract/probe.h"

namespace probe {

void Start()
{
    platform::memory::Reset();
}

const char* Name()
{
    return "in-memory";
}

bool WrapsAtWords(platform::WindowId edit)
{
    return platform::memory::WrapsAtWords(edit);
}

void AnswerNextMessageBox(platform::MessageBoxAnswer answer)
{
    platform::memory::AnswerNextMessageBoxes({ answer });
}

bool QueueKeyPress(platform::WindowId target, std::int32_t virtualKey)
{
    platform::Message message;
    message.kind = platform::MessageKind::keyDown;
    message.target = target;
    message.virtualKey = virtualKey;
    platform::memory::Inject(message);
    return true;
}

void Settle()
{
    platform::ProcessPendingMessages();
}

} // namespace probe
