// The table of loaded windows and the checks that a definition must pass to be read.
#include "app/loaded_windows.h"

#include "app/testing.h"
#include "platform/window.h"

#include <algorithm>
#include <set>

namespace app {

namespace {

// Entries are stored by value, so pointers from FindLoadedWindow, FindControl and the other
// finders stay valid only until LoadDefinitions clears or grows the vector.
std::vector<LoadedWindow> g_windows;

// The settings must be exactly the kind's own properties, in index order. For a kind whose
// PropertyCount is kFirstKindProperty + 3, that means three settings indexed kFirstKindProperty,
// +1 and +2, which lets ControlEntry::Setting find a property at its index minus
// kFirstKindProperty.
bool SettingsFitKind(const UnitDefinition& unit)
{
    const auto expected = static_cast<std::size_t>(PropertyCount(unit.kind) - kFirstKindProperty);
    if (unit.settings.size() != expected)
        return false;
    for (std::size_t i = 0; i < unit.settings.size(); ++i) {
        if (unit.settings[i].index != kFirstKindProperty + static_cast<std::int32_t>(i))
            return false;
    }
    return true;
}

bool IsWellFormed(const WindowDefinition& definition)
{
    const auto& units = definition.units;
    // The first unit must be the window itself, with no container.
    if (!IsAcceptedWindowNumber(definition.windowNumber) || units.empty()
        || units.front().kind != ControlKind::Window || units.front().container != 0)
        return false;
    // Control numbers, the window's included, must be non-zero and unique within the definition;
    // insert reports a repeat through its second member.
    std::set<std::uint32_t> numbers;
    for (const UnitDefinition& unit : units) {
        if (!IsKnownKind(unit.kind) || !SettingsFitKind(unit) || unit.controlNumber == 0
            || !numbers.insert(unit.controlNumber).second || unit.width < 0 || unit.height < 0)
            return false;
        // Only the first unit may be a window.
        if (&unit != &units.front() && unit.kind == ControlKind::Window)
            return false;
    }
    const auto findUnit = [&](std::uint32_t controlNumber) {
        return std::find_if(units.begin(), units.end(),
            [&](const UnitDefinition& other) { return other.controlNumber == controlNumber; });
    };
    // Every container named must be another unit of this definition and must be a group box.
    for (const UnitDefinition& unit : units.subspan(1)) {
        if (unit.container == 0)
            continue;
        const auto container = findUnit(unit.container);
        if (container == units.end() || container->kind != ControlKind::GroupBox
            || container->controlNumber == unit.controlNumber)
            return false;
    }
    // Group boxes may hold group boxes, but every chain of containers must end at the window:
    // group boxes that hold each other could never be built.
    for (const UnitDefinition& unit : units.subspan(1)) {
        std::uint32_t container = unit.container;
        // Walking up the chain takes fewer than units.size() steps unless it loops. With A in B
        // and B in A the count reaches the size and the definition is rejected. findUnit cannot
        // return end here, since the loop above checked every container.
        for (std::size_t steps = 0; container != 0; ++steps) {
            if (steps == units.size())
                return false;
            container = findUnit(container)->container;
        }
    }
    return true;
}

// The entry points at its unit, so the definitions must outlive the table; texts are copied.
ControlEntry EntryFromUnit(const UnitDefinition& unit)
{
    ControlEntry entry;
    entry.definition = &unit;
    entry.controlNumber = unit.controlNumber;
    entry.kind = unit.kind;
    entry.container = unit.container;
    entry.left = unit.left;
    entry.top = unit.top;
    entry.width = unit.width;
    entry.height = unit.height;
    entry.tag = Text::Copy(unit.tag);
    entry.visible = unit.visible;
    entry.disabled = unit.disabled;
    entry.mousePointer = unit.mousePointer;
    entry.settings.reserve(unit.settings.size());
    for (const Setting& setting : unit.settings)
        entry.settings.push_back(StoredSetting {
            setting.value.type, setting.value.integer, Text::Copy(setting.value.text) });
    return entry;
}

} // namespace

bool IsAcceptedWindowNumber(std::uint32_t windowNumber)
{
    // Example: 0x01000001 is accepted, 0x00000001 fails on bits 24 to 27, and 0x0F000000 fails on
    // the low 24 bits. Bits 28 to 31 are not looked at.
    return (windowNumber & 0x00FFFFFF) != 0 && (windowNumber & 0x0F000000) != 0;
}

bool LoadDefinitions(std::span<const WindowDefinition> definitions)
{
    // Any failure empties the table, so a partly read set is never left; an empty span also
    // returns false.
    g_windows.clear();
    std::set<std::uint32_t> windowNumbers;
    for (const WindowDefinition& definition : definitions) {
        // Window numbers must also be unique across definitions.
        if (!IsWellFormed(definition) || !windowNumbers.insert(definition.windowNumber).second) {
            g_windows.clear();
            return false;
        }
        LoadedWindow window;
        window.definition = &definition;
        window.windowNumber = definition.windowNumber;
        for (const UnitDefinition& unit : definition.units)
            window.controls.push_back(EntryFromUnit(unit));
        g_windows.push_back(std::move(window));
    }
    return !g_windows.empty();
}

std::vector<LoadedWindow>& LoadedWindows()
{
    return g_windows;
}

LoadedWindow* FindLoadedWindow(std::uint32_t windowNumber)
{
    for (LoadedWindow& window : g_windows) {
        if (window.windowNumber == windowNumber)
            return &window;
    }
    return nullptr;
}

ControlEntry* FindControl(LoadedWindow& window, std::uint32_t controlNumber)
{
    for (ControlEntry& entry : window.controls) {
        if (entry.controlNumber == controlNumber)
            return &entry;
    }
    return nullptr;
}

ControlEntry* FindControl(ControlRef reference)
{
    LoadedWindow* window = FindLoadedWindow(reference.window);
    return window ? FindControl(*window, reference.control) : nullptr;
}

LoadedWindow* FindWindowOfNative(platform::WindowId native)
{
    if (native == platform::WindowId::none)
        return nullptr;
    for (LoadedWindow& window : g_windows) {
        if (FindEntryOfNative(window, native))
            return &window;
    }
    return nullptr;
}

ControlEntry* FindEntryOfNative(LoadedWindow& window, platform::WindowId native)
{
    // Without this check, a query for none would match any entry whose control has not been built
    // yet.
    if (native == platform::WindowId::none)
        return nullptr;
    for (ControlEntry& entry : window.controls) {
        if (entry.native == native)
            return &entry;
    }
    return nullptr;
}

bool Exists(const ControlEntry& entry)
{
    // IsWindow guards against an id that was kept after its native window was destroyed.
    return entry.native != platform::WindowId::none && platform::IsWindow(entry.native);
}

bool AnyWindowExists()
{
    return std::any_of(g_windows.begin(), g_windows.end(),
        [](const LoadedWindow& window) { return Exists(window.Self()); });
}

} // namespace app
