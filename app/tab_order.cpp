// The focus cycle.
#include "app/tab_order.h"

#include <algorithm>

namespace app {

std::vector<std::size_t> TabCycle(std::span<const TabCandidate> candidates)
{
    std::vector<TabCandidate> sorted(candidates.begin(), candidates.end());
    // Equal keys sort by descending definition index. For example, keys 1, 0, 1 at indexes 0, 1, 2
    // give the cycle 1, 2, 0.
    std::sort(sorted.begin(), sorted.end(), [](const TabCandidate& a, const TabCandidate& b) {
        if (a.tabOrderKey != b.tabOrderKey)
            return a.tabOrderKey < b.tabOrderKey;
        return a.definitionIndex > b.definitionIndex;
    });
    std::vector<std::size_t> cycle;
    cycle.reserve(sorted.size());
    for (const TabCandidate& candidate : sorted)
        cycle.push_back(candidate.definitionIndex);
    return cycle;
}

std::optional<std::size_t> NextInTabCycle(
    std::span<const std::size_t> cycle, std::optional<std::size_t> current, TabDirection direction)
{
    if (cycle.empty())
        return std::nullopt;
    // An absent current and a current missing from the cycle are both treated as not found.
    const auto found = current ? std::find(cycle.begin(), cycle.end(), *current) : cycle.end();
    const bool forward = direction == TabDirection::forward;
    if (found == cycle.end())
        return forward ? cycle.front() : cycle.back();
    const auto position = static_cast<std::size_t>(found - cycle.begin());
    const std::size_t next
        = forward ? (position + 1) % cycle.size() : (position + cycle.size() - 1) % cycle.size();
    return cycle[next];
}

} // namespace app
