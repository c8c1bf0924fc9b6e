// Inside the Qt backend only: the scale factor a Wayland compositor gives its outputs, asked over
// the compositor's socket before the toolkit starts.
#pragma once

#include <chrono>
#include <optional>

namespace platform::detail {

// The largest scale factor among the outputs of the compositor that WAYLAND_DISPLAY names (a
// socket in XDG_RUNTIME_DIR, or a whole path): each output's integer scale, 1 where an output
// gives none. A compositor with a fractional scale gives the next whole number above it.
// std::nullopt when WAYLAND_DISPLAY is not set, no compositor listens there, it lists no output,
// or it does not answer within `timeout`. Opens a connection of its own and closes it before
// returning; never blocks for longer than `timeout`.
std::optional<int> LargestWaylandOutputScale(std::chrono::milliseconds timeout);

// The same over a stream socket already connected to a compositor, which is left open. Answers
// std::nullopt also when the compositor reports an error or sends what is not its protocol.
std::optional<int> AskLargestOutputScale(int socket, std::chrono::milliseconds timeout);

} // namespace platform::detail
