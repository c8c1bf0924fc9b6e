// The chat-shaped test window and the recording handlers bound to it.
#include "tests/support/test_definitions.h"

#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "platform/focus.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <utility>

namespace support {

namespace {

using app::ControlKind;
using app::EventNumber;
using app::SettingValue;

// Every event number a unit of any kind can raise; 0 stands for created, clicked and changed.
constexpr std::array kAllEvents {
    EventNumber::created,
    EventNumber::closeQuery,
    EventNumber::destroyed,
    EventNumber::afterCreated,
    EventNumber::afterCreatedLate,
    EventNumber::activated,
    EventNumber::deactivated,
    EventNumber::firstActivated,
    EventNumber::closeQueryFirst,
    EventNumber::leftButtonDown,
    EventNumber::leftButtonUp,
    EventNumber::leftDoubleClick,
    EventNumber::rightButtonDown,
    EventNumber::rightButtonUp,
    EventNumber::mouseMoved,
    EventNumber::gotFocus,
    EventNumber::lostFocus,
    EventNumber::keyPressed,
    EventNumber::keyReleased,
    EventNumber::character,
    EventNumber::wheel,
};

// A function-local static map, created on first use and kept across tests until ResetHandlers
// clears it. Its keys are a unit index and an event.
std::map<std::pair<std::size_t, EventNumber>, Reaction>& Reactions()
{
    static std::map<std::pair<std::size_t, EventNumber>, Reaction> reactions;
    return reactions;
}

// There is one instantiation per unit and event index, so a plain function pointer of type
// app::Handler still knows which pair it records. It logs the first `count` argument values and
// then runs the reaction. When there is no reaction, or the reaction is empty, it returns nullopt.
template <std::size_t unit, std::size_t eventIndex>
app::HandlerResult Record(const app::EventArguments& arguments)
{
    constexpr EventNumber event = kAllEvents[eventIndex];
    HandlerLog().push_back(HandlerCall { unit, event,
        std::vector<std::int32_t>(
            arguments.values.begin(), arguments.values.begin() + arguments.count) });
    const auto found = Reactions().find({ unit, event });
    if (found == Reactions().end() || !found->second)
        return std::nullopt;
    // A copy, so that a reaction may replace itself.
    const Reaction reaction = found->second;
    return reaction(arguments);
}

// Builds one row of the handler table: column i is the recorder for kAllEvents[i].
template <std::size_t unit, std::size_t... eventIndexes>
constexpr std::array<app::Handler, kAllEvents.size()> HandlersOfUnit(
    std::index_sequence<eventIndexes...>)
{
    return { &Record<unit, eventIndexes>... };
}

// Builds kMaxTestUnits rows of kAllEvents.size() handlers each (21 events), all at compile time.
template <std::size_t... units> constexpr auto HandlerTable(std::index_sequence<units...>)
{
    return std::array<std::array<app::Handler, kAllEvents.size()>, sizeof...(units)> {
        HandlersOfUnit<units>(std::make_index_sequence<kAllEvents.size()>())...
    };
}

constexpr auto kHandlers = HandlerTable(std::make_index_sequence<kMaxTestUnits>());

struct Place
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Numbers the values one after another from kFirstKindProperty, so the list order must match the
// kind's property numbers. For example, a button's caption, which is the third value, gets
// kFirstKindProperty + 2.
std::vector<app::Setting> Settings(std::initializer_list<SettingValue> values)
{
    std::vector<app::Setting> settings;
    std::int32_t index = app::kFirstKindProperty;
    for (const SettingValue& value : values)
        settings.push_back(app::Setting { index++, value });
    return settings;
}

// Binds a recording handler to every event. `unitIndex` must be the unit's position in the window,
// because the reactions and the log are keyed by it. From kMaxTestUnits on, the bound handlers are
// null.
TestUnit MakeUnit(ControlKind kind, std::uint32_t controlNumber, std::uint32_t container,
    Place place, bool tabStop, std::size_t unitIndex)
{
    TestUnit unit;
    unit.unit.kind = kind;
    unit.unit.controlNumber = controlNumber;
    unit.unit.container = container;
    unit.unit.left = place.left;
    unit.unit.top = place.top;
    unit.unit.width = place.width;
    unit.unit.height = place.height;
    unit.unit.tabStop = tabStop;
    unit.settings = DefaultSettings(kind);
    for (const EventNumber event : kAllEvents)
        unit.bindings.push_back(app::Binding { event, RecordingHandler(unitIndex, event) });
    return unit;
}

} // namespace

// Overwrites every setting with that index. An index the unit does not have is ignored silently;
// no setting is added.
void TestUnit::Set(std::int32_t index, SettingValue value)
{
    for (app::Setting& setting : settings) {
        if (setting.index == index)
            setting.value = value;
    }
}

// Removes every binding of that event, so the frame finds no handler for it on this unit.
void TestUnit::Unbind(EventNumber event)
{
    std::erase_if(
        bindings, [event](const app::Binding& binding) { return binding.event == event; });
}

// Gives one value per property of the kind, in property order. A kind not listed here gets no
// settings.
std::vector<app::Setting> DefaultSettings(ControlKind kind)
{
    const SettingValue none = SettingValue::None();
    const SettingValue empty = SettingValue::Text("");
    const SettingValue buttonFace = SettingValue::Integer(app::kButtonFaceColor);
    const SettingValue black = SettingValue::Integer(0x000000);
    const SettingValue white = SettingValue::Integer(0xFFFFFF);
    const SettingValue gray = SettingValue::Integer(0x808080);
    auto integer = [](std::int64_t value) { return SettingValue::Integer(value); };
    switch (kind) {
    case ControlKind::Window:
        // caption, border, backColor, backPicture, pictureMode, backMusic, musicPlayMode,
        // controlBox, maxButton, minButton, placement, movable, icon, enterMovesFocus, escCloses,
        // f1OpensHelp, helpFile, helpContext, showInTaskbar, dragByClientArea, shape, alwaysOnTop,
        // keepTitleActive, className
        return Settings({ empty, integer(2), buttonFace, none, integer(1), none, integer(0),
            integer(1), integer(0), integer(1), integer(1), integer(1), none, integer(0),
            integer(1), integer(0), empty, integer(0), integer(1), integer(0), integer(0),
            integer(0), integer(0), empty });
    case ControlKind::EditBox:
        // content, border, textColor, backColor, font, hideSelection, maxLength, multiLine,
        // scrollBars, alignment, inputMode, passwordChar, caseConversion, spinMode, spinMin,
        // spinMax, selStart, selLength, selText, dataSource, dataColumn
        return Settings({ empty, integer(1), black, white, none, integer(1), integer(0), integer(0),
            integer(2), integer(0), integer(0), SettingValue::Text("*"), integer(0), integer(0),
            integer(0), integer(100), integer(0), integer(0), none, empty, empty });
    case ControlKind::Button:
        // picture, buttonType, caption, alignment, verticalAlignment, font
        return Settings({ none, integer(0), empty, integer(1), integer(1), none });
    case ControlKind::Label:
        // caption, effect, border, gradientBorderWidth, three gradient border colors, font,
        // textColor, backColor, backPicture, pictureMode, gradientBackMode, three gradient back
        // colors, alignment, wordWrap, verticalAlignment, dataSource, dataColumn
        return Settings({ empty, integer(0), integer(0), integer(8), gray, white, gray, none, black,
            buttonFace, none, integer(1), integer(0), gray, white, gray, integer(0), integer(0),
            integer(1), empty, empty });
    case ControlKind::GroupBox:
        // caption, alignment, textColor, backColor, font
        return Settings({ empty, integer(0), black, buttonFace, none });
    }
    return {};
}

// Only edit boxes and buttons get a tab stop, and the container is always 0. The unit index is the
// current count, so the recorder matches the unit's position. The returned reference stays valid
// only until the next unit is added, because the vector may reallocate.
TestUnit& AddUnit(TestWindow& window, ControlKind kind, std::uint32_t controlNumber,
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    const bool tabStop = kind == ControlKind::EditBox || kind == ControlKind::Button;
    window.units.push_back(MakeUnit(
        kind, controlNumber, 0, { left, top, width, height }, tabStop, window.units.size()));
    return window.units.back();
}

// The push order must match the unit constants (kWindowUnit, kLabelUnit and so on), because each
// recorder and each later Unit() lookup uses that position. The label and the shake button name
// the group box as their container.
TestWindow ChatShapedWindow(std::uint32_t windowNumber)
{
    constexpr std::uint32_t kGroupBox = 0x16010004;
    TestWindow window;
    window.windowNumber = windowNumber;
    auto& units = window.units;
    units.push_back(
        MakeUnit(ControlKind::Window, 0x06010000, 0, { 50, 50, 375, 345 }, false, kWindowUnit));
    units.push_back(
        MakeUnit(ControlKind::Label, 0x16010041, kGroupBox, { 97, 9, 109, 24 }, false, kLabelUnit));
    units.push_back(
        MakeUnit(ControlKind::Button, 0x16010029, 0, { 11, 228, 88, 28 }, true, kClearButtonUnit));
    units.push_back(
        MakeUnit(ControlKind::Button, 0x16010007, 0, { 288, 227, 48, 28 }, true, kSendButtonUnit));
    units.push_back(
        MakeUnit(ControlKind::EditBox, 0x16010006, 0, { 8, 264, 352, 48 }, true, kInputBoxUnit));
    units.push_back(MakeUnit(
        ControlKind::Button, 0x16010005, kGroupBox, { 211, 6, 48, 28 }, true, kShakeButtonUnit));
    units.push_back(
        MakeUnit(ControlKind::GroupBox, kGroupBox, 0, { 10, 222, 352, 34 }, false, kGroupBoxUnit));
    units.push_back(
        MakeUnit(ControlKind::EditBox, 0x16010002, 0, { 8, 8, 352, 216 }, true, kHistoryBoxUnit));
    window.Unit(kLabelUnit).Set(app::LabelProperty::caption, SettingValue::Text("hint"));
    window.Unit(kClearButtonUnit).Set(app::ButtonProperty::caption, SettingValue::Text("Clear"));
    window.Unit(kSendButtonUnit).Set(app::ButtonProperty::caption, SettingValue::Text("Send"));
    window.Unit(kShakeButtonUnit).Set(app::ButtonProperty::caption, SettingValue::Text("Shake"));
    return window;
}

// Each call adds a new set of windows, units and definitions. Deques never move existing elements,
// so every span returned earlier still points at live data. Settings and bindings are copied into
// each unit's definition only here, so changes made to a TestUnit after freezing are not seen by
// the frame.
std::span<const app::WindowDefinition> Freeze(std::vector<TestWindow> windows)
{
    // Never freed: the frame reads the definitions until the process ends. Deques keep every
    // element in place as more are added.
    static std::deque<TestWindow> frozenWindows;
    static std::deque<std::vector<app::UnitDefinition>> frozenUnits;
    static std::deque<std::vector<app::WindowDefinition>> frozenDefinitions;
    auto& definitions = frozenDefinitions.emplace_back();
    for (TestWindow& window : windows) {
        TestWindow& kept = frozenWindows.emplace_back(std::move(window));
        auto& units = frozenUnits.emplace_back();
        for (TestUnit& unit : kept.units) {
            unit.unit.settings = unit.settings;
            unit.unit.bindings = unit.bindings;
            units.push_back(unit.unit);
        }
        definitions.push_back(app::WindowDefinition { kept.windowNumber, units });
    }
    return definitions;
}

std::span<const app::WindowDefinition> Freeze(TestWindow window)
{
    std::vector<TestWindow> windows;
    windows.push_back(std::move(window));
    return Freeze(std::move(windows));
}

// The window number is read before the window is moved away.
void InitAndLoad(TestWindow window)
{
    const std::uint32_t windowNumber = window.windowNumber;
    app::InitFrame(Freeze(std::move(window)));
    app::LoadWindow(windowNumber);
}

// Replaces any earlier reaction to the window's created event. The lookup always uses
// kTestWindowNumber, and an index beyond that window's controls does nothing.
void FocusWhenCreated(std::size_t unit)
{
    React(kWindowUnit, EventNumber::created, [unit](const app::EventArguments&) {
        const app::LoadedWindow* window = app::FindLoadedWindow(kTestWindowNumber);
        if (window && unit < window->controls.size())
            platform::SetFocus(window->controls[unit].native);
        return app::HandlerResult {};
    });
}

std::vector<HandlerCall>& HandlerLog()
{
    static std::vector<HandlerCall> log;
    return log;
}

// Returns the arguments of the matching calls, oldest first; an empty result means the handler
// never ran.
std::vector<std::vector<std::int32_t>> CallsOf(std::size_t unit, EventNumber event)
{
    std::vector<std::vector<std::int32_t>> calls;
    for (const HandlerCall& call : HandlerLog()) {
        if (call.unit == unit && call.event == event)
            calls.push_back(call.arguments);
    }
    return calls;
}

// A second reaction for the same unit and event replaces the first.
void React(std::size_t unit, EventNumber event, Reaction reaction)
{
    Reactions()[{ unit, event }] = std::move(reaction);
}

// Bindings already frozen into definitions stay in place; only their reactions and the record of
// calls are forgotten.
void ResetHandlers()
{
    Reactions().clear();
    HandlerLog().clear();
}

// Returns nullptr when the unit is out of the table's range or the event is not one of kAllEvents.
app::Handler RecordingHandler(std::size_t unit, EventNumber event)
{
    const auto found = std::find(kAllEvents.begin(), kAllEvents.end(), event);
    if (unit >= kMaxTestUnits || found == kAllEvents.end())
        return nullptr;
    return kHandlers[unit][static_cast<std::size_t>(found - kAllEvents.begin())];
}

} // namespace support
