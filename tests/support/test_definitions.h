// Window definitions for frame tests: a window shaped like the chat window, whose units tests can
// change before it is read, and handlers that record every call and react as a test asks.
#pragma once

#include "app/definition.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace support {

inline constexpr std::uint32_t kTestWindowNumber = 0x51000001;

// The units of ChatShapedWindow() in definition order, with the chat window's places, sizes,
// containers and tab stops.
enum UnitIndex : std::size_t {
    kWindowUnit = 0,
    kLabelUnit = 1, // in the group box
    kClearButtonUnit = 2,
    kSendButtonUnit = 3,
    kInputBoxUnit = 4,
    kShakeButtonUnit = 5, // in the group box
    kGroupBoxUnit = 6,
    kHistoryBoxUnit = 7,
};
inline constexpr std::size_t kMaxTestUnits = 12;

// One unit while a test shapes it; spans are filled in when the window is frozen.
struct TestUnit
{
    app::UnitDefinition unit;
    std::vector<app::Setting> settings;
    std::vector<app::Binding> bindings;

    // Replaces the setting with this property index.
    void Set(std::int32_t index, app::SettingValue value);
    template <typename Property> void Set(Property property, app::SettingValue value)
    {
        Set(static_cast<std::int32_t>(property), value);
    }
    void Set(app::WindowProperty property, std::int64_t value)
    {
        Set(property, app::SettingValue::Integer(value));
    }
    void Set(app::EditBoxProperty property, std::int64_t value)
    {
        Set(property, app::SettingValue::Integer(value));
    }
    void Set(app::ButtonProperty property, std::int64_t value)
    {
        Set(property, app::SettingValue::Integer(value));
    }
    // Removes every binding of the event.
    void Unbind(app::EventNumber event);
};

struct TestWindow
{
    std::uint32_t windowNumber = kTestWindowNumber;
    std::vector<TestUnit> units;

    TestUnit& Unit(std::size_t index) { return units.at(index); }
    // The control number of the unit with this index.
    std::uint32_t Number(std::size_t index) const { return units.at(index).unit.controlNumber; }
};

// The kind's own settings, complete and ascending from index 8, at the values the chat window
// gives them (a button's caption is empty).
std::vector<app::Setting> DefaultSettings(app::ControlKind kind);

// Appends a unit of `kind` to `window`, with the kind's default settings and every event bound to
// a recording handler for its index; returns it for further shaping.
TestUnit& AddUnit(TestWindow& window, app::ControlKind kind, std::uint32_t controlNumber,
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// A window like the chat window: the same eight units in the same order, places and containers,
// all tab-order keys 0, ASCII captions, and every event of every unit bound to a recording handler.
TestWindow ChatShapedWindow(std::uint32_t windowNumber = kTestWindowNumber);

// Copies the windows into storage that lives until the process ends (the frame keeps pointers into
// its definitions) and returns them as the frame takes them.
std::span<const app::WindowDefinition> Freeze(std::vector<TestWindow> windows);
std::span<const app::WindowDefinition> Freeze(TestWindow window);

// InitFrame with the frozen window, then LoadWindow. Runs the created handler.
void InitAndLoad(TestWindow window);

// Makes the window's created handler give the focus to `unit`.
void FocusWhenCreated(std::size_t unit);

// What a recording handler saw.
struct HandlerCall
{
    std::size_t unit = 0; // index in definition order
    app::EventNumber event = app::EventNumber::created;
    std::vector<std::int32_t> arguments;

    friend bool operator==(const HandlerCall&, const HandlerCall&) = default;
};

// Every call of a recording handler since the process started (or the log was cleared), in order.
std::vector<HandlerCall>& HandlerLog();
// The arguments of every call of one unit's event, in order.
std::vector<std::vector<std::int32_t>> CallsOf(std::size_t unit, app::EventNumber event);

// What a recording handler does after recording the call: by default it returns no value.
using Reaction = std::function<app::HandlerResult(const app::EventArguments&)>;
void React(std::size_t unit, app::EventNumber event, Reaction reaction);

// Forgets every reaction and empties the call log.
void ResetHandlers();

// The recording handler for one unit's event.
app::Handler RecordingHandler(std::size_t unit, app::EventNumber event);

} // namespace support
