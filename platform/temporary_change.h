// TemporaryChange: a variable holds another value for the guard's lifetime and gets its old value
// back when the guard goes, whichever way the scope is left. Nested guards on one variable unwind
// in order.
#pragma once

#include <utility>

namespace platform {

template <typename T> class TemporaryChange
{
public:
    TemporaryChange(T& variable, T value)
        : m_variable(variable)
        , m_oldValue(std::exchange(variable, std::move(value)))
    {
    }
    ~TemporaryChange() { m_variable = std::move(m_oldValue); }
    TemporaryChange(const TemporaryChange&) = delete;
    TemporaryChange& operator=(const TemporaryChange&) = delete;

private:
    T& m_variable;
    T m_oldValue;
};

} // namespace platform
