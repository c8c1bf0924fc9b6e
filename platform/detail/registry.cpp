// The handle table. Handles count up and are never reused, so a stale handle can never name a
// newer widget.
#include "platform/detail/registry.h"

#include "platform/gbk.h"

#include <unordered_map>
#include <vector>

namespace platform::detail {

namespace {

// byHandle and byWidget mirror each other; every erase removes an entry from both maps together.
struct Registry
{
    std::uint32_t nextHandle = 1;
    std::unordered_map<std::uint32_t, RegisteredWidget> byHandle;
    std::unordered_map<const QWidget*, std::uint32_t> byWidget;
    FrameHooks hooks;
    // The widgets are held through QPointer, so one that has been deleted elsewhere in the
    // meantime reads as null, and deleting null does nothing.
    std::vector<QPointer<QWidget>> graveyard;
    // Raised by EnterDelivery and lowered by LeaveDelivery; the graveyard is emptied only while it
    // is zero.
    int deliveryDepth = 0;
};

Registry& TheRegistry()
{
    // A function-local static, built on the first call from any of these functions.
    static Registry registry;
    return registry;
}

} // namespace

NativeHandle Register(
    QWidget* widget, WidgetRole role, ControlType type, std::int32_t commandNumber)
{
    auto& registry = TheRegistry();
    // Post-increment: the first handle is 1, and no handle is handed out twice during the run.
    const std::uint32_t handle = registry.nextHandle++;
    registry.byHandle[handle] = RegisteredWidget { widget, role, type, commandNumber };
    registry.byWidget[widget] = handle;
    return static_cast<NativeHandle>(handle);
}

void UnregisterTree(QWidget* widget)
{
    auto& registry = TheRegistry();
    // Every entry is visited, so the cost grows with the number of registered widgets; erase
    // returns the next iterator, so the loop stays valid while it removes entries.
    for (auto it = registry.byWidget.begin(); it != registry.byWidget.end();) {
        const QWidget* candidate = it->first;
        // QWidget::isAncestorOf is only true within the same window, so registered widgets in
        // other top-level windows parented to `widget` keep their handles.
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
    // An entry whose widget was destroyed without being unregistered still answers nullptr,
    // because its QPointer has become null.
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
    // The walk starts at `object` itself and goes up through its parents, skipping any that are
    // not widgets.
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
    // The search starts at the parent, so the widget's own handle is never the answer; a top-level
    // window has no parent widget and gets none.
    return widget ? OwningHandle(widget->parentWidget()) : NativeHandle::none;
}

const FrameHooks& Hooks()
{
    return TheRegistry().hooks;
}

void Bury(QWidget* widget)
{
    TheRegistry().graveyard.emplace_back(widget);
}

void EmptyGraveyardWhenIdle()
{
    auto& registry = TheRegistry();
    if (registry.deliveryDepth > 0 || registry.graveyard.empty())
        return;
    // The list is moved out before anything is deleted, so widgets buried by a destructor during
    // the loop go into a fresh list and are deleted at the next idle call.
    auto graveyard = std::move(registry.graveyard);
    registry.graveyard.clear();
    for (const QPointer<QWidget>& widget : graveyard)
        delete widget.data();
}

void EnterDelivery()
{
    ++TheRegistry().deliveryDepth;
}

void LeaveDelivery()
{
    --TheRegistry().deliveryDepth;
}

QString FromGbk(std::string_view gbk)
{
    const std::string utf8 = GbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToGbk(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\0', QByteArray());
    return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString ToBoxLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace platform::detail

namespace platform {

void SetFrameHooks(const FrameHooks& hooks)
{
    // Every hook is replaced at once; a member left unset in `hooks` becomes nullptr.
    detail::TheRegistry().hooks = hooks;
}

} // namespace platform
