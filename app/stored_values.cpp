// The frame's stored values of a control.
#include "app/stored_values.h"

namespace app {

void StoreCommonProperty(ControlEntry& entry, CommonProperty property, std::int32_t value)
{
    switch (property) {
    case CommonProperty::left:
        entry.left = value;
        break;
    case CommonProperty::top:
        entry.top = value;
        break;
    case CommonProperty::width:
        entry.width = value;
        break;
    case CommonProperty::height:
        entry.height = value;
        break;
    case CommonProperty::visible:
        // Any nonzero value counts as true, so 1, 2 and -1 all store true; only 0 stores false.
        entry.visible = value != 0;
        break;
    case CommonProperty::disabled:
        entry.disabled = value != 0;
        break;
    case CommonProperty::mousePointer:
        entry.mousePointer = value;
        break;
    // The tag case stores nothing here; the tag is text and is stored through StoreTag.
    case CommonProperty::tag:
        break;
    }
}

void StoreTag(ControlEntry& entry, std::string_view tag)
{
    // Copy cuts at the first zero byte, and an empty result gives the absent text.
    entry.tag = Text::Copy(tag);
}

void StoreSetting(ControlEntry& entry, std::int32_t index, std::int64_t integer)
{
    StoredSetting& setting = entry.Setting(index);
    // The type is set together with the value, so storing an integer over a text setting switches
    // its type; the text field is left as it was.
    setting.type = SettingValue::Type::integer;
    setting.integer = integer;
}

void StoreSetting(ControlEntry& entry, std::int32_t index, std::string_view text)
{
    StoredSetting& setting = entry.Setting(index);
    setting.type = SettingValue::Type::text;
    setting.text = Text::Copy(text);
}

void UpdateSetting(ControlEntry& entry, std::int32_t index, std::int64_t integer)
{
    // Writes only the integer field and leaves the type as it was.
    entry.Setting(index).integer = integer;
}

void UpdateSetting(ControlEntry& entry, std::int32_t index, std::string_view text)
{
    entry.Setting(index).text = Text::Copy(text);
}

ScopedContentWrite::ScopedContentWrite(ControlEntry& entry)
    : m_entry(entry)
{
    // The flag is a plain bool, not a count: with two writers on one entry, the first to end
    // lowers it.
    m_entry.beingSet = true;
}

ScopedContentWrite::~ScopedContentWrite()
{
    m_entry.beingSet = false;
}

} // namespace app
