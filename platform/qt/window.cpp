// Windows and the operations every window or control shares.
#include "platform/window.h"

#include "platform/detail/destruction.h"
#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/chinese_font.h"
#include "platform/qt/detail/deferred_deletion.h"
#include "platform/qt/detail/exact_text.h"
#include "platform/qt/detail/external_destruction.h"
#include "platform/qt/detail/heap.h"
#include "platform/qt/detail/line_box.h"
#include "platform/qt/detail/qt_text.h"
#include "platform/qt/detail/registry.h"
#include "platform/qt/detail/spoken_changes.h"
#include "platform/qt/detail/top_level_window.h"
#include "platform/qt/detail/wrap_policy.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

namespace platform {

namespace {

// Yields a window only for a handle registered with the top-level role; that check is what lets
// the static_cast assume the widget is a TopLevelWindow, and any other or unknown handle gives
// nullptr.
detail::TopLevelWindow* TopLevelOf(WindowId handle)
{
    const auto* entry = detail::EntryOf(handle);
    if (!entry || entry->role != detail::HandleRole::topLevel)
        return nullptr;
    return static_cast<detail::TopLevelWindow*>(entry->widget.data());
}

// Asks the X server directly for the root window's geometry on the first screen of the connection;
// off X11, or when no reply comes, the size is empty.
Size RootWindowSize()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_geometry_reply_t* reply
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, screen->root), nullptr);
    if (!reply)
        return {};
    const Size size { reply->width, reply->height };
    // xcb allocates the reply with malloc, so it is released with free once the width and height
    // are copied out.
    std::free(reply);
    return size;
}

} // namespace

// The watch for external destruction and the font notice run ahead of each top-level creation;
// registering with the top-level role is what makes TopLevelOf find the window later.
WindowId CreateTopLevelWindow(const TopLevelWindowCreation& creation)
{
    detail::WatchForExternalDestruction();
    detail::SayWhenNoChineseFontIsInstalled();
    auto* window = new detail::TopLevelWindow(
        detail::FromGbk(creation.title), creation.outer, creation.style);
    return detail::Register(window, detail::HandleRole::topLevel);
}

void SetWindowStyle(WindowId window, const WindowStyle& style)
{
    if (auto* topLevel = TopLevelOf(window))
        topLevel->SetStyle(style);
}

WindowStyle GetWindowStyle(WindowId window)
{
    const auto* topLevel = TopLevelOf(window);
    return topLevel ? topLevel->Style() : WindowStyle {};
}

Size ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect();
    // Extents are inclusive pixel ranges: a geometry from left 0 to right 1919 gives 1919 - 0 + 1
    // = 1920, computed in 64 bits and capped at the int maximum.
    if (!geometry.isEmpty()) {
        // Counted wide: a screen at the very ends of the coordinates spans more than an int.
        const auto extent = [](int first, int last) {
            return static_cast<int>(
                std::min<qint64>(qint64 { last } - first + 1, std::numeric_limits<int>::max()));
        };
        return Size { extent(geometry.left(), geometry.right()),
            extent(geometry.top(), geometry.bottom()) };
    }
    // An X screen whose output has lost its mode (its size changed under a running server) is
    // 0 x 0 to the toolkit, while the root window still spans the display.
    return RootWindowSize();
}

// An unknown handle is ignored, whatever the mode.
void ShowWindow(WindowId handle, ShowMode mode)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    switch (mode) {
    case ShowMode::hide:
        widget->hide();
        break;
    case ShowMode::show:
        // Cleared again here because an earlier withoutActivating call leaves the attribute set on
        // the widget.
        widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        widget->show();
        // Only windows are raised and activated; a child control is just shown.
        if (widget->isWindow()) {
            widget->raise();
            widget->activateWindow();
        }
        break;
    case ShowMode::withoutActivating:
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->show();
        break;
    case ShowMode::minimized:
        widget->showMinimized();
        break;
    case ShowMode::maximized:
        widget->showMaximized();
        break;
    }
}

bool IsWindowVisible(WindowId handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && widget->isVisible();
}

// Unlike IsWindowVisible, this reads only the widget's own hidden flag, so a control inside a
// hidden window still counts as having the visible style.
bool HasVisibleStyle(WindowId handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && !widget->isHidden();
}

bool IsMinimized(WindowId window)
{
    const QWidget* widget = detail::WidgetOf(window);
    return widget && widget->isMinimized();
}

void RestoreOrActivate(WindowId window)
{
    QWidget* widget = detail::WidgetOf(window);
    if (!widget)
        return;
    // A minimised window is only restored; raising and activating happen only when it was not
    // minimised.
    if (widget->isMinimized()) {
        widget->showNormal();
        return;
    }
    widget->raise();
    widget->activateWindow();
}

