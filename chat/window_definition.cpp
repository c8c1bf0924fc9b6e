// The chat window's definition as constant data: places, sizes, every kind setting by property
// index, and the bindings of the five events that have handlers.
#include "chat/window_definition.h"

#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/texts.h"

#include <array>

namespace chat {
namespace {

using app::Binding;
using app::ControlKind;
using app::EventNumber;
using app::Setting;
using app::SettingValue;

// Set pairs a property with its value, storing the index that app::IndexOf gives for the property,
// so each settings array below is a flat list of index and value pairs. The PropertyIndex
// constraint limits it to the property enums such as WindowProperty or EditBoxProperty.
template <app::PropertyIndex Property> constexpr Setting Set(Property property, SettingValue value)
{
    return { app::IndexOf(property), value };
}

// Integer, Text and None are thin wrappers over SettingValue's factories, so each table line reads
// as one property and one value.
constexpr SettingValue Integer(std::int64_t value)
{
    return SettingValue::Integer(value);
}
constexpr SettingValue Text(std::string_view value)
{
    return SettingValue::Text(value);
}
constexpr SettingValue None()
{
    return SettingValue::None();
}
// Choose accepts only enumerators that satisfy app::SettingChoice, such as
// WindowBorder::fixedDialog or ScrollBars::vertical, and wraps them through SettingValue::Of
// rather than as a raw integer.
template <app::SettingChoice Choice> constexpr SettingValue Choose(Choice choice)
{
    return SettingValue::Of(choice);
}

// kOn and kOff are the integers 1 and 0 used for every on/off setting in the tables below.
constexpr SettingValue kOn = Integer(1);
constexpr SettingValue kOff = Integer(0);
// The window, the hint label and the group box all take their background from this one value, so
// the three surfaces stay the same colour.
constexpr SettingValue kButtonFace = Integer(app::kButtonFaceColor);
constexpr SettingValue kBlack = Integer(0x000000);
constexpr SettingValue kWhite = Integer(0xFFFFFF);
constexpr SettingValue kGray = Integer(0x808080);

// The window keeps the kind's defaults throughout; its title is set by the created handler.
using app::WindowProperty;
// The element type and count are deduced from the initialisers, so adding or removing a line needs
// no other edit. The maximise button is off and the minimise button on, which fits the fixed
// dialog border.
constexpr std::array kWindowSettings {
    Set(WindowProperty::caption, Text(kEmptyText)),
    Set(WindowProperty::border, Choose(app::WindowBorder::fixedDialog)),
    Set(WindowProperty::backColor, kButtonFace),
    Set(WindowProperty::backPicture, None()),
    Set(WindowProperty::pictureMode, Integer(1)),
    Set(WindowProperty::backMusic, None()),
    Set(WindowProperty::musicPlayMode, Integer(0)),
    Set(WindowProperty::controlBox, kOn),
    Set(WindowProperty::maxButton, kOff),
    Set(WindowProperty::minButton, kOn),
    Set(WindowProperty::placement, Choose(app::Placement::centred)),
    Set(WindowProperty::movable, kOn),
    Set(WindowProperty::icon, None()),
    Set(WindowProperty::enterMovesFocus, kOff),
    Set(WindowProperty::escCloses, kOn),
    Set(WindowProperty::f1OpensHelp, kOff),
    Set(WindowProperty::helpFile, Text(kEmptyText)),
    Set(WindowProperty::helpContext, Integer(0)),
    Set(WindowProperty::showInTaskbar, kOn),
    Set(WindowProperty::dragByClientArea, kOff),
    Set(WindowProperty::shape, Integer(0)),
    Set(WindowProperty::alwaysOnTop, kOff),
    Set(WindowProperty::keepTitleActive, kOff),
    Set(WindowProperty::className, Text(kEmptyText)),
};

// Both edit boxes start as identical single-line boxes; the history box becomes multi-line at
// run time, and its scroll-bar setting waits for that.
using app::EditBoxProperty;
// Both 编辑框2 and 编辑框1 point at this one array, so any line changed here changes both boxes. A
// setting that must differ between them needs its own array.
constexpr std::array kEditBoxSettings {
    Set(EditBoxProperty::content, Text(kEmptyText)),
    Set(EditBoxProperty::border, Choose(app::EditBoxBorder::sunken)),
    Set(EditBoxProperty::textColor, kBlack),
    Set(EditBoxProperty::backColor, kWhite),
    Set(EditBoxProperty::font, None()),
    Set(EditBoxProperty::hideSelection, kOn),
    Set(EditBoxProperty::maxLength, Integer(0)), // the platform's largest
    Set(EditBoxProperty::multiLine, kOff),
    Set(EditBoxProperty::scrollBars, Choose(app::ScrollBars::vertical)),
    Set(EditBoxProperty::alignment, Integer(0)), // left
    Set(EditBoxProperty::inputMode, Choose(app::InputMode::ordinary)),
    Set(EditBoxProperty::passwordChar, Text(kPasswordChar)),
    Set(EditBoxProperty::caseConversion, Integer(0)),
    Set(EditBoxProperty::spinMode, Integer(0)),
    Set(EditBoxProperty::spinMin, Integer(0)),
    Set(EditBoxProperty::spinMax, Integer(100)),
    Set(EditBoxProperty::selStart, Integer(0)),
    Set(EditBoxProperty::selLength, Integer(0)),
    Set(EditBoxProperty::selText, None()), // exists only at run time
    Set(EditBoxProperty::dataSource, Text(kEmptyText)),
    Set(EditBoxProperty::dataColumn, Text(kEmptyText)),
};

// The three buttons differ only in their captions.
using app::ButtonProperty;
// The return type fixes the count at six, so the number in the return type and the number of Set
// lines must be changed together. Only the caption varies from button to button.
constexpr std::array<Setting, 6> ButtonSettings(std::string_view caption)
{
    return {
        Set(ButtonProperty::picture, None()),
        Set(ButtonProperty::buttonType, Choose(app::ButtonType::ordinary)),
        Set(ButtonProperty::caption, Text(caption)),
        Set(ButtonProperty::alignment, Integer(1)),         // centred
        Set(ButtonProperty::verticalAlignment, Integer(1)), // centred
        Set(ButtonProperty::font, None()),
    };
}
// Each call is evaluated at compile time into its own static array. The caption views refer to the
// constants in texts.h, which live for the whole run.
constexpr auto kShakeButtonSettings = ButtonSettings(kShakeCaption);
constexpr auto kSendButtonSettings = ButtonSettings(kSendCaption);
constexpr auto kClearButtonSettings = ButtonSettings(kClearCaption);

// The gradient and picture settings are the kind's defaults; without a gradient border, a
// picture or a gradient background they have no effect.
using app::LabelProperty;
// Besides the caption, the settings that matter here are the button-face background, black text,
// left alignment, no word wrap and vertical centring.
constexpr std::array kHintLabelSettings {
    Set(LabelProperty::caption, Text(kHintCaption)),
    Set(LabelProperty::effect, Integer(0)),
    Set(LabelProperty::border, Integer(0)),
    Set(LabelProperty::gradientBorderWidth, Integer(8)),
    Set(LabelProperty::gradientBorderColor1, kGray),
    Set(LabelProperty::gradientBorderColor2, kWhite),
    Set(LabelProperty::gradientBorderColor3, kGray),
    Set(LabelProperty::font, None()),
    Set(LabelProperty::textColor, kBlack),
    Set(LabelProperty::backColor, kButtonFace),
    Set(LabelProperty::backPicture, None()),
    Set(LabelProperty::pictureMode, Integer(1)),
    Set(LabelProperty::gradientBackMode, Integer(0)),
    Set(LabelProperty::gradientBackColor1, kGray),
    Set(LabelProperty::gradientBackColor2, kWhite),
    Set(LabelProperty::gradientBackColor3, kGray),
    Set(LabelProperty::alignment, Integer(0)), // left
    Set(LabelProperty::wordWrap, kOff),
    Set(LabelProperty::verticalAlignment, Integer(1)), // centred
    Set(LabelProperty::dataSource, Text(kEmptyText)),
    Set(LabelProperty::dataColumn, Text(kEmptyText)),
};

// No title, so the group box draws only its frame.
using app::GroupBoxProperty;
// Its background matches kButtonFace, so the frame blends with the window around the label and the
// Shake button it contains.
constexpr std::array kHintFrameSettings {
    Set(GroupBoxProperty::caption, Text(kEmptyText)),
    Set(GroupBoxProperty::alignment, Integer(0)),
    Set(GroupBoxProperty::textColor, kBlack),
    Set(GroupBoxProperty::backColor, kButtonFace),
    Set(GroupBoxProperty::font, None()),
};

// Each binding ties an event number to app::BindHandler instantiated for one handler. Only five
// units carry bindings; the label, the group box and the history box pass empty ones and react to
// nothing.
constexpr std::array kWindowBindings {
    Binding { EventNumber::created, &app::BindHandler<&OnWindowCreated> },
};
constexpr std::array kSendButtonBindings {
    Binding { EventNumber::clicked, &app::BindHandler<&OnSendClicked> },
};
// The input box's key handler is what lets Enter send the message as the Send button does. The key
// it checks for is kSendKeyCode in texts.h.
constexpr std::array kInputBoxBindings {
    Binding { EventNumber::keyPressed, &app::BindHandler<&OnInputKeyPressed> },
};
constexpr std::array kShakeButtonBindings {
    Binding { EventNumber::clicked, &app::BindHandler<&OnShakeClicked> },
};
constexpr std::array kClearButtonBindings {
    Binding { EventNumber::clicked, &app::BindHandler<&OnClearClicked> },
};

// Definition order also decides the stacking: among controls of one container, the earlier lies
// on top. The window's left and top are kept as settings, but its placement centres it.
constexpr std::array kChatWindowUnits {
    app::UnitDefinition {
        .kind = ControlKind::Window,
        .accessibleName = kEmptyText,
        .controlNumber = kChatWindow.control,
        .container = 0,
        .left = 50,
        .top = 50,
        .width = 375,
        .height = 345,
        .visible = true,
        .disabled = false,
        .tabStop = false,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = kWindowBindings,
        .settings = kWindowSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::Label,
        .accessibleName = kEmptyText,
        .controlNumber = 标签1.control,
        .container = 分组框1.control,
        .left = 97,
        .top = 9,
        .width = 109,
        .height = 24,
        .visible = true,
        .disabled = false,
        .tabStop = false,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = {},
        .settings = kHintLabelSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::Button,
        .accessibleName = kEmptyText,
        .controlNumber = 按钮3.control,
        .container = 0,
        .left = 11,
        .top = 228,
        .width = 88,
        .height = 28,
        .visible = true,
        .disabled = false,
        .tabStop = true,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = kClearButtonBindings,
        .settings = kClearButtonSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::Button,
        .accessibleName = kEmptyText,
        .controlNumber = 按钮2.control,
        .container = 0,
        .left = 288,
        .top = 227,
        .width = 48,
        .height = 28,
        .visible = true,
        .disabled = false,
        .tabStop = true,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = kSendButtonBindings,
        .settings = kSendButtonSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::EditBox,
        .accessibleName = kInputBoxAccessibleName,
        .controlNumber = 编辑框2.control,
        .container = 0,
        .left = 8,
        .top = 264,
        .width = 352,
        .height = 48,
        .visible = true,
        .disabled = false,
        .tabStop = true,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = kInputBoxBindings,
        .settings = kEditBoxSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::Button,
        .accessibleName = kEmptyText,
        .controlNumber = 按钮1.control,
        .container = 分组框1.control,
        .left = 211,
        .top = 6,
        .width = 48,
        .height = 28,
        .visible = true,
        .disabled = false,
        .tabStop = true,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = kShakeButtonBindings,
        .settings = kShakeButtonSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::GroupBox,
        .accessibleName = kEmptyText,
        .controlNumber = 分组框1.control,
        .container = 0,
        .left = 10,
        .top = 222,
        .width = 352,
        .height = 34,
        .visible = true,
        .disabled = false,
        .tabStop = false,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = {},
        .settings = kHintFrameSettings,
    },
    app::UnitDefinition {
        .kind = ControlKind::EditBox,
        .accessibleName = kHistoryBoxAccessibleName,
        .controlNumber = 编辑框1.control,
        .container = 0,
        .left = 8,
        .top = 8,
        .width = 352,
        .height = 216,
        .visible = true,
        .disabled = false,
        .tabStop = true,
        .tabOrderKey = 0,
        .tag = kEmptyText,
        .mousePointer = 0,
        .bindings = {},
        .settings = kEditBoxSettings,
    },
};

// The single definition ties kChatWindowNumber to the units above in their listed order. 标签1 and
// 按钮1 name 分组框1 as their container, so their positions are relative to it. For example, 按钮1 at
// 211,6 inside the group box at 10,222 sits at 221,228 in the window. Every other unit names
// container 0.
constexpr std::array kWindowDefinitions {
    app::WindowDefinition { kChatWindowNumber, kChatWindowUnits },
};

} // namespace

// The std::array converts implicitly to a span of length one over static data, so callers may keep
// the span for the whole run.
std::span<const app::WindowDefinition> ChatWindowDefinitions()
{
    return kWindowDefinitions;
}

} // namespace chat
