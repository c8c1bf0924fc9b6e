// The message box, over the toolkit's own. Style flags choose buttons, icon, default button and
// modality; a box without modality is shown and waited for in a local loop, so the program's
// windows keep taking input meanwhile.
#include "platform/message_box.h"

#include "platform/detail/native_text.h"
#include "platform/qt/detail/fixed_size_maximize.h"
#include "platform/qt/detail/qt_text.h"
#include "platform/qt/detail/registry.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

// Ctrl+C copies the box's title and text, as users of message boxes expect everywhere.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        // The box fixes its size whenever it lays itself out.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            WidenForTitle();
        if (event->type() == QEvent::Show)
            detail::KeepFromBeingMaximized(this);
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            std::vector<std::u16string> labels;
            for (QAbstractButton* button : this->buttons())
                labels.push_back(button->text().trimmed().toStdU16String());
            const std::u16string copied = detail::MessageBoxCopyText(windowTitle().toStdU16String(),
                text().toStdU16String(), labels.data(), labels.size(), u"\n");
            QApplication::clipboard()->setText(QString::fromStdU16String(copied));
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    // As a Wayland client under a compositor that leaves the title bar to the program, the toolkit
    // draws it: the title centred over the whole bar, cut off where it reaches the window's icon
    // on the left or the three buttons on the right. A box sized for its text alone (a short
    // message) cuts even a short title; it is made as wide as its whole title needs there.
    void WidenForTitle()
    {
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return;
        // The bar's buttons and their margins take this much at the right; the title is centred,
        // so as much again is kept free at the left.
        constexpr int kButtonsWidth = 77;
        // The toolkit measures the title in the application's font and draws it at 14 pixels.
        constexpr int kTitlePixelSize = 14;
        QFont drawn = QGuiApplication::font();
        drawn.setPixelSize(kTitlePixelSize);
        const int title
            = std::max(QFontMetrics(QGuiApplication::font()).horizontalAdvance(windowTitle()),
                QFontMetrics(drawn).horizontalAdvance(windowTitle()));
        const int needed = title + 2 * kButtonsWidth;
        if (width() < needed)
            setFixedWidth(needed);
    }
};

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    MessageBoxAnswer answer;
};

std::vector<ButtonChoice> ButtonsFor(std::uint32_t style)
{
    using B = QMessageBox::StandardButton;
    using A = MessageBoxAnswer;
    switch (style & 0xF) {
    case kMessageBoxOkCancel:
        return { { B::Ok, A::ok }, { B::Cancel, A::cancel } };
    case kMessageBoxAbortRetryIgnore:
        return { { B::Abort, A::abort }, { B::Retry, A::retry }, { B::Ignore, A::ignore } };
    case kMessageBoxYesNoCancel:
        return { { B::Yes, A::yes }, { B::No, A::no }, { B::Cancel, A::cancel } };
    case kMessageBoxYesNo:
        return { { B::Yes, A::yes }, { B::No, A::no } };
    case kMessageBoxRetryCancel:
        return { { B::Retry, A::retry }, { B::Cancel, A::cancel } };
    default:
        return { { B::Ok, A::ok } };
    }
}

QMessageBox::Icon IconFor(std::uint32_t style)
{
    switch (style & 0xF0) {
    case kMessageBoxIconStop:
        return QMessageBox::Critical;
    case kMessageBoxIconQuestion:
        return QMessageBox::Question;
    case kMessageBoxIconExclamation:
        return QMessageBox::Warning;
    case kMessageBoxIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    if (!QApplication::instance())
        return MessageBoxAnswer::failed;
    QWidget* owner = detail::WidgetOf(request.owner);
    MessageBox box(owner);
    box.setIcon(IconFor(request.style));
    box.setText(detail::FromGbk(request.text));
    box.setTextFormat(Qt::PlainText);
    if (request.title)
        box.setWindowTitle(detail::FromGbk(*request.title));
    const std::vector<ButtonChoice> choices = ButtonsFor(request.style);
    for (const ButtonChoice& choice : choices)
        box.addButton(choice.button);
    const std::size_t defaultIndex = (request.style >> 8) & 0xF;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    // Escape closes the box with its Cancel button, or with its only button.
    if (choices.size() == 1)
        box.setEscapeButton(choices.front().button);

    // The window that was active gets the activation back when the box closes, so that focus
    // given to one of its controls meanwhile reaches the keyboard whatever the window manager
    // picks next.
    const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    const bool modal = request.style & (kMessageBoxTaskModal | kMessageBoxSystemModal);
    box.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    // Only after the modality: setting the modality resets the box's window flags.
    if (request.style & kMessageBoxSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (modal) {
        box.exec();
    } else {
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec();
    }
    if (previouslyActive && previouslyActive->isVisible())
        previouslyActive->activateWindow();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonChoice& choice : choices) {
        if (choice.button == clicked)
            return choice.answer;
    }
    // Closed by its title bar: the box's Cancel, else its only button.
    for (const ButtonChoice& choice : choices) {
        if (choice.answer == MessageBoxAnswer::cancel)
            return choice.answer;
    }
    return choices.size() == 1 ? choices.front().answer : MessageBoxAnswer::failed;
}

} // namespace platform
