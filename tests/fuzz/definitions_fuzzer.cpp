// LoadDefinitions on window definitions built from fuzz bytes: unknown kinds, wrong setting
// lists, duplicate and zero numbers, containers that are missing, not group boxes, or hold each
// other in cycles. Properties: it always returns (a cycle must not loop), never crashes, and
// either accepts a table that is consistent with the definitions or rejects with an empty table.
#include "app/loaded_windows.h"
#include "app/testing.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <deque>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <vector>

namespace {

struct BuiltWindow
{
    std::vector<app::UnitDefinition> units;
};

// Everything the definitions point into lives here until the call is over.
struct Storage
{
    std::deque<std::vector<app::Setting>> settings;
    std::deque<std::string> texts;
    std::vector<BuiltWindow> windows;
};

std::string_view KeepText(Storage& storage, FuzzedDataProvider& provider)
{
    storage.texts.push_back(provider.ConsumeRandomLengthString(16));
    return storage.texts.back();
}

app::UnitDefinition BuildUnit(Storage& storage, FuzzedDataProvider& provider, bool first)
{
    app::UnitDefinition unit;
    // Mostly the kinds there are, sometimes one that is not.
    const auto kind = provider.ConsumeIntegralInRange<std::int32_t>(first ? 0 : 1, 6);
    unit.kind = static_cast<app::ControlKind>(first && kind == 0 ? 1 : kind);
    unit.controlNumber = provider.ConsumeIntegralInRange<std::uint32_t>(0, 8);
    unit.container
        = provider.ConsumeBool() ? 0 : provider.ConsumeIntegralInRange<std::uint32_t>(0, 9);
    unit.left = provider.ConsumeIntegral<std::int16_t>();
    unit.top = provider.ConsumeIntegral<std::int16_t>();
    unit.width = provider.ConsumeIntegralInRange<std::int32_t>(-2, 500);
    unit.height = provider.ConsumeIntegralInRange<std::int32_t>(-2, 500);
    unit.tag = KeepText(storage, provider);

    // The complete list for the kind, then perhaps one setting too many, too few or misnumbered.
    std::vector<app::Setting> settings;
    const std::int32_t count = app::PropertyCount(unit.kind) - app::kFirstKindProperty;
    for (std::int32_t index = 0; index < count; ++index) {
        app::SettingValue value;
        switch (provider.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            break;
        case 1:
            value = app::SettingValue::Integer(provider.ConsumeIntegral<std::int64_t>());
            break;
        default:
            value = app::SettingValue::Text(KeepText(storage, provider));
            break;
        }
        settings.push_back({ app::kFirstKindProperty + index, value });
    }
    switch (provider.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        settings.push_back({ app::kFirstKindProperty + count, app::SettingValue::None() });
        break;
    case 1:
        if (!settings.empty())
            settings.pop_back();
        break;
    case 2:
        if (!settings.empty())
            settings[provider.ConsumeIntegralInRange<std::size_t>(0, settings.size() - 1)].index
                = provider.ConsumeIntegral<std::int32_t>();
        break;
    default:
        break;
    }
    storage.settings.push_back(std::move(settings));
    unit.settings = storage.settings.back();
    return unit;
}

// Re-derives what an accepted table must satisfy, without the loader's own code.
void CheckAccepted(const std::vector<app::WindowDefinition>& definitions)
{
    const auto& table = app::LoadedWindows();
    FUZZ_CHECK(table.size() == definitions.size());
    std::set<std::uint32_t> windowNumbers;
    for (std::size_t w = 0; w < definitions.size(); ++w) {
        const app::WindowDefinition& definition = definitions[w];
        const app::LoadedWindow& window = table[w];
        FUZZ_CHECK(app::IsAcceptedWindowNumber(definition.windowNumber));
        FUZZ_CHECK(windowNumbers.insert(definition.windowNumber).second);
        FUZZ_CHECK(window.windowNumber == definition.windowNumber);
        FUZZ_CHECK(window.controls.size() == definition.units.size());
        FUZZ_CHECK(window.controls.front().kind == app::ControlKind::Window);
        std::set<std::uint32_t> numbers;
        for (std::size_t u = 0; u < definition.units.size(); ++u) {
            const app::UnitDefinition& unit = definition.units[u];
            const app::ControlEntry& entry = window.controls[u];
            FUZZ_CHECK(unit.controlNumber != 0 && numbers.insert(unit.controlNumber).second);
            FUZZ_CHECK(u == 0 || unit.kind != app::ControlKind::Window);
            FUZZ_CHECK(entry.controlNumber == unit.controlNumber && entry.kind == unit.kind);
            FUZZ_CHECK(unit.width >= 0 && unit.height >= 0);
            FUZZ_CHECK(static_cast<std::int32_t>(entry.settings.size())
                == app::PropertyCount(unit.kind) - app::kFirstKindProperty);
            FUZZ_CHECK(entry.tag.View() == unit.tag.substr(0, unit.tag.find('\0')));
        }
        // Every chain of containers reaches the window through group boxes.
        for (const app::UnitDefinition& unit : definition.units) {
            std::uint32_t container = unit.container;
            for (std::size_t steps = 0; container != 0; ++steps) {
                FUZZ_CHECK(steps < definition.units.size());
                const app::UnitDefinition* holder = nullptr;
                for (const app::UnitDefinition& other : definition.units)
                    holder = other.controlNumber == container ? &other : holder;
                FUZZ_CHECK(holder && holder->kind == app::ControlKind::GroupBox);
                container = holder->container;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    Storage storage;
    const auto windowCount = provider.ConsumeIntegralInRange<std::size_t>(0, 3);
    storage.windows.resize(windowCount);
    std::vector<app::WindowDefinition> definitions;
    for (BuiltWindow& window : storage.windows) {
        const auto unitCount = provider.ConsumeIntegralInRange<std::size_t>(0, 8);
        for (std::size_t u = 0; u < unitCount; ++u)
            window.units.push_back(BuildUnit(storage, provider, u == 0));
        // Mostly an accepted window number, sometimes any.
        const std::uint32_t number = provider.ConsumeBool()
            ? 0x01000000u | provider.ConsumeIntegralInRange<std::uint32_t>(1, 3)
            : provider.ConsumeIntegral<std::uint32_t>();
        definitions.push_back({ number, window.units });
    }

    if (app::LoadDefinitions(definitions))
        CheckAccepted(definitions);
    else
        FUZZ_CHECK(app::LoadedWindows().empty());
    // Leaves nothing behind for the leak check.
    FUZZ_CHECK(!app::LoadDefinitions({}));
    return 0;
}
