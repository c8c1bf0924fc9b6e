// The vocabulary of window definitions: units, their settings by property index, event numbers
// and the bindings that tie events to handlers. Definitions are constant data; the frame reads
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace app {

enum class ControlKind : std::int32_t {
    Window = 1,
    EditBox = 2,
    Button = 3,
    Label = 4,
    GroupBox = 5,
};

// Names the window itself (through its own control number) or one of its controls.
struct ControlRef
{
    std::uint32_t window = 0;
    std::uint32_t control = 0;

    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// Properties 0 to 7 are shared by every kind; each kind's own list starts at 8.
enum class CommonProperty : std::int32_t {
    left = 0,
    top = 1,
    width = 2,
    height = 3,
    tag = 4,
    visible = 5,
    disabled = 6,
    mousePointer = 7,
};
inline constexpr std::int32_t kFirstKindProperty = 8;

enum class WindowProperty : std::int32_t {
    caption = 8,
    border = 9,
    backColor = 10,
    backPicture = 11,
    pictureMode = 12,
    backMusic = 13,
    musicPlayMode = 14,
    controlBox = 15,
    maxButton = 16,
    minButton = 17,
    placement = 18,
    movable = 19,
    icon = 20,
    enterMovesFocus = 21,
    escCloses = 22,
    f1OpensHelp = 23,
    helpFile = 24,
    helpContext = 25,
    showInTaskbar = 26,
    dragByClientArea = 27,
    shape = 28,
    alwaysOnTop = 29,
    keepTitleActive = 30,
    className = 31,
    last = className,
};

enum class EditBoxProperty : std::int32_t {
    content = 8,
    border = 9,
    textColor = 10,
    backColor = 11,
    font = 12,
    hideSelection = 13,
    maxLength = 14,
    multiLine = 15,
    scrollBars = 16,
    alignment = 17,
    inputMode = 18,
    passwordChar = 19,
    caseConversion = 20,
    spinMode = 21,
    spinMin = 22,
    spinMax = 23,
    selStart = 24,
    selLength = 25,
    selText = 26,
    dataSource = 27,
    dataColumn = 28,
    last = dataColumn,
};

enum class ButtonProperty : std::int32_t {
    picture = 8,
    buttonType = 9,
    caption = 10,
    alignment = 11,
    verticalAlignment = 12,
    font = 13,
    last = font,
};

enum class LabelProperty : std::int32_t {
    caption = 8,
    effect = 9,
    border = 10,
    gradientBorderWidth = 11,
    gradientBorderColor1 = 12,
    gradientBorderColor2 = 13,
    gradientBorderColor3 = 14,
    font = 15,
    textColor = 16,
    backColor = 17,
    backPicture = 18,
    pictureMode = 19,
    gradientBackMode = 20,
    gradientBackColor1 = 21,
    gradientBackColor2 = 22,
    gradientBackColor3 = 23,
    alignment = 24,
    wordWrap = 25,
    verticalAlignment = 26,
    dataSource = 27,
    dataColumn = 28,
    last = dataColumn,
};

enum class GroupBoxProperty : std::int32_t {
    caption = 8,
    alignment = 9,
    textColor = 10,
    backColor = 11,
    font = 12,
    last = font,
};

template <typename Property>
concept PropertyIndex = std::is_same_v<Property, CommonProperty> || std::is_same_v<Property,
    WindowProperty> || std::is_same_v<Property, EditBoxProperty> || std::is_same_v<Property,
    ButtonProperty> || std::is_same_v<Property, LabelProperty> || std::is_same_v<Property,
    GroupBoxProperty>;

// The raw index of a named property, for the tables that are addressed by number.
template <PropertyIndex Property> constexpr std::int32_t IndexOf(Property property)
{
    return static_cast<std::int32_t>(property);
}

// How many properties a kind has in all, the common ones included; 0 for an unknown kind.
constexpr std::int32_t PropertyCount(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Window:
        return IndexOf(WindowProperty::last) + 1;
    case ControlKind::EditBox:
        return IndexOf(EditBoxProperty::last) + 1;
    case ControlKind::Button:
        return IndexOf(ButtonProperty::last) + 1;
    case ControlKind::Label:
        return IndexOf(LabelProperty::last) + 1;
    case ControlKind::GroupBox:
        return IndexOf(GroupBoxProperty::last) + 1;
    }
    return 0;
}

// One of the five kinds; every one of them has properties and events.
constexpr bool IsKnownKind(ControlKind kind)
{
    return PropertyCount(kind) > 0;
}

// The values of the settings the frame acts on.
enum class WindowBorder : std::int32_t {
    none = 0,
    fixedDialog = 2, // a title bar and a thin frame, not resizable
};

enum class Placement : std::int32_t {
    asDefined = 0, // at the window's own left and top
    centred = 1,   // centred on the whole screen
    minimized = 2,
    maximized = 3,
};

enum class EditBoxBorder : std::int32_t {
    none = 0,
    sunken = 1,
};

enum class ScrollBars : std::int32_t {
    none = 0,
    horizontal = 1,
    vertical = 2,
    both = 3,
};

enum class InputMode : std::int32_t {
    ordinary = 0,
    readOnly = 1,
};

enum class ButtonType : std::int32_t {
    ordinary = 0,
    defaultButton = 1, // clicked by Enter anywhere in the window
};

template <typename Choice>
concept SettingChoice = std::is_same_v<Choice, WindowBorder> || std::is_same_v<Choice,
    Placement> || std::is_same_v<Choice, EditBoxBorder> || std::is_same_v<Choice,
    ScrollBars> || std::is_same_v<Choice, InputMode> || std::is_same_v<Choice, ButtonType>;

// Numbers from 0 up belong to the unit's kind, negative ones are shared by every kind.
enum class EventNumber : std::int32_t {
    created = 0,        // window
    clicked = 0,        // button
    contentChanged = 0, // edit box
    closeQuery = 1,
    destroyed = 2,
    afterCreated = 3,
    afterCreatedLate = 4,
    activated = 5,
    deactivated = 6,
    firstActivated = 8,
    closeQueryFirst = 12,
    leftButtonDown = -1,
    leftButtonUp = -2,
    leftDoubleClick = -3,
    rightButtonDown = -4,
    rightButtonUp = -5,
    mouseMoved = -6,
    gotFocus = -7,
    lostFocus = -8,
    keyPressed = -9,
    keyReleased = -10,
    character = -11,
    wheel = -12,
};

// Color value that stands for the platform's button-face color.
inline constexpr std::int64_t kButtonFaceColor = 0xFF000000;

// One setting of a unit's definition: an integer (booleans and colors included), a text, or
// nothing (a picture, font or sound that is not set).
struct SettingValue
{
    enum class Type { none, integer, text };

    Type type = Type::none;
    std::int64_t integer = 0;
    std::string_view text; // GBK bytes

    static constexpr SettingValue None() { return {}; }
    static constexpr SettingValue Integer(std::int64_t value)
    {
        return { Type::integer, value, {} };
    }
    template <SettingChoice Choice> static constexpr SettingValue Of(Choice choice)
    {
        return Integer(static_cast<std::int64_t>(choice));
    }
    static constexpr SettingValue Text(std::string_view value) { return { Type::text, 0, value }; }
};

struct Setting
{
    std::int32_t index = 0;
    SettingValue value;
};

inline constexpr std::int32_t kMaxEventArguments = 5;

struct EventArguments
{
    std::array<std::int32_t, kMaxEventArguments> values {};
    std::int32_t count = 0;
};

// A handler either returns nothing or one 32-bit value; the frame tells the two apart.
using HandlerResult = std::optional<std::int32_t>;
using Handler = HandlerResult (*)(const EventArguments&);

// Adapts a plain function taking up to five 32-bit integers and returning void or a 32-bit value
// to the Handler signature, so that bindings can name handlers as they are written.
template <auto function> HandlerResult BindHandler(const EventArguments& arguments)
{
    const auto& v = arguments.values;
    auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_invocable_v<decltype(function)>)
            return function();
        else if constexpr (std::is_invocable_v<decltype(function), std::int32_t>)
            return function(v[0]);
        else if constexpr (std::is_invocable_v<decltype(function), std::int32_t, std::int32_t>)
            return function(v[0], v[1]);
        else if constexpr (std::is_invocable_v<decltype(function), std::int32_t, std::int32_t,
                               std::int32_t>)
            return function(v[0], v[1], v[2]);
        else if constexpr (std::is_invocable_v<decltype(function), std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t>)
            return function(v[0], v[1], v[2], v[3]);
        else
            return function(v[0], v[1], v[2], v[3], v[4]);
    };
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        return std::nullopt;
    } else {
        return static_cast<std::int32_t>(call());
    }
}

struct Binding
{
    EventNumber event = EventNumber::created;
    Handler handler = nullptr; // none counts as no binding
};

struct UnitDefinition
{
    ControlKind kind = ControlKind::Window;
    // What screen readers call a control (GBK); empty leaves it to the control's own text. The
    // window is always called by its caption.
    std::string_view accessibleName;
    std::uint32_t controlNumber = 0;
    std::uint32_t container = 0; // a group box's control number, or 0 for the window
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool visible = true;
    bool disabled = false;
    bool tabStop = false;
    std::int32_t tabOrderKey = 0;
    std::string_view tag;
    std::int32_t mousePointer = 0;
    std::span<const Binding> bindings;
    // The kind's own settings, one per property index from 8, ascending and complete.
    std::span<const Setting> settings;
};

struct WindowDefinition
{
    std::uint32_t windowNumber = 0;
    // The window first, then its controls, in definition order.
    std::span<const UnitDefinition> units;
};

} // namespace app
