// The queue and the input that flows through it. Toolkit events for our widgets are turned into
// messages with conventional key codes and client coordinates and offered to the frame before
// the widget sees them; the quit request is kept here so that nested pumps cannot swallow it.
#include "platform/message_queue.h"

#include "platform/detail/input.h"
#include "platform/detail/registry.h"

#include <limits>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace platform {

namespace {

bool g_quitRequested = false;
std::int32_t g_quitExitCode = 0;
// Set while a replacement key event is delivered, so that it is not offered a second time.
bool g_deliveringReplacement = false;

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

// Toolkit key to the conventional virtual-key code. Shifted punctuation is mapped back to the key
// that carries it on a US layout, since the code names the key, not the character.
std::int32_t VirtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            break;
        }
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        return 0;
    }
}

PreTranslationResult Offer(const Message& message)
{
    const auto hook = detail::Hooks().preTranslate;
    return hook ? hook(message) : PreTranslationResult {};
}

// The characters a key press types, each offered as a character message. Returns true when the
// press must not reach the widget as it is; a changed text is then delivered in its place.
bool PreTranslateCharacters(QObject* receiver, QKeyEvent& event, NativeHandle target)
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
        if (!detail::WidgetOf(target))
            return true;
    }
    if (!changed)
        return false;
    QKeyEvent replacement(event.type(), event.key(), event.modifiers(), kept, event.isAutoRepeat(),
        static_cast<quint16>(event.count()));
    g_deliveringReplacement = true;
    QCoreApplication::sendEvent(receiver, &replacement);
    g_deliveringReplacement = false;
    return true;
}

bool PreTranslateKey(QObject* receiver, QKeyEvent& event, NativeHandle target)
{
    Message message;
    message.kind = event.type() == QEvent::KeyPress ? MessageKind::keyDown : MessageKind::keyUp;
    message.target = target;
    message.virtualKey = VirtualKey(event);
    message.modifiers = ModifierBits(event.modifiers());
    if (Offer(message).action == PreTranslation::consume)
        return true;
    // A handler may have destroyed the widget the key was meant for.
    if (!detail::WidgetOf(target))
        return true;
    if (event.type() == QEvent::KeyPress)
        return PreTranslateCharacters(receiver, event, target);
    return false;
}

bool PreTranslateMouse(QMouseEvent& event, NativeHandle target)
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
    const QPoint position
        = detail::WidgetOf(target)->mapFromGlobal(event.globalPosition().toPoint());
    message.target = target;
    message.x = position.x();
    message.y = position.y();
    message.modifiers = ModifierBits(event.modifiers());
    return Offer(message).action == PreTranslation::consume || !detail::WidgetOf(target);
}

bool PreTranslateWheel(QWheelEvent& event, NativeHandle target)
{
    Message message;
    message.kind = MessageKind::wheel;
    message.target = target;
    message.wheelDelta = event.angleDelta().y();
    message.modifiers = ModifierBits(event.modifiers());
    return Offer(message).action == PreTranslation::consume || !detail::WidgetOf(target);
}

} // namespace

namespace detail {

bool PreTranslateInput(QObject* receiver, QEvent* event)
{
    if (g_deliveringReplacement || !receiver->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    const bool wheel = type == QEvent::Wheel;
    if (!key && !mouse && !wheel)
        return false;
    const NativeHandle target = OwningHandle(receiver);
    if (target == NativeHandle::none)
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
    const NativeHandle handle = HandleOf(static_cast<QWidget*>(receiver));
    if (handle == NativeHandle::none)
        return;
    const auto hook = type == QEvent::FocusIn ? Hooks().focusGained : Hooks().focusLost;
    if (hook)
        hook(handle);
}

} // namespace detail

void ProcessPendingMessages(UserInput input)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const QEventLoop::ProcessEventsFlags flags = input == UserInput::keepWaiting
        ? QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents
        : QEventLoop::AllEvents;
    // A pass that takes longer than a timer's interval finds that timer due again: the caret of
    // a box that holds megabytes blinks slower than its repaint takes. Passing on until nothing
    // is left would then never end, so the passes stop at a deadline.
    const QDeadlineTimer deadline(kPendingBudgetMilliseconds);
    while (!g_quitRequested && dispatcher && dispatcher->processEvents(flags)
        && !deadline.hasExpired()) { }
    detail::EmptyGraveyardWhenIdle();
}

void WakeUpQueue()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void WaitForMessages(std::uint32_t timeoutMilliseconds)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    detail::EmptyGraveyardWhenIdle();
    if (g_quitRequested || !dispatcher)
        return;
    // The timer only wakes the wait up; whatever else arrives first ends it as well.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    if (timeoutMilliseconds != std::numeric_limits<std::uint32_t>::max())
        wakeUp.start(static_cast<int>(std::min<std::uint32_t>(timeoutMilliseconds, 0x7FFFFFFF)));
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    detail::EmptyGraveyardWhenIdle();
}

void PostQuitRequest(std::int32_t exitCode)
{
    g_quitRequested = true;
    g_quitExitCode = exitCode;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

bool IsQuitRequested()
{
    return g_quitRequested;
}

std::int32_t TakeQuitRequest()
{
    const std::int32_t code = g_quitRequested ? g_quitExitCode : 0;
    g_quitRequested = false;
    g_quitExitCode = 0;
    return code;
}

} // namespace platform
