// The chat window's definition: unit order and numbers, complete setting lists, containment,
// the bindings and the window settings its keyboard and frame behaviour depend on.
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/texts.h"
#include "chat/window_definition.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using app::ControlKind;

// The chat window is the first definition the module returns, and the next test asserts it is the
// only one.
const app::WindowDefinition& ChatWindow()
{
    return chat::ChatWindowDefinitions().front();
}

// Linear search over the window's units by control number. It returns null when nothing matches,
// so every caller asserts non-null before dereferencing.
const app::UnitDefinition* FindUnit(std::uint32_t controlNumber)
{
    for (const app::UnitDefinition& unit : ChatWindow().units) {
        if (unit.controlNumber == controlNumber)
            return &unit;
    }
    return nullptr;
}

// Finds the setting whose index equals the property's enum value. A missing setting records a
// non-fatal failure and returns a default SettingValue, so the caller's checks run on that default
// value instead of crashing.
template <typename PropertyEnum>
app::SettingValue SettingOf(const app::UnitDefinition& unit, PropertyEnum property)
{
    const auto index = static_cast<std::int32_t>(property);
    for (const app::Setting& setting : unit.settings) {
        if (setting.index == index)
            return setting.value;
    }
    ADD_FAILURE() << "no setting " << index;
    return {};
}

// The rows follow the definition order, starting with the window unit itself. Only the buttons and
// edit boxes are tab stops, and every unit shares the same defaults: tab order key 0, visible,
// enabled, empty tag and pointer 0.
TEST(ChatWindowDefinition, HoldsOneWindowWithItsUnitsInDefinitionOrder)
{
    ASSERT_EQ(chat::ChatWindowDefinitions().size(), 1u);
    EXPECT_EQ(ChatWindow().windowNumber, 0x52010001u);

    struct UnitRow
    {
        const char* name;
        std::uint32_t controlNumber;
        ControlKind kind;
        bool tabStop;
    };
    const UnitRow rows[] = {
        { "window", chat::kChatWindow.control, ControlKind::Window, false },
        { "hint label", chat::标签1.control, ControlKind::Label, false },
        { "clear button", chat::按钮3.control, ControlKind::Button, true },
        { "send button", chat::按钮2.control, ControlKind::Button, true },
        { "input box", chat::编辑框2.control, ControlKind::EditBox, true },
        { "shake button", chat::按钮1.control, ControlKind::Button, true },
        { "frame", chat::分组框1.control, ControlKind::GroupBox, false },
        { "history box", chat::编辑框1.control, ControlKind::EditBox, true },
    };
    const auto units = ChatWindow().units;
    // The size is asserted first so that indexing rows[i] in the loop stays in range.
    ASSERT_EQ(units.size(), std::size(rows));
    for (std::size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(units[i].controlNumber, rows[i].controlNumber);
        EXPECT_EQ(units[i].kind, rows[i].kind);
        EXPECT_EQ(units[i].tabStop, rows[i].tabStop);
        EXPECT_EQ(units[i].tabOrderKey, 0);
        EXPECT_TRUE(units[i].visible);
        EXPECT_FALSE(units[i].disabled);
        EXPECT_EQ(units[i].tag, "");
        EXPECT_EQ(units[i].mousePointer, 0);
    }
    EXPECT_EQ(chat::kChatWindow.control, 0x06010000u);
}

// Settings start at kFirstKindProperty, so a kind with PropertyCount properties must carry exactly
// that count minus the first index, numbered one after another with no gap or repeat. For example,
// if the first kind property were 3 and the count 10, there would be seven settings indexed 3 to
// 9.
TEST(ChatWindowDefinition, EveryUnitHasOneSettingPerPropertyOfItsKind)
{
    for (const app::UnitDefinition& unit : ChatWindow().units) {
        SCOPED_TRACE(unit.controlNumber);
        const std::int32_t count = app::PropertyCount(unit.kind);
        ASSERT_EQ(static_cast<std::int32_t>(unit.settings.size()), count - app::kFirstKindProperty);
        for (std::size_t i = 0; i < unit.settings.size(); ++i)
            EXPECT_EQ(
                unit.settings[i].index, app::kFirstKindProperty + static_cast<std::int32_t>(i));
    }
}

TEST(ChatWindowDefinition, HintAndShakeLieInsideTheFrameAndEverythingInsideTheClientArea)
{
    const app::UnitDefinition* frame = FindUnit(chat::分组框1.control);
    ASSERT_NE(frame, nullptr);
    // subspan(1) skips the window unit at the front, whose container is checked separately after
    // the loop as 0.
    for (const app::UnitDefinition& unit : ChatWindow().units.subspan(1)) {
        SCOPED_TRACE(unit.controlNumber);
        const bool inFrame = unit.controlNumber == chat::标签1.control
            || unit.controlNumber == chat::按钮1.control;
        EXPECT_EQ(unit.container, inFrame ? chat::分组框1.control : 0u);
        // Coordinates are relative to the container, so each control must fit inside it.
        const std::int32_t containerWidth = inFrame ? frame->width : 362;
        const std::int32_t containerHeight = inFrame ? frame->height : 312;
        EXPECT_GE(unit.left, 0);
        EXPECT_GE(unit.top, 0);
        // Edges may touch the container's edge but not pass it: a left of 0 with a width equal to
        // the container's width passes.
        EXPECT_LE(unit.left + unit.width, containerWidth);
        EXPECT_LE(unit.top + unit.height, containerHeight);
    }
    EXPECT_EQ(ChatWindow().units.front().container, 0u);
}

