// The focus cycle: ascending keys, equal keys in reverse definition order, wrapping both ways.
#include "app/tab_order.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using app::NextInTabCycle;
using app::TabCandidate;
using app::TabCycle;
using app::TabDirection;
using Cycle = std::vector<std::size_t>;

// Candidates are {unit, key} pairs; among equal keys, the higher unit number, which is later in
// definition order, comes first.
TEST(TabOrder, EqualKeysAreTakenInReverseDefinitionOrder)
{
    // The chat window's tab stops, all with key 0: 按钮3, 按钮2, 编辑框2, 按钮1, 编辑框1.
    const TabCandidate chat[] = { { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 7, 0 } };
    EXPECT_EQ(TabCycle(chat), (Cycle { 7, 5, 4, 3, 2 }));
}

TEST(TabOrder, KeysSortAscendingBeforeDefinitionOrder)
{
    struct Row
    {
        const char* name;
        std::vector<TabCandidate> candidates;
        Cycle expected;
    };
    // In the ties row, key 0 gives units 4 then 2 and key 1 gives 3 then 1; the out-of-order row
    // shows that the order comes from the unit number, not from the position in the list.
    const Row rows[] = {
        { "distinct keys", { { 1, 3 }, { 2, 1 }, { 3, 2 } }, { 2, 3, 1 } },
        { "negative keys first", { { 1, 0 }, { 2, -5 }, { 3, 7 } }, { 2, 1, 3 } },
        { "ties inside each key", { { 1, 1 }, { 2, 0 }, { 3, 1 }, { 4, 0 } }, { 4, 2, 3, 1 } },
        { "candidates given out of order", { { 9, 0 }, { 2, 0 }, { 5, 0 } }, { 9, 5, 2 } },
        { "one candidate", { { 4, 0 } }, { 4 } },
        { "none", {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TabCycle(row.candidates), row.expected);
    }
}

TEST(TabOrder, NextWrapsAtBothEndsAndStartsAtAnEndWhenTheCurrentIsNotInTheCycle)
{
    const Cycle cycle { 7, 5, 4, 3, 2 };
    struct Row
    {
        const char* name;
        std::optional<std::size_t> current;
        TabDirection direction;
        std::optional<std::size_t> expected;
    };
    // Forward moves toward the end of the cycle and wraps to its first unit; a current unit that
    // is not in the cycle, or no current unit, starts forward at the first (7) and backward at the
    // last (2).
    const Row rows[] = {
        { "forward in the middle", 4, TabDirection::forward, 3 },
        { "backward in the middle", 4, TabDirection::backward, 5 },
        { "forward from the last wraps", 2, TabDirection::forward, 7 },
        { "backward from the first wraps", 7, TabDirection::backward, 2 },
        { "forward from outside the cycle", 6, TabDirection::forward, 7 },
        { "backward from outside the cycle", 6, TabDirection::backward, 2 },
        { "forward without a current", std::nullopt, TabDirection::forward, 7 },
        { "backward without a current", std::nullopt, TabDirection::backward, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NextInTabCycle(cycle, row.current, row.direction), row.expected);
    }
}

TEST(TabOrder, SingleAndEmptyCycles)
{
    const Cycle single { 4 };
    // A one-unit cycle yields that unit in both directions; an empty cycle yields nothing, with or
    // without a current unit.
    EXPECT_EQ(NextInTabCycle(single, 4, TabDirection::forward), 4u);
    EXPECT_EQ(NextInTabCycle(single, 4, TabDirection::backward), 4u);
    EXPECT_EQ(NextInTabCycle(Cycle {}, 4, TabDirection::forward), std::nullopt);
    EXPECT_EQ(NextInTabCycle(Cycle {}, std::nullopt, TabDirection::backward), std::nullopt);
}

TEST(TabOrder, WalkingForwardVisitsEveryCandidateOnceAndBackwardRetracesIt)
{
    const Cycle cycle { 7, 5, 4, 3, 2 };
    std::optional<std::size_t> current = 4;
    Cycle forward;
    // Five forward steps from 4 visit every unit once and end on 4 again; five backward steps then
    // visit the same units in reverse order.
    for (std::size_t step = 0; step < cycle.size(); ++step) {
        current = NextInTabCycle(cycle, current, TabDirection::forward);
        forward.push_back(*current);
    }
    EXPECT_EQ(forward, (Cycle { 3, 2, 7, 5, 4 }));
    Cycle backward;
    for (std::size_t step = 0; step < cycle.size(); ++step) {
        current = NextInTabCycle(cycle, current, TabDirection::backward);
        backward.push_back(*current);
    }
    EXPECT_EQ(backward, (Cycle { 5, 7, 2, 3, 4 }));
}

} // namespace
