// The handle table. Handles count up and are never reused, so a stale handle can never name a
// newer widget.
#include "platform/qt/detail/registry.h"

#include "platform/qt/qt_backend.h"

namespace platform::detail {

namespace {

HandleRegistry<const QWidget*, RegisteredWidget>& TheRegistry()
{
    // Made on first use and shared by every function below.
    static HandleRegistry<const QWidget*, RegisteredWidget> registry;
    return registry;
}

} // namespace

WindowId Register(QWidget* widget, HandleRole role, ControlType type, std::int32_t commandNumber)
{
    // The widget is held through a QPointer, so once the widget is deleted the entry reads as null
    // instead of pointing at freed memory.
    RegisteredWidget entry { { role, type, commandNumber } };
    entry.widget = widget;
    return TheRegistry().Add(widget, std::move(entry));
}

void UnregisterTree(QWidget* widget)
{
    // One call drops the widget and everything registered beneath it, at any depth.
    TheRegistry().ForgetWhere([widget](const QWidget* candidate) {
        return candidate == widget || widget->isAncestorOf(candidate);
    });
}

const RegisteredWidget* EntryOf(WindowId handle)
{
    const RegisteredWidget* entry = TheRegistry().Find(handle);
    // A handle whose widget has been deleted answers nullptr, though its entry stays in the table.
    return entry && !entry->widget.isNull() ? entry : nullptr;
}

const HandleFacts* FactsOf(WindowId handle)
{
    return EntryOf(handle);
}

QWidget* WidgetOf(WindowId handle)
{
    const RegisteredWidget* entry = EntryOf(handle);
    return entry ? entry->widget.data() : nullptr;
}

WindowId HandleOf(const QWidget* widget)
{
    return TheRegistry().HandleOf(widget);
}

WindowId OwningHandle(const QObject* object)
{
    // Walks up the parents, skipping objects that are not widgets; the first registered widget
    // found answers.
    for (; object; object = object->parent()) {
        if (!object->isWidgetType())
            continue;
        const WindowId handle = HandleOf(static_cast<const QWidget*>(object));
        if (handle != WindowId::none)
            return handle;
    }
    return WindowId::none;
}

WindowId ContainerOf(WindowId handle)
{
    const QWidget* widget = WidgetOf(handle);
    // Starts from the parent widget, so the widget's own handle is never returned.
    return widget ? OwningHandle(widget->parentWidget()) : WindowId::none;
}

} // namespace platform::detail

namespace platform::qt {

QWidget* WidgetOf(WindowId handle)
{
    // Forwards to the detail version, so both namespaces give the same answer.
    return detail::WidgetOf(handle);
}

WindowId HandleOf(const QWidget* widget)
{
    return detail::HandleOf(widget);
}

} // namespace platform::qt
