// Asking a Wayland compositor for its outputs' scale factors, in the protocol's own messages. The
// few messages needed are written here rather than through the Wayland client library, whose
// development files the build would need only for this, and so that a compositor that does not
// answer can be given up on after a set time.
#include "platform/qt/detail/wayland_scale.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Object ids: the display is always 1; the ids of new objects are the client's to choose.
constexpr std::uint32_t kDisplayObject = 1;
constexpr std::uint32_t kRegistryObject = 2;
constexpr std::uint32_t kFirstFreeObject = 3;

// Requests and events by their number in their interface.
constexpr std::uint16_t kDisplaySync = 0;
constexpr std::uint16_t kDisplayGetRegistry = 1;
constexpr std::uint16_t kDisplayErrorEvent = 0;
constexpr std::uint16_t kRegistryBind = 0;
constexpr std::uint16_t kRegistryGlobalEvent = 0;
constexpr std::uint16_t kCallbackDoneEvent = 0;
constexpr std::uint16_t kOutputScaleEvent = 3;

constexpr std::string_view kOutputInterface = "wl_output";
// The first version of the output interface that tells its scale.
constexpr std::uint32_t kOutputVersionWithScale = 2;

constexpr std::size_t kHeaderSize = 8;
// The protocol's largest message; anything larger is not a compositor speaking.
constexpr std::size_t kLargestMessage = 4096;

struct Message
{
    std::uint32_t object = 0;
    std::uint16_t opcode = 0;
    std::vector<std::uint32_t> arguments;
};

// Builds one request: a header of object id and size with opcode, then 32-bit words.
class Request
{
public:
    Request(std::uint32_t object, std::uint16_t opcode)
        : m_words { object, opcode }
    {
    }

    Request& Word(std::uint32_t word)
    {
        m_words.push_back(word);
        return *this;
    }

    // A string: its length with the terminating zero, then its bytes padded to whole words.
    Request& String(std::string_view text)
    {
        const std::size_t length = text.size() + 1;
        m_words.push_back(static_cast<std::uint32_t>(length));
        std::vector<std::uint32_t> padded((length + 3) / 4, 0);
        std::memcpy(padded.data(), text.data(), text.size());
        m_words.insert(m_words.end(), padded.begin(), padded.end());
        return *this;
    }

    std::vector<std::uint32_t> Finish()
    {
        const auto size = static_cast<std::uint32_t>(m_words.size() * 4);
        m_words[1] |= size << 16;
        return m_words;
    }

private:
    std::vector<std::uint32_t> m_words;
};

class Connection
{
public:
    Connection(int socket, Clock::time_point deadline)
        : m_socket(socket)
        , m_deadline(deadline)
    {
    }

