// The handle table. Handles count up and are never reused, so a stale handle can never name a
// newer window, even when the system reuses the native window's own handle.
#include "platform/win32/detail/registry.h"

#include "platform/win32/win32_backend.h"

#include <unordered_map>

namespace platform::detail {

namespace {

struct Registry
{
    std::uint32_t nextHandle = 1;
    std::unordered_map<std::uint32_t, RegisteredWindow> byHandle;
    std::unordered_map<HWND, std::uint32_t> byHwnd;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

NativeHandle Register(HWND hwnd, WindowRole role, ControlType type, std::int32_t commandNumber)
{
    auto& registry = TheRegistry();
    const std::uint32_t handle = registry.nextHandle++;
    RegisteredWindow entry;
    entry.hwnd = hwnd;
    entry.role = role;
    entry.type = type;
    entry.commandNumber = commandNumber;
    registry.byHandle[handle] = entry;
    registry.byHwnd[hwnd] = handle;
    return static_cast<NativeHandle>(handle);
}

void Unregister(HWND hwnd)
{
    auto& registry = TheRegistry();
    const auto it = registry.byHwnd.find(hwnd);
    if (it == registry.byHwnd.end())
        return;
    registry.byHandle.erase(it->second);
    registry.byHwnd.erase(it);
}

void Rebind(HWND old, HWND replacement)
{
    auto& registry = TheRegistry();
    const auto it = registry.byHwnd.find(old);
    if (it == registry.byHwnd.end())
        return;
    const std::uint32_t handle = it->second;
    registry.byHwnd.erase(it);
    registry.byHwnd[replacement] = handle;
    registry.byHandle[handle].hwnd = replacement;
}

RegisteredWindow* EntryOf(NativeHandle handle)
{
    auto& registry = TheRegistry();
    const auto it = registry.byHandle.find(static_cast<std::uint32_t>(handle));
    return it == registry.byHandle.end() ? nullptr : &it->second;
}

HWND HwndOf(NativeHandle handle)
{
    const RegisteredWindow* entry = EntryOf(handle);
    return entry ? entry->hwnd : nullptr;
}

NativeHandle HandleOf(HWND hwnd)
{
    auto& registry = TheRegistry();
    const auto it = registry.byHwnd.find(hwnd);
    return it == registry.byHwnd.end() ? NativeHandle::none : static_cast<NativeHandle>(it->second);
}

NativeHandle OwningHandle(HWND hwnd)
{
    for (; hwnd; hwnd = ::GetAncestor(hwnd, GA_PARENT)) {
        const NativeHandle handle = HandleOf(hwnd);
        if (handle != NativeHandle::none)
            return handle;
    }
    return NativeHandle::none;
}

NativeHandle ContainerOf(NativeHandle handle)
{
    const RegisteredWindow* entry = EntryOf(handle);
    if (!entry || entry->role == WindowRole::topLevel)
        return NativeHandle::none;
    return OwningHandle(::GetAncestor(entry->hwnd, GA_PARENT));
}

RegisteredWindow* TopLevelEntryOf(HWND hwnd)
{
    const HWND root = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
    RegisteredWindow* entry = EntryOf(HandleOf(root));
    return entry && entry->role == WindowRole::topLevel ? entry : nullptr;
}

} // namespace platform::detail

namespace platform::win32 {

HWND__* HwndOf(NativeHandle handle)
{
    return detail::HwndOf(handle);
}

NativeHandle HandleOf(HWND__* hwnd)
{
    return detail::HandleOf(hwnd);
}

} // namespace platform::win32
