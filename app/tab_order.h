// The window's focus cycle. Pure functions over the candidates the window collects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app {

struct TabCandidate
{
    std::size_t definitionIndex = 0; // position in definition order
    std::int32_t tabOrderKey = 0;
};

enum class TabDirection {
    forward,
    backward,
};

// The candidates' definition indexes in cycle order: ascending key, equal keys in reverse
// definition order.
std::vector<std::size_t> TabCycle(std::span<const TabCandidate> candidates);

// The definition index that gets the focus next: the one after (or before) `current` in the
// cycle, wrapping at both ends; the first (or last) when `current` is not in the cycle; none for
// an empty cycle.
std::optional<std::size_t> NextInTabCycle(
    std::span<const std::size_t> cycle, std::optional<std::size_t> current, TabDirection direction);

} // namespace app