void RequestClose(WindowId window)
{
    if (QWidget* widget = detail::WidgetOf(window))
        widget->close();
}

void DestroyWindow(WindowId handle)
{
    // DestroyOnce takes a test for a live handle and the destroying step; the tree is unregistered
    // first, so the handles of the widget and its children stop resolving before it is hidden and
    // handed to Bury.
    detail::DestroyOnce(
        handle, [](WindowId h) { return detail::WidgetOf(h) != nullptr; },
        [](WindowId h) {
            QWidget* widget = detail::WidgetOf(h);
            detail::UnregisterTree(widget);
            widget->hide();
            detail::Bury(widget);
        });
}

bool IsWindow(WindowId handle)
{
    return detail::WidgetOf(handle) != nullptr;
}

WindowId GetParent(WindowId handle)
{
    return detail::ContainerOf(handle);
}

// Top-level windows answer with their own outer rectangle; other widgets map their origin to the
// screen and add their size, so the right and bottom edges are exclusive: origin (10, 20) and size
// 100 x 30 give {10, 20, 110, 50}.
Rect GetWindowRect(WindowId handle)
{
    if (const auto* topLevel = TopLevelOf(handle))
        return topLevel->OuterRect();
    const QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return {};
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    return Rect { topLeft.x(), topLeft.y(), topLeft.x() + widget->width(),
        topLeft.y() + widget->height() };
}

Point ScreenToClient(WindowId handle, Point screenPoint)
{
    const QWidget* widget = detail::WidgetOf(handle);
    // An unknown handle leaves the point as it was.
    if (!widget)
        return screenPoint;
    const QPoint client = widget->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    return Point { client.x(), client.y() };
}

void MoveWindow(WindowId handle, const Rect& rect)
{
    // Top-level windows place their outer frame themselves; any other widget takes the rectangle
    // as geometry in its parent's coordinates.
    if (auto* topLevel = TopLevelOf(handle)) {
        topLevel->SetOuterRect(rect);
        return;
    }
    if (QWidget* widget = detail::WidgetOf(handle))
        widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void PlaceBelow(WindowId handle, WindowId sibling)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    QWidget* above = detail::WidgetOf(sibling);
    // Stacking under is done only for a sibling with the same parent; an unknown or foreign
    // sibling puts the widget on top of its siblings instead.
    if (above && above->parentWidget() == widget->parentWidget())
        widget->stackUnder(above);
    else
        widget->raise();
}

std::string GetText(WindowId handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return {};
    // LineBox is tested first, through dynamic_cast, ahead of the toolkit classes; the window
    // title is the fallback for every other widget.
    if (const auto* edit = dynamic_cast<const detail::LineBox*>(widget))
        return detail::ToGbk(edit->text());
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        // Paragraph breaks are the box's line breaks; they read back as CR LF.
        return detail::ExactGbk(*edit->document());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return detail::ToGbk(button->text());
    if (const auto* groupBox = qobject_cast<const QGroupBox*>(widget))
        return detail::ToGbk(groupBox->title());
    return detail::ToGbk(widget->windowTitle());
}

void SetText(WindowId handle, std::string_view gbk)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        // The old document's character count is taken before the replacement, so the memory
        // release afterwards is sized by the text that was dropped.
        const auto replaced = static_cast<std::size_t>(edit->document()->characterCount());
        const QString plain = detail::PlainTextFromGbk(gbk);
        // The wrap is fitted to the whole new text before the text goes in; the scoped replacement
        // object ends with the inner block, before the memory is released.
        detail::FitWrapToWholeText(*edit, plain);
        {
            const detail::ScopedWholeTextReplacement replacement(*edit, plain);
            detail::SetPlainTextExactly(*edit, plain);
        }
        detail::ReleaseFreedMemoryAfter(replaced);
        return;
    }
    const QString text = detail::FromGbk(gbk);
    if (auto* edit = dynamic_cast<detail::LineBox*>(widget)) {
        // As for the multi-line box, the length of the text being replaced is read before setText
        // discards it.
        const auto replaced = static_cast<std::size_t>(edit->text().size());
        edit->setText(text);
        detail::ReleaseFreedMemoryAfter(replaced);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* groupBox = qobject_cast<QGroupBox*>(widget)) {
        groupBox->setTitle(text);
    } else {
        widget->setWindowTitle(text);
        // A repaint is requested after the title change, and only a window, not a child, is
        // announced.
        widget->update();
        // The toolkit's own report of a new name carries no text a screen reader could speak.
        if (widget->isWindow())
            detail::Announce(*widget, text);
    }
}

bool IsWindowEnabled(WindowId handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && widget->isEnabled();
}

} // namespace platform
