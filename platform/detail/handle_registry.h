// Inside the platform layer only: the table that turns handles into a backend's native windows
// and back, and what every backend keeps for each of them. Handles count up and are never reused,
// so a stale handle can never name a newer window, even where the window system reuses its own.
#pragma once

#include "platform/controls.h"
#include "platform/window_id.h"

#include <cstdint>
#include <unordered_map>

namespace platform::detail {

enum class HandleRole {
    topLevel,
    control,
};

// What the interface answers for every handle, whatever the backend.
struct HandleFacts
{
    HandleRole role = HandleRole::control;
    ControlType type = ControlType::pushButton;
    std::int32_t commandNumber = 0;
};

// The facts of a valid handle, or nullptr. Each backend gives it from its registry.
const HandleFacts* FactsOf(WindowId handle);
// Whether the handle is a valid top-level window.
bool IsTopLevel(WindowId handle);

// `Native` is the backend's own name of a window (a pointer or a system handle); `Entry` derives
// from HandleFacts and adds what the backend keeps.
template <typename Native, typename Entry> class HandleRegistry
{
public:
    WindowId Add(Native native, Entry entry)
    {
        const std::uint32_t handle = m_nextHandle++;
        m_byHandle.emplace(handle, std::move(entry));
        m_byNative[native] = handle;
        return static_cast<WindowId>(handle);
    }

    // Forgets the window; its handle stops being valid for good.
    void Forget(Native native)
    {
        const auto it = m_byNative.find(native);
        if (it == m_byNative.end())
            return;
        m_byHandle.erase(it->second);
        m_byNative.erase(it);
    }

    // Forgets every window for which `condition(native)` holds.
    template <typename Condition> void ForgetWhere(Condition condition)
    {
        for (auto it = m_byNative.begin(); it != m_byNative.end();) {
            if (condition(it->first)) {
                m_byHandle.erase(it->second);
                it = m_byNative.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Lets the handle of `old` name `replacement` from now on; returns its entry, or nullptr when
    // `old` has no handle.
    Entry* Rebind(Native old, Native replacement)
    {
        const auto it = m_byNative.find(old);
        if (it == m_byNative.end())
            return nullptr;
        const std::uint32_t handle = it->second;
        m_byNative.erase(it);
        m_byNative[replacement] = handle;
        return &m_byHandle.at(handle);
    }

    Entry* Find(WindowId handle)
    {
        const auto it = m_byHandle.find(static_cast<std::uint32_t>(handle));
        return it == m_byHandle.end() ? nullptr : &it->second;
    }

    WindowId HandleOf(Native native) const
    {
        const auto it = m_byNative.find(native);
        return it == m_byNative.end() ? WindowId::none : static_cast<WindowId>(it->second);
    }

private:
    std::uint32_t m_nextHandle = 1;
    std::unordered_map<std::uint32_t, Entry> m_byHandle;
    std::unordered_map<Native, std::uint32_t> m_byNative;
};

} // namespace platform::detail