// Each listed unit must carry exactly one binding with the given event and handler. The total
// count over all units then rules out an extra binding on any unit not listed.
TEST(ChatWindowDefinition, BindsExactlyTheFiveHandlers)
{
    struct BindingRow
    {
        const char* name;
        std::uint32_t controlNumber;
        app::EventNumber event;
        app::Handler handler;
    };
    // Handlers are compared as the addresses of BindHandler instantiations, so a binding with the
    // right event but a different function fails.
    const BindingRow rows[] = {
        { "created", chat::kChatWindow.control, app::EventNumber::created,
            &app::BindHandler<&chat::OnWindowCreated> },
        { "send", chat::按钮2.control, app::EventNumber::clicked,
            &app::BindHandler<&chat::OnSendClicked> },
        { "enter", chat::编辑框2.control, app::EventNumber::keyPressed,
            &app::BindHandler<&chat::OnInputKeyPressed> },
        { "shake", chat::按钮1.control, app::EventNumber::clicked,
            &app::BindHandler<&chat::OnShakeClicked> },
        { "clear", chat::按钮3.control, app::EventNumber::clicked,
            &app::BindHandler<&chat::OnClearClicked> },
    };
    for (const BindingRow& row : rows) {
        SCOPED_TRACE(row.name);
        const app::UnitDefinition* unit = FindUnit(row.controlNumber);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->bindings.size(), 1u);
        EXPECT_EQ(unit->bindings[0].event, row.event);
        EXPECT_EQ(unit->bindings[0].handler, row.handler);
    }

    std::size_t bindingCount = 0;
    for (const app::UnitDefinition& unit : ChatWindow().units)
        bindingCount += unit.bindings.size();
    EXPECT_EQ(bindingCount, std::size(rows));
}

TEST(ChatWindowDefinition, WindowHasAFixedCentredFrameThatEscCloses)
{
    const app::UnitDefinition& window = ChatWindow().units.front();
    using app::WindowProperty;
    // The lambda checks that each window setting is stored as an integer before returning it, so a
    // setting stored as another type fails here instead of reading an unused integer field.
    const auto integer = [&](WindowProperty property) {
        const app::SettingValue value = SettingOf(window, property);
        EXPECT_EQ(value.type, app::SettingValue::Type::integer);
        return value.integer;
    };
    EXPECT_EQ(integer(WindowProperty::escCloses), 1);
    EXPECT_EQ(integer(WindowProperty::enterMovesFocus), 0);
    EXPECT_EQ(integer(WindowProperty::maxButton), 0);
    EXPECT_EQ(integer(WindowProperty::minButton), 1);
    EXPECT_EQ(integer(WindowProperty::border), 2);
    EXPECT_EQ(integer(WindowProperty::placement), 1);
    // This is the outer size; the client-area bounds in the containment test are 13 narrower and
    // 33 shorter.
    EXPECT_EQ(window.width, 375);
    EXPECT_EQ(window.height, 345);
}

// Each button's caption setting must be text equal to its constant from texts.h, which ties the
// definition to the constants checked in texts_test.
TEST(ChatWindowDefinition, ButtonsCarryTheirOwnCaptionsAndTheHistoryBoxStartsSingleLine)
{
    struct CaptionRow
    {
        const char* name;
        std::uint32_t controlNumber;
        std::string_view caption;
    };
    const CaptionRow rows[] = {
        { "shake", chat::按钮1.control, chat::kShakeCaption },
        { "send", chat::按钮2.control, chat::kSendCaption },
        { "clear", chat::按钮3.control, chat::kClearCaption },
    };
    for (const CaptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const app::UnitDefinition* unit = FindUnit(row.controlNumber);
        ASSERT_NE(unit, nullptr);
        const app::SettingValue caption = SettingOf(*unit, app::ButtonProperty::caption);
        EXPECT_EQ(caption.type, app::SettingValue::Type::text);
        EXPECT_EQ(caption.text, row.caption);
    }

    // selText is present but has type none, which shows that a setting can exist without a value;
    // SettingOf still finds it by its index.
    const app::UnitDefinition* history = FindUnit(chat::编辑框1.control);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(SettingOf(*history, app::EditBoxProperty::multiLine).integer, 0);
    EXPECT_EQ(SettingOf(*history, app::EditBoxProperty::scrollBars).integer, 2);
    EXPECT_EQ(
        SettingOf(*history, app::EditBoxProperty::selText).type, app::SettingValue::Type::none);
}

} // namespace
