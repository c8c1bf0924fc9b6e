// Following the session bus's accessibility status while the program runs.
#include "platform/qt/detail/screen_reader_watch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtGui/qguiapplication_platform.h>

// The toolkit's table of hooks for tools that follow its objects: every object calls the entry
// at index 3 when it is made and the one at index 4 when it goes. Its layout is kept stable for
// such tools; entry 0 is the layout's version.
extern quintptr qtHookData[];

namespace platform::detail {

namespace {

constexpr std::size_t kHookDataVersion = 0;
constexpr std::size_t kAddObjectHook = 3;
constexpr std::size_t kRemoveObjectHook = 4;
constexpr quintptr kFirstVersionWithObjectHooks = 1;

// The class of the toolkit's link to the accessibility bus, and the slot with which it reads the
// accessibility status and, when assistive technology is wanted, connects.
constexpr const char* kLinkClassName = "DBusConnection";
constexpr const char* kLookAgainSlot = "serviceRegistered";
constexpr const char* kLookAgainSignature = "serviceRegistered()";
// The class of the toolkit's bridge to the accessibility bus, and the slot that switches it on
// over the link's connection.
constexpr const char* kBridgeClassName = "QSpiAccessibleBridge";
constexpr const char* kSwitchOnSlot = "enabledChanged";
constexpr const char* kSwitchOnSignature = "enabledChanged(bool)";
// The root window's property through which the accessibility bus's launcher gives the bus's
// address to X11 clients.
constexpr std::string_view kBusAddressProperty = "AT_SPI_BUS";

constexpr int kFollowDelayMilliseconds = 500;

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

using ObjectHook = void (*)(QObject*);

std::mutex g_candidatesMutex;
// Objects without a parent made on the user-interface thread while the search is on, and not
// gone yet: the link is one of them.
std::vector<QObject*> g_candidates;
std::thread::id g_searchThread;
ObjectHook g_previousAdd = nullptr;
ObjectHook g_previousRemove = nullptr;

QPointer<QObject> g_link;
QPointer<QObject> g_bridge;

void OnObjectAdded(QObject* object)
{
    if (std::this_thread::get_id() == g_searchThread && !object->parent()) {
        const std::lock_guard lock(g_candidatesMutex);
        g_candidates.push_back(object);
    }
    if (g_previousAdd)
        g_previousAdd(object);
}

void OnObjectRemoved(QObject* object)
{
    {
        const std::lock_guard lock(g_candidatesMutex);
        std::erase(g_candidates, object);
    }
    if (g_previousRemove)
        g_previousRemove(object);
}

bool SearchPossible()
{
    // A bus given by address is taken at once and needs no second look.
    return qtHookData[kHookDataVersion] >= kFirstVersionWithObjectHooks
        && qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS");
}

// Whether the X server's root window gives the accessibility bus's address. The toolkit's link
// then connects to that bus as it starts, whatever the status says, and tells the bridge before
// the bridge listens: the bridge stays off over a link that will not tell it again.
bool RootWindowGivesBusAddress()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, kBusAddressProperty.size(), kBusAddressProperty.data()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_property_reply_t* property = xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, screen->root, name, XCB_ATOM_STRING, 0, 0), nullptr);
    if (!property)
        return false;
    const bool given = property->type == XCB_ATOM_STRING && property->bytes_after > 0;
    std::free(property);
    return given;
}

// Brings the program onto the accessibility bus, as the toolkit would have done had the status
// wanted it at start-up.
void ComeOntoTheBus()
{
    if (QAccessible::isActive())
        return;
    if (RootWindowGivesBusAddress()) {
        if (g_bridge)
            QMetaObject::invokeMethod(
                g_bridge, kSwitchOnSlot, Qt::DirectConnection, Q_ARG(bool, true));
        return;
    }
    // The link reads the status again; wanting assistive technology now, it asks for the bus's
    // address, connects and switches the bridge on.
    if (g_link)
        QMetaObject::invokeMethod(g_link, kLookAgainSlot, Qt::DirectConnection);
}

void AskStatus()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kBusService, kBusPath, kPropertiesInterface, QStringLiteral("GetAll"));
    call << kStatusInterface;
    auto* watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), g_link.data());
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *done;
            if (reply.isError())
                return;
            const QVariantMap status = reply.value();
            if (status.value(QStringLiteral("IsEnabled")).toBool()
                || status.value(QStringLiteral("ScreenReaderEnabled")).toBool())
                ComeOntoTheBus();
        });
}

void StartFollowing()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!g_link || !bus.isConnected())
        return;
    // A change of the status starts this single-shot timer, whose timeout asks for the whole
    // status: the bus connects a signal to a slot only, and the timer's start() is one that
    // takes no arguments.
    auto* changed = new QTimer(g_link.data());
    changed->setSingleShot(true);
    changed->setInterval(0);
    QObject::connect(changed, &QTimer::timeout, &AskStatus);
    bus.connect(kBusService, kBusPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
        { kStatusInterface }, QString(), changed, SLOT(start()));
    // The status may have changed between the toolkit's look and now.
    AskStatus();
}

} // namespace

ScopedAccessibilityLinkSearch::ScopedAccessibilityLinkSearch()
{
    if (!SearchPossible())
        return;
    g_searchThread = std::this_thread::get_id();
    g_previousAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddObjectHook]);
    g_previousRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObjectHook]);
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&OnObjectAdded);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&OnObjectRemoved);
}

ScopedAccessibilityLinkSearch::~ScopedAccessibilityLinkSearch()
{
    if (qtHookData[kAddObjectHook] != reinterpret_cast<quintptr>(&OnObjectAdded))
        return;
    // The toolkit makes its bridge to the accessibility bus, and with it the link, the first time
    // anybody asks whether accessibility is on.
    QAccessible::isActive();
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(g_previousAdd);
    const std::lock_guard lock(g_candidatesMutex);
    for (QObject* candidate : g_candidates) {
        const QMetaObject* type = candidate->metaObject();
        if (std::strcmp(type->className(), kLinkClassName) == 0
            && type->indexOfMethod(kLookAgainSignature) >= 0)
            g_link = candidate;
        else if (std::strcmp(type->className(), kBridgeClassName) == 0
            && type->indexOfMethod(kSwitchOnSignature) >= 0)
            g_bridge = candidate;
    }
    g_candidates.clear();
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(g_previousRemove);
}

void FollowAccessibilityStatus()
{
    if (!g_link)
        return;
    QTimer::singleShot(kFollowDelayMilliseconds, g_link.data(), &StartFollowing);
}

} // namespace platform::detail
