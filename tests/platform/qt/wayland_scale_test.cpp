// Asking a compositor for its outputs' scale: a fake compositor on the other end of a socket pair
// answers as a real one does, or fails as a broken one might.
#include "platform/qt/detail/wayland_scale.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::detail::AskLargestOutputScale;

// One global that the fake compositor lists in the registry. The version goes out in the global
// event, and a set scale is sent back as a scale event once the client has bound the global.
struct Global
{
    std::string interface;
    std::uint32_t version;
    std::optional<int> scale; // what a bound output says; nothing said: no scale event
};

// Only answers plays a whole compositor. Each of the others breaks off or muddles the exchange,
// and the client has to turn that into no answer before its timeout.
enum class Behaviour {
    answers,
    silent,   // reads every request and answers none
    error,    // answers the registry request with a protocol error
    garbage,  // answers with a header whose size is smaller than a header
    hangs_up, // closes the connection after the registry's globals
};

// Builds a message in the wire layout. Word one is the object id; word two holds the opcode in its
// low 16 bits and the whole message's size in bytes, header included, in its high 16. Event(5, 2,
// {}) is two words, 8 bytes, so word two is 0x00080002.
std::vector<std::uint32_t> Event(
    std::uint32_t object, std::uint16_t opcode, std::vector<std::uint32_t> arguments)
{
    std::vector<std::uint32_t> words { object, opcode };
    words.insert(words.end(), arguments.begin(), arguments.end());
    words[1] |= static_cast<std::uint32_t>(words.size() * 4) << 16;
    return words;
}

// A string argument is its length counting the closing NUL, then its bytes zero-padded to whole
// words. "wl_output" has 9 characters, so the length word is 10, followed by (10 + 3) / 4 = 3
// words of bytes.
std::vector<std::uint32_t> StringWords(const std::string& text)
{
    std::vector<std::uint32_t> words { static_cast<std::uint32_t>(text.size() + 1) };
    std::vector<std::uint32_t> padded((text.size() + 1 + 3) / 4, 0);
    std::memcpy(padded.data(), text.data(), text.size());
    words.insert(words.end(), padded.begin(), padded.end());
    return words;
}

// Errors are left for the client to notice: it may have hung up already.
void SendWords(int socket, const std::vector<std::uint32_t>& words)
{
    // MSG_NOSIGNAL turns a send after the client has closed its end into a failed call, where a
    // plain send would raise SIGPIPE and end the test process.
    [[maybe_unused]] const ssize_t sent
        = send(socket, words.data(), words.size() * 4, MSG_NOSIGNAL);
}

// Plays a compositor until the client closes its end.
void FakeCompositor(int socket, std::vector<Global> globals, Behaviour behaviour)
{
    std::vector<std::uint32_t> pending;
    // The id that the client picked for its registry in get_registry. Bind requests are told apart
    // from display requests by this id.
    std::uint32_t registry = 0;
    // The first sync is answered with the globals and every later sync with the events of the
    // outputs bound since.
    bool listed = false;
    std::map<std::uint32_t, std::size_t> bound; // object id -> index in globals
    std::vector<std::uint32_t> words;
    std::vector<char> bytes;
    char chunk[4096];
    while (true) {
        const ssize_t got = read(socket, chunk, sizeof chunk);
        if (got <= 0)
            return;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // The socket is a byte stream, so a message may be split across reads or several may
        // arrive in one read. Whole messages are cut from the front, and the rest waits for the
        // next read.
        while (bytes.size() >= 8) {
            std::uint32_t header[2];
            std::memcpy(header, bytes.data(), 8);
            const std::size_t size = header[1] >> 16;
            // The message is not all here yet; keep the bytes and read again.
            if (bytes.size() < size)
                break;
            std::vector<std::uint32_t> message(size / 4);
            std::memcpy(message.data(), bytes.data(), size);
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(size));
            const std::uint32_t object = message[0];
            const std::uint16_t opcode = header[1] & 0xFFFF;
            // Requests are still read, so the client's writes never fill the socket, but nothing
            // comes back: the client can only time out.
            if (behaviour == Behaviour::silent)
                continue;
            // Object 1 is the display. Its get_registry request carries the registry's new id as
            // its only argument, in message[2].
            if (object == 1 && opcode == 1) { // get_registry
                registry = message[2];
                if (behaviour == Behaviour::error)
                    SendWords(socket, Event(1, 0, { 1, 0, 0, 0 }));
                if (behaviour == Behaviour::garbage)
                    SendWords(socket, { 1, 4u << 16 });
            } else if (object == 1 && opcode == 0) { // sync
                if (!listed) {
                    for (std::size_t index = 0; index < globals.size(); ++index) {
                        // Global names start at 100, so a bind can find its entry again by
                        // subtracting 100. The third global is named 102.
                        std::vector<std::uint32_t> arguments { static_cast<std::uint32_t>(
                            100 + index) };
                        for (std::uint32_t word : StringWords(globals[index].interface))
                            arguments.push_back(word);
                        arguments.push_back(globals[index].version);
                        SendWords(socket, Event(registry, 0, arguments));
                    }
                    listed = true;
                    // The hang-up comes after the globals but before the sync's done event, so the
                    // client's round trip never completes.
                    if (behaviour == Behaviour::hangs_up) {
                        shutdown(socket, SHUT_RDWR);
                        return;
                    }
                } else {
                    // bound is a map, so outputs answer in order of object id, each with geometry,
                    // then a scale if one is set, then done (opcode 2).
                    for (const auto& [id, index] : bound) {
                        SendWords(socket,
                            Event(id, 0, { 0, 0, 300, 200, 0 })); // geometry, strings left out
                        // With no scale there is no scale event, and the cases in the first test
                        // expect such an output to count as 1.
                        if (globals[index].scale)
                            SendWords(socket,
                                Event(
                                    id, 3, { static_cast<std::uint32_t>(*globals[index].scale) }));
                        SendWords(socket, Event(id, 2, {}));
                    }
                }
                // Opcode 0 on the sync's callback is its done event. It goes after everything
                // else, so the client has seen all of this round's answers before its round trip
                // ends.
                SendWords(socket, Event(message[2], 0, { 0 }));
            } else if (object == registry && opcode == 0) { // bind: name, interface, version, id
                // A bind's arguments are name, interface string, version and new id. The string's
                // length varies, so the id is taken from the end and the name from the front.
                bound[message.back()] = message[2] - 100;
            }
        }
    }
}

