// Property reads and writes: resolving the address, the common properties from the stored values
// or the native window, and each kind's own properties.
#include "services/properties.h"

#include "app/event_dispatch.h"
#include "app/fatal_error.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "app/stored_values.h"
#include "platform/edit_control.h"
#include "platform/window.h"
#include "services/service_texts.h"

#include <algorithm>
#include <variant>

namespace services {

namespace {

// Written left and top values are clamped to plus or minus this before they are stored and
// applied.
constexpr std::int32_t kLargestCoordinate = 32627;

// The value a write carries, before it is converted to the property's type.
using WrittenValue = std::variant<std::int32_t, bool, std::string_view>;

// The result of resolving an address. Once Resolve returns, window and entry are set. exists is
// taken once, at resolution time.
struct Target
{
    app::LoadedWindow* window = nullptr;
    app::ControlEntry* entry = nullptr;
    bool exists = false;
};

// A window number that is not accepted and a window that is not loaded both give the
// window-not-loaded report. A control that is loaded but has no native window is no error here;
// exists records it and the callers decide.
Target Resolve(app::ControlRef control)
{
    Target target;
    if (app::IsAcceptedWindowNumber(control.window))
        target.window = app::FindLoadedWindow(control.window);
    if (!target.window)
        app::ReportFatalError(kWindowNotLoadedMessage);
    target.entry = app::FindControl(*target.window, control.control);
    if (!target.entry)
        app::ReportFatalError(kControlMissingMessage);
    target.exists = app::Exists(*target.entry);
    return target;
}

// Indices from kFirstKindProperty on belong to the control's kind. Lower ones are common to every
// kind.
bool IsKindProperty(std::int32_t index)
{
    return index >= app::kFirstKindProperty;
}

// A negative index, or one at or past the kind's count, makes a read give 0 and a write do
// nothing.
bool IsKnownIndex(const app::ControlEntry& entry, std::int32_t index)
{
    return index >= 0 && index < app::PropertyCount(entry.kind);
}

// The outer rectangle as the caller sees it: in the parent's client coordinates for a control,
// in screen coordinates for a top-level window.
platform::Rect PlaceOf(platform::WindowId native)
{
    // Both corners are converted, so width and height are kept. For example, screen
    // (300,200)-(380,225) in a parent whose client origin is at screen (250,150) gives
    // (50,50)-(130,75).
    platform::Rect rect = platform::GetWindowRect(native);
    const platform::WindowId parent = platform::GetParent(native);
    if (parent == platform::WindowId::none)
        return rect;
    const platform::Point topLeft = platform::ScreenToClient(parent, { rect.left, rect.top });
    const platform::Point bottomRight
        = platform::ScreenToClient(parent, { rect.right, rect.bottom });
    return platform::Rect { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y };
}

// A text written to an integer property counts as 0. true counts as 1.
std::int32_t AsInteger(const WrittenValue& value)
{
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        return *integer;
    if (const auto* boolean = std::get_if<bool>(&value))
        return *boolean ? 1 : 0;
    return 0;
}

// A number or logical written to a text property gives the empty view.
std::string_view AsTextView(const WrittenValue& value)
{
    const auto* text = std::get_if<std::string_view>(&value);
    return text ? *text : std::string_view();
}

PropertyValue ReadCommon(const Target& target, std::int32_t index)
{
    const app::ControlEntry& entry = *target.entry;
    // left and top are measured from the native window when it exists, so a move made by other
    // means shows up. Width, height and the rest come only from the stored values.
    switch (static_cast<app::CommonProperty>(index)) {
    case app::CommonProperty::left:
        return PropertyValue::Integer(target.exists ? PlaceOf(entry.native).left : entry.left);
    case app::CommonProperty::top:
        return PropertyValue::Integer(target.exists ? PlaceOf(entry.native).top : entry.top);
    case app::CommonProperty::width:
        return PropertyValue::Integer(entry.width);
    case app::CommonProperty::height:
        return PropertyValue::Integer(entry.height);
    case app::CommonProperty::tag:
        return PropertyValue::OfText(app::Text::Copy(entry.tag.View()));
    case app::CommonProperty::visible:
        return PropertyValue::Integer(entry.visible ? 1 : 0);
    case app::CommonProperty::disabled:
        return PropertyValue::Integer(entry.disabled ? 1 : 0);
    case app::CommonProperty::mousePointer:
        return PropertyValue::Integer(entry.mousePointer);
    }
    return PropertyValue::Integer(0);
}

void MoveEdge(const Target& target, app::CommonProperty edge, std::int32_t value)
{
    app::ControlEntry& entry = *target.entry;
    // The value is clamped and stored even when the control is not created. Then only the one edge
    // moves and the measured size is kept: writing 40000 to left stores 32627 and moves the
    // control there, with its width unchanged.
    const std::int32_t clamped = std::clamp(value, -kLargestCoordinate, kLargestCoordinate);
    app::StoreCommonProperty(entry, edge, clamped);
    if (!target.exists)
        return;
    platform::Rect place = PlaceOf(entry.native);
    const std::int32_t width = place.Width();
    const std::int32_t height = place.Height();
    if (edge == app::CommonProperty::left)
        place.left = clamped;
    else
        place.top = clamped;
    place.right = place.left + width;
    place.bottom = place.top + height;
    platform::MoveWindow(entry.native, place);
}

// The properties the program does not rely on keep their stored values, and nothing more.
void WriteCommon(const Target& target, std::int32_t index, const WrittenValue& value)
{
    const auto property = static_cast<app::CommonProperty>(index);
    switch (property) {
    case app::CommonProperty::left:
    case app::CommonProperty::top:
        MoveEdge(target, property, AsInteger(value));
        break;
    // Only tag takes the written text. Every other common property takes AsInteger, so a text
    // written to visible stores 0.
    case app::CommonProperty::tag:
        app::StoreTag(*target.entry, AsTextView(value));
        break;
    default:
        app::StoreCommonProperty(*target.entry, property, AsInteger(value));
        break;
    }
}

// A stored integer setting is narrowed to 32 bits on the way out.
PropertyValue ReadStored(const app::StoredSetting& setting)
{
    if (setting.type == app::SettingValue::Type::text)
        return PropertyValue::OfText(app::Text::Copy(setting.text.View()));
    return PropertyValue::Integer(static_cast<std::int32_t>(setting.integer));
}

// The alternative held by the written value chooses the StoreSetting overload: text stays text,
// and numbers and logicals widen to 64 bits.
void WriteStored(app::ControlEntry& entry, std::int32_t index, const WrittenValue& value)
{
    if (std::holds_alternative<std::string_view>(value))
        app::StoreSetting(entry, index, AsTextView(value));
    else
        app::StoreSetting(entry, index, std::int64_t { AsInteger(value) });
}

PropertyValue ReadKind(const Target& target, std::int32_t index)
{
    app::ControlEntry& entry = *target.entry;
    // The content is fetched from the native box on every read and stored before it is returned.
    // The stored setting then matches what the user typed.
    if (entry.kind == app::ControlKind::EditBox
        && index == app::IndexOf(app::EditBoxProperty::content)) {
        app::UpdateSetting(entry, index, platform::GetText(entry.native));
        return PropertyValue::OfText(app::Text::Copy(entry.Setting(index).text.View()));
    }
    // Any value other than 0 makes the box multi-line, as building and writing take it.
    if (entry.kind == app::ControlKind::EditBox
        && index == app::IndexOf(app::EditBoxProperty::multiLine))
        return PropertyValue::Integer(entry.IntegerSetting(index) != 0 ? 1 : 0);
    return ReadStored(entry.Setting(index));
}

void WriteCaption(const Target& target, std::string_view caption)
{
    app::ControlEntry& self = *target.entry;
    // The caption is stored before TitleBarStyle derives the style from the entry. The native
    // style is changed only when it differs from the derived one.
    app::UpdateSetting(self, app::IndexOf(app::WindowProperty::caption), caption);
    platform::SetText(self.native, caption);
    const platform::WindowStyle style = app::TitleBarStyle(self);
    if (platform::GetWindowStyle(self.native) != style)
        platform::SetWindowStyle(self.native, style);
}

void WriteContent(const Target& target, std::string_view content)
{
    app::ControlEntry& entry = *target.entry;
    {
        // The writing guard covers only the stored and native update, and it is gone before the
        // event is raised.
        const app::ScopedContentWrite writing(entry);
        app::UpdateSetting(entry, app::IndexOf(app::EditBoxProperty::content), content);
        platform::SetText(entry.native, content);
    }
    // Every write tells the box its content changed, once, also when the text stayed the same.
    app::EventRecord record = app::MakeEventRecord(
        target.window->windowNumber, entry.controlNumber, app::EventNumber::contentChanged);
    app::RaiseEvent(record);
}

// Applies a kind property; answers whether the native control must be replaced.
bool WriteKind(const Target& target, std::int32_t index, const WrittenValue& value)
{
    app::ControlEntry& entry = *target.entry;
    if (entry.kind == app::ControlKind::Window
        && index == app::IndexOf(app::WindowProperty::caption)) {
        WriteCaption(target, AsTextView(value));
        return false;
    }
    if (entry.kind == app::ControlKind::EditBox
        && index == app::IndexOf(app::EditBoxProperty::content)) {
        WriteContent(target, AsTextView(value));
        return false;
    }
    if (entry.kind == app::ControlKind::EditBox
        && index == app::IndexOf(app::EditBoxProperty::multiLine)) {
        // The value is normalised to 0 or 1 before the comparison. Writing 5 to a box whose stored
        // value is 3 compares 1 with 1 and changes nothing. Writing 0 to it stores 0 and asks for
        // a replacement.
        const std::int64_t multiLine = AsInteger(value) != 0 ? 1 : 0;
        if ((entry.IntegerSetting(index) != 0 ? 1 : 0) == multiLine)
            return false;
        app::UpdateSetting(entry, index, multiLine);
        return true;
    }
    // Any other kind property is only stored.
    WriteStored(entry, index, value);
    return false;
}

// Resolve comes first, then unknown indices are ignored. Common properties are written even
// without a native window; kind properties need one.
void Write(app::ControlRef control, std::int32_t index, const WrittenValue& value)
{
    const Target target = Resolve(control);
    if (!IsKnownIndex(*target.entry, index))
        return;
    if (!IsKindProperty(index)) {
        WriteCommon(target, index, value);
        return;
    }
    if (!target.exists)
        app::ReportFatalError(kControlNotCreatedMessage);
    const bool replace = WriteKind(target, index, value);
    // The replacement is only for a control, never the window's own entry, and only when its
    // native window still exists. It is passed the ControlRef, so the control is looked up anew.
    if (replace && target.entry != &target.window->Self() && app::Exists(*target.entry))
        app::ReplaceEditBox(control);
}

} // namespace

// Each factory sets one member and leaves the other at its default.
PropertyValue PropertyValue::Integer(std::int32_t value)
{
    PropertyValue result;
    result.m_integer = value;
    return result;
}

PropertyValue PropertyValue::OfText(app::Text text)
{
    PropertyValue result;
    result.m_text = std::move(text);
    return result;
}

// Other kinds take the general read route with this index and test the text. An edit box asks for
// the native length without copying the text and without refreshing the stored content.
bool ContentIsEmpty(app::ControlRef editBox)
{
    const Target target = Resolve(editBox);
    if (target.entry->kind != app::ControlKind::EditBox)
        return ReadProperty(editBox, app::IndexOf(app::EditBoxProperty::content))
            .AsText()
            .View()
            .empty();
    if (!target.exists)
        app::ReportFatalError(kControlNotCreatedMessage);
    // Every character converts to at least one byte, so no characters means no bytes.
    return platform::EditTextLength(target.entry->native) == 0;
}

// An unknown index reads as integer 0. Common properties can be read without a native window.
PropertyValue ReadProperty(app::ControlRef control, std::int32_t index)
{
    const Target target = Resolve(control);
    if (!IsKnownIndex(*target.entry, index))
        return PropertyValue::Integer(0);
    if (!IsKindProperty(index))
        return ReadCommon(target, index);
    if (!target.exists)
        app::ReportFatalError(kControlNotCreatedMessage);
    return ReadKind(target, index);
}

// The three overloads differ only in which alternative of WrittenValue they hand to Write.
void WriteProperty(app::ControlRef control, std::int32_t index, std::int32_t value)
{
    Write(control, index, value);
}

void WriteProperty(app::ControlRef control, std::int32_t index, bool value)
{
    Write(control, index, value);
}

void WriteProperty(app::ControlRef control, std::int32_t index, std::string_view value)
{
    Write(control, index, value);
}

} // namespace services
