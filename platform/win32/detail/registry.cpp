// The handle table. Handles count up and are never reused, so a stale handle can never name a
// newer window, even when the system reuses the native window's own handle.
#include "platform/win32/detail/registry.h"

#include "platform/win32/detail/history_view.h"

#include "platform/win32/win32_backend.h"

namespace platform::detail {

namespace {

// Function-local static, built on the first call and shared by every function below.
HandleRegistry<HWND, RegisteredWindow>& TheRegistry()
{
    static HandleRegistry<HWND, RegisteredWindow> registry;
    return registry;
}

} // namespace

NativeHandle Register(HWND hwnd, HandleRole role, ControlType type, std::int32_t commandNumber)
{
    // role, type and command number fill the HandleFacts base; the window is set afterwards
    // because it belongs to the derived struct.
    RegisteredWindow entry { { role, type, commandNumber } };
    entry.hwnd = hwnd;
    return TheRegistry().Add(hwnd, std::move(entry));
}

void Unregister(HWND hwnd)
{
    TheRegistry().Forget(hwnd);
}

void Rebind(HWND old, HWND replacement)
{
    // Only when `old` was registered does the entry learn its new window; otherwise nothing
    // changes.
    if (RegisteredWindow* entry = TheRegistry().Rebind(old, replacement))
        entry->hwnd = replacement;
}

RegisteredWindow* EntryOf(NativeHandle handle)
{
    return TheRegistry().Find(handle);
}

const HandleFacts* FactsOf(NativeHandle handle)
{
    return EntryOf(handle);
}

HWND HwndOf(NativeHandle handle)
{
    const RegisteredWindow* entry = EntryOf(handle);
    return entry ? entry->hwnd : nullptr;
}

NativeHandle HandleOf(HWND hwnd)
{
    return TheRegistry().HandleOf(hwnd);
}

NativeHandle OwningHandle(HWND hwnd)
{
    // Walks up through parents until a registered window is found, so a child window the backend
    // never registered resolves to the registered box or window that holds it.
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
    // Top-level windows, like unknown handles, have no container.
    if (!entry || entry->role == HandleRole::topLevel)
        return NativeHandle::none;
    // The search starts at the parent so the control's own handle is never returned.
    return OwningHandle(::GetAncestor(entry->hwnd, GA_PARENT));
}

RegisteredWindow* TopLevelEntryOf(HWND hwnd)
{
    // GA_ROOT gives the outermost window; the result is null unless that root is registered as a
    // top-level window.
    const HWND root = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
    RegisteredWindow* entry = EntryOf(HandleOf(root));
    return entry && entry->role == HandleRole::topLevel ? entry : nullptr;
}

} // namespace platform::detail

namespace platform::win32 {

bool WrapsAtWords(NativeHandle multiLineBox)
{
    return detail::HistoryViewWrapsAtWords(detail::HwndOf(multiLineBox));
}

HWND__* HwndOf(NativeHandle handle)
{
    return detail::HwndOf(handle);
}

NativeHandle HandleOf(HWND__* hwnd)
{
    return detail::HandleOf(hwnd);
}

} // namespace platform::win32
