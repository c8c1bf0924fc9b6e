// The handle table. Handles count up and are never reused, so a stale handle can never name a
// newer widget.
#include "platform/qt/detail/registry.h"

#include "platform/qt/qt_backend.h"

#include <unordered_map>

namespace platform::detail {

namespace {

struct Registry
{
    std::uint32_t nextHandle = 1;
    std::unordered_map<std::uint32_t, RegisteredWidget> byHandle;
    std::unordered_map<const QWidget*, std::uint32_t> byWidget;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

NativeHandle Register(
    QWidget* widget, WidgetRole role, ControlType type, std::int32_t commandNumber)
{
    auto& registry = TheRegistry();
    const std::uint32_t handle = registry.nextHandle++;
    registry.byHandle[handle] = RegisteredWidget { widget, role, type, commandNumber };
    registry.byWidget[widget] = handle;
    return static_cast<NativeHandle>(handle);
}

void UnregisterTree(QWidget* widget)
{
    auto& registry = TheRegistry();
    for (auto it = registry.byWidget.begin(); it != registry.byWidget.end();) {
        const QWidget* candidate = it->first;
        if (candidate == widget || widget->isAncestorOf(candidate)) {
            registry.byHandle.erase(it->second);
            it = registry.byWidget.erase(it);
        } else {
            ++it;
        }
    }
}

const RegisteredWidget* EntryOf(NativeHandle handle)
{
    auto& registry = TheRegistry();
    const auto it = registry.byHandle.find(static_cast<std::uint32_t>(handle));
    if (it == registry.byHandle.end() || it->second.widget.isNull())
        return nullptr;
    return &it->second;
}

QWidget* WidgetOf(NativeHandle handle)
{
    const RegisteredWidget* entry = EntryOf(handle);
    return entry ? entry->widget.data() : nullptr;
}

NativeHandle HandleOf(const QWidget* widget)
{
    auto& registry = TheRegistry();
    const auto it = registry.byWidget.find(widget);
    return it == registry.byWidget.end() ? NativeHandle::none
                                         : static_cast<NativeHandle>(it->second);
}

NativeHandle OwningHandle(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (!object->isWidgetType())
            continue;
        const NativeHandle handle = HandleOf(static_cast<const QWidget*>(object));
        if (handle != NativeHandle::none)
            return handle;
    }
    return NativeHandle::none;
}

NativeHandle ContainerOf(NativeHandle handle)
{
    const QWidget* widget = WidgetOf(handle);
    return widget ? OwningHandle(widget->parentWidget()) : NativeHandle::none;
}

} // namespace platform::detail

namespace platform::qt {

QWidget* WidgetOf(NativeHandle handle)
{
    return detail::WidgetOf(handle);
}

NativeHandle HandleOf(const QWidget* widget)
{
    return detail::HandleOf(widget);
}

} // namespace platform::qt
