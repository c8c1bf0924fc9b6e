// Reading and writing the properties of windows and controls by (window, control, index).
#pragma once

#include "app/definition.h"
#include "app/text.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace services {

// What a property read gives: an integer (booleans as 1 or 0) or a new text owned by the caller.
class PropertyValue
{
public:
    static PropertyValue Integer(std::int32_t value);
    static PropertyValue OfText(app::Text text);

    std::int32_t AsInteger() const { return m_integer; }
    // The text of a text property; the absent text for an empty one or for a number.
    const app::Text& AsText() const& { return m_text; }
    app::Text AsText() && { return std::move(m_text); }

private:
    std::int32_t m_integer = 0;
    app::Text m_text;
};

// Reads a property. A window number that is not accepted or names no loaded window, and a control
// number that names no control of it, end the program with the fatal report. Indexes 0-7 of a
// control whose native window does not exist give the stored values; a kind property (8 up) of
// such a control ends the program with the fatal report.
PropertyValue ReadProperty(app::ControlRef control, std::int32_t index);

// Writes a property, with the same failures as ReadProperty. `left` and `top` are clamped to
// -32627..32627 and move the window or control at once, keeping its size. A text is copied; the
// caller keeps what it passed. Writing an edit box's `content` raises its content-changed event
// exactly once. A write of `multiLine` that changes it replaces the native edit box in place;
// that write may run other handlers before it returns (events waiting at that moment).
void WriteProperty(app::ControlRef control, std::int32_t index, std::int32_t value);
void WriteProperty(app::ControlRef control, std::int32_t index, bool value);
void WriteProperty(app::ControlRef control, std::int32_t index, std::string_view value);

// Whether an edit box's content reads as the empty text: the answer of comparing
// ReadProperty(content) with "", with the same failures, at a cost that does not grow with the
// text (a history of megabytes is not converted just to find it is not empty). A control of
// another kind is read and compared.
bool ContentIsEmpty(app::ControlRef editBox);

template <app::PropertyIndex Property>
PropertyValue ReadProperty(app::ControlRef control, Property property)
{
    return ReadProperty(control, app::IndexOf(property));
}

template <app::PropertyIndex Property, typename Value>
void WriteProperty(app::ControlRef control, Property property, const Value& value)
{
    if constexpr (std::is_same_v<Value, bool>)
        WriteProperty(control, app::IndexOf(property), value);
    else if constexpr (std::is_integral_v<Value>)
        WriteProperty(control, app::IndexOf(property), static_cast<std::int32_t>(value));
    else
        WriteProperty(control, app::IndexOf(property), std::string_view(value));
}

} // namespace services