// Runs the fake compositor on one end of a socket pair in its own thread and asks on the other
// end.
std::optional<int> Ask(std::vector<Global> globals, Behaviour behaviour = Behaviour::answers,
    std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0)
        return std::nullopt;
    std::thread compositor(FakeCompositor, sockets[1], std::move(globals), behaviour);
    const std::optional<int> scale = AskLargestOutputScale(sockets[0], timeout);
    // Shutting down the client's end makes the compositor's read return 0, so the join cannot wait
    // forever, even after a silent compositor.
    shutdown(sockets[0], SHUT_RDWR);
    compositor.join();
    // The sockets are closed only after the join, because the compositor thread still reads from
    // and writes to sockets[1] until then.
    close(sockets[0]);
    close(sockets[1]);
    return scale;
}

TEST(WaylandScale, TheLargestScaleOfTheOutputsTheCompositorLists)
{
    const Global seat { "wl_seat", 7, std::nullopt };
    struct Case
    {
        const char* name;
        std::vector<Global> globals;
        std::optional<int> expected;
    };
    // Outputs without a scale count as 1, a compositor without any wl_output gives no answer, and
    // only an exact "wl_output" counts as an output.
    const Case cases[] = {
        { "one output at 2", { seat, { "wl_output", 4, 2 } }, 2 },
        { "one output at 1", { { "wl_output", 3, 1 } }, 1 },
        { "the largest of several",
            { { "wl_output", 3, 1 }, seat, { "wl_output", 3, 3 }, { "wl_output", 2, 2 } }, 3 },
        { "an output too old to tell", { { "wl_output", 1, std::nullopt } }, 1 },
        { "an output that tells no scale", { { "wl_output", 3, std::nullopt } }, 1 },
        { "a name that only begins like an output's",
            { { "wl_output_manager", 3, 4 }, { "wl_output", 3, 1 } }, 1 },
        { "no output at all", { seat, { "wl_compositor", 5, std::nullopt } }, std::nullopt },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Ask(row.globals), row.expected);
    }
}

TEST(WaylandScale, ACompositorThatFailsGivesNoAnswer)
{
    const std::vector<Global> scaled { { "wl_output", 3, 2 } };
    struct Case
    {
        const char* name;
        Behaviour behaviour;
    };
    const Case cases[] = {
        { "silent", Behaviour::silent },
        { "a protocol error", Behaviour::error },
        { "a message smaller than its header", Behaviour::garbage },
        { "hanging up after the list", Behaviour::hangs_up },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A short timeout keeps the silent case quick. Every failure must give no answer rather
        // than a guess.
        EXPECT_EQ(Ask(scaled, row.behaviour, std::chrono::milliseconds(300)), std::nullopt);
    }
}

} // namespace
