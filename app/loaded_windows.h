// The table of loaded windows: each window read from its definition, with the list of its
// controls and their stored values. Windows stay loaded until the process ends, also after their
// native window is gone.
#pragma once

#include "app/definition.h"
#include "app/text.h"
#include "platform/window_id.h"

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// A stored kind setting: an integer (booleans and colors too), a text, or nothing.
struct StoredSetting
{
    SettingValue::Type type = SettingValue::Type::none;
    std::int64_t integer = 0;
    Text text;
};

struct ControlEntry
{
    const UnitDefinition* definition = nullptr;
    std::uint32_t controlNumber = 0;
    ControlKind kind = ControlKind::Window;
    std::uint32_t container = 0;
    platform::WindowId native = platform::WindowId::none;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Text tag;
    bool visible = true;
    bool disabled = false;
    std::int32_t mousePointer = 0;
    // The kind's own settings, indexed by property index - 8.
    std::vector<StoredSetting> settings;
    // Set while a write of an edit box's content replaces its text, so that the box's own change
    // notification raises no event.
    bool beingSet = false;

    StoredSetting& Setting(std::int32_t index)
    {
        return settings.at(static_cast<std::size_t>(index - kFirstKindProperty));
    }
    const StoredSetting& Setting(std::int32_t index) const
    {
        return settings.at(static_cast<std::size_t>(index - kFirstKindProperty));
    }
    std::int64_t IntegerSetting(std::int32_t index) const { return Setting(index).integer; }
    template <PropertyIndex Property> std::int64_t IntegerSetting(Property property) const
    {
        return IntegerSetting(IndexOf(property));
    }
    // A setting that holds one of the values of a choice.
    template <SettingChoice Choice, PropertyIndex Property>
    Choice SettingAs(Property property) const
    {
        return static_cast<Choice>(IntegerSetting(property));
    }
};

struct LoadedWindow
{
    const WindowDefinition* definition = nullptr;
    std::uint32_t windowNumber = 0;
    // The window itself first, then its controls in definition order.
    std::vector<ControlEntry> controls;
    // The list as it was before the window was built; put back when the window is destroyed.
    std::vector<ControlEntry> controlsAtCreation;
    // The control that gets the focus when the window is next activated: the one focused when
    // the window was left, or the one the program gave the focus while the window did not hold
    // it (still hidden, or under a message box). None once activation has given it.
    platform::WindowId rememberedFocus = platform::WindowId::none;

    ControlEntry& Self() { return controls.front(); }
    const ControlEntry& Self() const { return controls.front(); }
};

// Reads the definitions into the table, replacing what it held. Returns false, leaving the table
// empty, when a definition is malformed: no window first, a kind or setting list that does not
// fit its kind, a duplicate number, a container that is no group box of the same window, group
// boxes that hold each other.
bool LoadDefinitions(std::span<const WindowDefinition> definitions);

// A window number is accepted when its low 24 bits and its bits 24 to 27 are not zero.
bool IsAcceptedWindowNumber(std::uint32_t windowNumber);

// The loaded window with this number (searched in table order), or nullptr.
LoadedWindow* FindLoadedWindow(std::uint32_t windowNumber);
// The entry with this control number (the window itself first), or nullptr.
ControlEntry* FindControl(LoadedWindow& window, std::uint32_t controlNumber);
// The control a reference names, when its window is loaded; nullptr otherwise.
ControlEntry* FindControl(ControlRef reference);
// The window and entry whose native window is `native`.
LoadedWindow* FindWindowOfNative(platform::WindowId native);
ControlEntry* FindEntryOfNative(LoadedWindow& window, platform::WindowId native);

// True when the entry's native control is present and still a window.
bool Exists(const ControlEntry& entry);
bool AnyWindowExists();

} // namespace app