    bool Send(Request request)
    {
        const std::vector<std::uint32_t> words = request.Finish();
        const auto* bytes = reinterpret_cast<const char*>(words.data());
        std::size_t left = words.size() * 4;
        while (left > 0) {
            if (!Wait(POLLOUT))
                return false;
            const ssize_t sent = send(m_socket, bytes, left, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (sent <= 0)
                return false;
            bytes += sent;
            left -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    // The next event, or std::nullopt when the connection ends, the time is up or the bytes are
    // no event.
    std::optional<Message> Receive()
    {
        while (true) {
            if (m_buffer.size() >= kHeaderSize) {
                std::uint32_t header[2];
                std::memcpy(header, m_buffer.data(), kHeaderSize);
                const std::size_t size = header[1] >> 16;
                if (size < kHeaderSize || size % 4 != 0 || size > kLargestMessage)
                    return std::nullopt;
                if (m_buffer.size() >= size) {
                    Message message;
                    message.object = header[0];
                    message.opcode = static_cast<std::uint16_t>(header[1] & 0xFFFF);
                    message.arguments.resize((size - kHeaderSize) / 4);
                    std::memcpy(message.arguments.data(), m_buffer.data() + kHeaderSize,
                        size - kHeaderSize);
                    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(size));
                    return message;
                }
            }
            if (!Wait(POLLIN))
                return std::nullopt;
            char chunk[kLargestMessage];
            const ssize_t received = recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
            if (received < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (received <= 0)
                return std::nullopt;
            m_buffer.insert(m_buffer.end(), chunk, chunk + received);
        }
    }

private:
    bool Wait(short events)
    {
        while (true) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd watched { m_socket, events, 0 };
            const int ready = poll(&watched, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            // A hang-up still lets the bytes sent before it be read.
            return (watched.revents & (events | POLLHUP)) != 0;
        }
    }

    int m_socket;
    Clock::time_point m_deadline;
    std::vector<char> m_buffer;
};

struct Output
{
    std::uint32_t name;
    std::uint32_t version;
};

// The interface name and version of a registry's global event (name, interface, version).
std::optional<Output> OutputOf(const Message& global)
{
    const std::vector<std::uint32_t>& words = global.arguments;
    if (words.size() < 3)
        return std::nullopt;
    const std::size_t length = words[1];
    const std::size_t stringWords = (length + 3) / 4;
    if (length == 0 || words.size() != 2 + stringWords + 1)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(&words[2]);
    if (std::string_view(text, length - 1) != kOutputInterface || text[length - 1] != '\0')
        return std::nullopt;
    return Output { words[0], words.back() };
}

// Waits for the done event of the callback `callback`, handing every other event to `handle`;
// false when the compositor reports an error or the events stop coming first.
template <typename Handler>
bool RoundTrip(Connection& connection, std::uint32_t callback, Handler handle)
{
    if (!connection.Send(std::move(Request(kDisplayObject, kDisplaySync).Word(callback))))
        return false;
    while (const std::optional<Message> message = connection.Receive()) {
        if (message->object == callback && message->opcode == kCallbackDoneEvent)
            return true;
        if (message->object == kDisplayObject && message->opcode == kDisplayErrorEvent)
            return false;
        handle(*message);
    }
    return false;
}

} // namespace

std::optional<int> AskLargestOutputScale(int socket, std::chrono::milliseconds timeout)
{
    Connection connection(socket, Clock::now() + timeout);
    if (!connection.Send(
            std::move(Request(kDisplayObject, kDisplayGetRegistry).Word(kRegistryObject))))
        return std::nullopt;
    std::vector<Output> outputs;
    std::uint32_t nextObject = kFirstFreeObject;
    const bool listed = RoundTrip(connection, nextObject++, [&](const Message& message) {
        if (message.object == kRegistryObject && message.opcode == kRegistryGlobalEvent) {
            if (const std::optional<Output> output = OutputOf(message))
                outputs.push_back(*output);
        }
    });
    if (!listed || outputs.empty())
        return std::nullopt;

    // An output too old to tell its scale has none but 1.
    std::map<std::uint32_t, int> scales;
    for (const Output& output : outputs) {
        const std::uint32_t object = nextObject++;
        scales[object] = 1;
        if (output.version < kOutputVersionWithScale)
            continue;
        Request bind(kRegistryObject, kRegistryBind);
        bind.Word(output.name).String(kOutputInterface).Word(kOutputVersionWithScale).Word(object);
        if (!connection.Send(std::move(bind)))
            return std::nullopt;
    }
    const bool told = RoundTrip(connection, nextObject++, [&](const Message& message) {
        const auto scale = scales.find(message.object);
        if (scale != scales.end() && message.opcode == kOutputScaleEvent
            && message.arguments.size() == 1)
            scale->second = static_cast<std::int32_t>(message.arguments[0]);
    });
    if (!told)
        return std::nullopt;
    int largest = 1;
    for (const auto& [object, scale] : scales)
        largest = std::max(largest, scale);
    return largest;
}

std::optional<int> LargestWaylandOutputScale(std::chrono::milliseconds timeout)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return std::nullopt;
    std::string path = display;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return std::nullopt;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Not blocking: a compositor too busy to take the connection is given up on at once.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return std::nullopt;
    std::optional<int> scale;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        scale = AskLargestOutputScale(socket, timeout);
    close(socket);
    return scale;
}

} // namespace platform::detail
