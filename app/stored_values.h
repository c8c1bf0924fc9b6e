// The values the frame keeps for each control of a loaded window, and the small operations through
// which the property services change them. Nothing here touches the native control.
#pragma once

#include "app/definition.h"
#include "app/loaded_windows.h"

#include <cstdint>
#include <string_view>

namespace app {

// Stores an integer common property (every one but the tag): left and top as the window's or
// control's place, width and height, visible and disabled as 0 or not, the mouse pointer.
void StoreCommonProperty(ControlEntry& entry, CommonProperty property, std::int32_t value);
// Stores a copy of the tag.
void StoreTag(ControlEntry& entry, std::string_view tag);

// Stores a kind's own setting (index from kFirstKindProperty), which then holds that type.
void StoreSetting(ControlEntry& entry, std::int32_t index, std::int64_t integer);
void StoreSetting(ControlEntry& entry, std::int32_t index, std::string_view text);
// Replaces the value of a setting that the native control shows too (a caption, a box's content
// or its style), leaving its type as the definition gave it.
void UpdateSetting(ControlEntry& entry, std::int32_t index, std::int64_t integer);
void UpdateSetting(ControlEntry& entry, std::int32_t index, std::string_view text);

// Marks an edit box's content as being written while it lives, so that the box's own change
// notification of that write raises no event.
class ScopedContentWrite
{
public:
    explicit ScopedContentWrite(ControlEntry& entry);
    ~ScopedContentWrite();
    ScopedContentWrite(const ScopedContentWrite&) = delete;
    ScopedContentWrite& operator=(const ScopedContentWrite&) = delete;

private:
    ControlEntry& m_entry;
};

} // namespace app
