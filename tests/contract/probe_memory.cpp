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
    // As the keyboard gives it: the key down, the character it types (a letter's small form),
    // the key up.
    platform::Message message;
    message.kind = platform::MessageKind::keyDown;
    message.target = target;
    message.virtualKey = virtualKey;
    platform::memory::Inject(message);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        message.kind = platform::MessageKind::character;
        message.character = static_cast<std::uint32_t>(virtualKey - 'A' + 'a');
        platform::memory::Inject(message);
    }
    message.kind = platform::MessageKind::keyUp;
    message.character = 0;
    platform::memory::Inject(message);
    return true;
}

void Settle()
{
    platform::ProcessPendingMessages();
}

} // namespace probe
