// Toolkit input turned into the frame's messages: conventional key codes, modifier bits and
// client coordinates, offered to the frame's pre-translation before the widget sees the event.
#include "platform/qt/detail/input.h"

#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/key_table.h"
#include "platform/qt/detail/registry.h"

#include <utility>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace platform::detail {

namespace {

// The replacement key event being delivered, so that it is not offered a second time. Input that
// a handler pumps while a replacement is delivered (a message box opened by the character's
// handler) is new input and is offered as usual.
const QKeyEvent* g_replacement = nullptr;

// Marks the delivery of a replacement key event for the guard's lifetime; deliveries nest.
class ScopedReplacementDelivery
{
public:
    explicit ScopedReplacementDelivery(const QKeyEvent& replacement)
        : m_outer(std::exchange(g_replacement, &replacement))
    {
    }
    ~ScopedReplacementDelivery() { g_replacement = m_outer; }
    ScopedReplacementDelivery(const ScopedReplacementDelivery&) = delete;
    ScopedReplacementDelivery& operator=(const ScopedReplacementDelivery&) = delete;

private:
    const QKeyEvent* m_outer;
};

std::uint32_t ModifierBits(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= kModifierCtrl;
    if (modifiers & Qt::ShiftModifier)
        bits |= kModifierShift;
    if (modifiers & Qt::AltModifier)
        bits |= kModifierAlt;
    return bits;
}

std::int32_t VirtualKey(const QKeyEvent& event)
{
    return VirtualKeyOf(event.key(), event.modifiers() & Qt::KeypadModifier);
}

PreTranslationResult Offer(const Message& message)
{
    const auto hook = Hooks().preTranslate;
    return hook ? hook(message) : PreTranslationResult {};
}

// The characters a key press types, each offered as a character message. Returns true when the
// press must not reach the widget as it is; a changed text is then delivered in its place.
bool PreTranslateCharacters(QObject* receiver, QKeyEvent& event, WindowId target)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    QString kept;
    bool changed = false;
    for (const char32_t codePoint : text.toUcs4()) {
        // The delete key's DEL is not a typed character.
        if (codePoint == 0x7F) {
            kept.append(QString::fromUcs4(&codePoint, 1));
            continue;
        }
        Message message;
        message.kind = MessageKind::character;
        message.target = target;
        message.character = codePoint;
        const PreTranslationResult result = Offer(message);
        if (result.action == PreTranslation::consume) {
            changed = true;
        } else if (result.action == PreTranslation::replaceCharacter) {
            const char32_t replacement = result.replacement;
            kept.append(QString::fromUcs4(&replacement, 1));
            changed = changed || replacement != codePoint;
        } else {
            kept.append(QString::fromUcs4(&codePoint, 1));
        }
        if (!WidgetOf(target))
            return true;
    }
    if (!changed)
        return false;
    QKeyEvent replacement(event.type(), event.key(), event.modifiers(), kept, event.isAutoRepeat(),
        static_cast<quint16>(event.count()));
    const ScopedReplacementDelivery delivering(replacement);
    QCoreApplication::sendEvent(receiver, &replacement);
    return true;
}

// Alt+F4 asks the window to close, as its close box does, whichever of its controls has the
// focus. A window manager usually takes the key before the window sees it, but not every desktop
// binds it, there is no window manager at all on a bare X server, and one that is busy can let
// the key through.
bool IsCloseKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return event.type() == QEvent::KeyPress && event.key() == Qt::Key_F4
        && modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
}

bool PreTranslateKey(QObject* receiver, QKeyEvent& event, WindowId target)
{
    Message message;
    message.kind = event.type() == QEvent::KeyPress ? MessageKind::keyDown : MessageKind::keyUp;
    message.target = target;
    message.virtualKey = VirtualKey(event);
    message.modifiers = ModifierBits(event.modifiers());
    if (Offer(message).action == PreTranslation::consume)
        return true;
    // A handler may have destroyed the widget the key was meant for.
    if (!WidgetOf(target))
        return true;
    if (IsCloseKey(event)) {
        WidgetOf(target)->window()->close();
        return true;
    }
    if (event.type() == QEvent::KeyPress)
        return PreTranslateCharacters(receiver, event, target);
    return false;
}

bool PreTranslateMouse(QMouseEvent& event, WindowId target)
{
    Message message;
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (!left && !right)
            return false;
        message.kind = left ? MessageKind::leftButtonDown : MessageKind::rightButtonDown;
        break;
    case QEvent::MouseButtonRelease:
        if (!left && !right)
            return false;
        message.kind = left ? MessageKind::leftButtonUp : MessageKind::rightButtonUp;
        break;
    case QEvent::MouseButtonDblClick:
        if (!left)
            return false;
        message.kind = MessageKind::leftDoubleClick;
        break;
    default:
        message.kind = MessageKind::mouseMove;
        break;
    }
    const QPoint position = WidgetOf(target)->mapFromGlobal(event.globalPosition().toPoint());
    message.target = target;
    message.x = position.x();
    message.y = position.y();
    message.modifiers = ModifierBits(event.modifiers());
    return Offer(message).action == PreTranslation::consume || !WidgetOf(target);
}

bool PreTranslateWheel(QWheelEvent& event, WindowId target)
{
    Message message;
    message.kind = MessageKind::wheel;
    message.target = target;
    message.wheelDelta = event.angleDelta().y();
    message.modifiers = ModifierBits(event.modifiers());
    return Offer(message).action == PreTranslation::consume || !WidgetOf(target);
}

} // namespace

bool PreTranslateInput(QObject* receiver, QEvent* event)
{
    if (event == g_replacement || !receiver->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    const bool wheel = type == QEvent::Wheel;
    if (!key && !mouse && !wheel)
        return false;
    const WindowId target = OwningHandle(receiver);
    if (target == WindowId::none)
        return false;
    // A popup the toolkit opens for a control (an edit box's context menu) is a window of its own
    // with the control as its parent: its keys and clicks are the popup's, not the window's.
    if (static_cast<QWidget*>(receiver)->window() != WidgetOf(target)->window())
        return false;
    if (key)
        return PreTranslateKey(receiver, static_cast<QKeyEvent&>(*event), target);
    if (mouse)
        return PreTranslateMouse(static_cast<QMouseEvent&>(*event), target);
    return PreTranslateWheel(static_cast<QWheelEvent&>(*event), target);
}

void ReportFocusChange(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !receiver->isWidgetType())
        return;
    const WindowId handle = HandleOf(static_cast<QWidget*>(receiver));
    if (handle == WindowId::none)
        return;
    const auto hook = type == QEvent::FocusIn ? Hooks().focusGained : Hooks().focusLost;
    if (hook)
        hook(handle);
}

} // namespace platform::detail
