// Building a window and its controls from the definition, and building one of its edit boxes
// anew in another style: the only place where the frame creates native controls.
#include "app/load_window.h"

#include "app/event_dispatch.h"
#include "app/event_hold.h"
#include "app/event_loop.h"
#include "app/fatal_error.h"
#include "app/frame_texts.h"
#include "platform/controls.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/window.h"

namespace app {

namespace {

constexpr std::int32_t kFirstCommandNumber = 100;
constexpr std::int32_t kCommandNumberStep = 10;

platform::WindowId CreateTopLevel(const ControlEntry& self)
{
    platform::WindowStyle style = TitleBarStyle(self);
    platform::Rect outer { self.left, self.top, self.left + self.width, self.top + self.height };
    if (self.SettingAs<Placement>(WindowProperty::placement) == Placement::centred) {
        // Centred on the whole screen, with division that truncates toward zero.
        const platform::Size screen = platform::ScreenSize();
        outer.left = (screen.width - self.width) / 2;
        outer.top = (screen.height - self.height) / 2;
        outer.right = outer.left + self.width;
        outer.bottom = outer.top + self.height;
    }
    return platform::CreateTopLevelWindow(platform::TopLevelWindowCreation {
        self.Setting(IndexOf(WindowProperty::caption)).text.View(), style, outer });
}

// What every kind of control takes from its entry: place, size, parent, number and state.
platform::ControlCreation BaseCreation(
    const ControlEntry& entry, platform::WindowId parent, std::int32_t commandNumber)
{
    platform::ControlCreation creation;
    creation.parent = parent;
    creation.rect = platform::Rect { entry.left, entry.top, entry.left + entry.width,
        entry.top + entry.height };
    creation.commandNumber = commandNumber;
    creation.disabled = entry.disabled;
    if (entry.definition)
        creation.accessibleName = entry.definition->accessibleName;
    return creation;
}

platform::ControlCreation EditBoxCreation(
    const ControlEntry& entry, platform::WindowId parent, std::int32_t commandNumber)
{
    platform::ControlCreation creation = BaseCreation(entry, parent, commandNumber);
    creation.text = entry.Setting(IndexOf(EditBoxProperty::content)).text.View();
    const bool multiLine = entry.IntegerSetting(EditBoxProperty::multiLine) != 0;
    const auto scrollBars = entry.SettingAs<ScrollBars>(EditBoxProperty::scrollBars);
    creation.type
        = multiLine ? platform::ControlType::multiLineEdit : platform::ControlType::singleLineEdit;
    creation.verticalScrollBar
        = multiLine && (scrollBars == ScrollBars::vertical || scrollBars == ScrollBars::both);
    creation.horizontalScrollBar
        = multiLine && (scrollBars == ScrollBars::horizontal || scrollBars == ScrollBars::both);
    creation.hideSelection = entry.IntegerSetting(EditBoxProperty::hideSelection) != 0;
    creation.sunkenEdge
        = entry.SettingAs<EditBoxBorder>(EditBoxProperty::border) != EditBoxBorder::none;
    creation.readOnly
        = entry.SettingAs<InputMode>(EditBoxProperty::inputMode) == InputMode::readOnly;
    return creation;
}

void FinishEditBox(const ControlEntry& entry, platform::WindowId edit)
{
    const std::int64_t maxLength = entry.IntegerSetting(EditBoxProperty::maxLength);
    platform::EditSetTextLimit(
        edit, static_cast<std::size_t>(std::max<std::int64_t>(maxLength, 0)));
    const auto start = static_cast<std::size_t>(
        std::max<std::int64_t>(entry.IntegerSetting(EditBoxProperty::selStart), 0));
    const auto length = static_cast<std::size_t>(
        std::max<std::int64_t>(entry.IntegerSetting(EditBoxProperty::selLength), 0));
    platform::EditSetSelection(edit, start, start + length);
    platform::EditScrollCaret(edit);
}

platform::WindowId CreateNativeControl(
    const ControlEntry& entry, platform::WindowId parent, std::int32_t commandNumber)
{
    platform::ControlCreation creation = BaseCreation(entry, parent, commandNumber);
    switch (entry.kind) {
    case ControlKind::EditBox:
        creation = EditBoxCreation(entry, parent, commandNumber);
        break;
    case ControlKind::Button:
        creation.type = platform::ControlType::pushButton;
        creation.text = entry.Setting(IndexOf(ButtonProperty::caption)).text.View();
        break;
    case ControlKind::Label:
        creation.type = platform::ControlType::label;
        creation.text = entry.Setting(IndexOf(LabelProperty::caption)).text.View();
        break;
    case ControlKind::GroupBox:
        creation.type = platform::ControlType::groupBox;
        creation.text = entry.Setting(IndexOf(GroupBoxProperty::caption)).text.View();
        break;
    case ControlKind::Window:
        return platform::WindowId::none;
    }
    const platform::WindowId native = platform::CreateControl(creation);
    if (native != platform::WindowId::none && entry.kind == ControlKind::EditBox)
        FinishEditBox(entry, native);
    return native;
}

[[noreturn]] void FailToBuild(LoadedWindow& window)
{
    if (window.Self().native != platform::WindowId::none)
        platform::DestroyWindow(window.Self().native);
    window.controls = window.controlsAtCreation;
    ReportFatalError(kStartWindowFailedMessage);
}

// Among controls of one container the earlier in definition order lies on top, each later one
// directly below the one before: the native control of the nearest earlier entry with the same
// container, which the entry goes directly below; none puts it on top.
platform::WindowId ControlAbove(const LoadedWindow& window, const ControlEntry& entry)
{
    platform::WindowId above = platform::WindowId::none;
    for (std::size_t index = 1; index < window.controls.size(); ++index) {
        const ControlEntry& earlier = window.controls[index];
        if (&earlier == &entry)
            break;
        if (earlier.container == entry.container)
            above = earlier.native;
    }
    return above;
}

void StackControls(LoadedWindow& window)
{
    for (std::size_t index = 1; index < window.controls.size(); ++index) {
        ControlEntry& entry = window.controls[index];
        platform::PlaceBelow(entry.native, ControlAbove(window, entry));
    }
}

void RaiseWindowEvent(std::uint32_t windowNumber, EventNumber event)
{
    EventRecord record = MakeEventRecord(windowNumber, 0, event);
    RaiseEvent(record);
}

bool WindowStillExists(std::uint32_t windowNumber)
{
    LoadedWindow* window = FindLoadedWindow(windowNumber);
    return window && Exists(window->Self());
}

} // namespace

platform::WindowStyle TitleBarStyle(const ControlEntry& self)
{
    const bool border = self.SettingAs<WindowBorder>(WindowProperty::border) != WindowBorder::none;
    const bool controlBox = self.IntegerSetting(WindowProperty::controlBox) != 0;
    const bool hasCaption = !self.Setting(IndexOf(WindowProperty::caption)).text.View().empty();
    platform::WindowStyle style;
    style.caption = border && (hasCaption || controlBox);
    style.systemMenu = border && controlBox;
    style.minimizeBox = self.IntegerSetting(WindowProperty::minButton) != 0;
    style.maximizeBox = self.IntegerSetting(WindowProperty::maxButton) != 0;
    return style;
}

namespace {

// Makes the native window and its controls, numbered, placed in their containers, stacked and
// shown inside the window, which itself stays hidden. Events are held meanwhile.
void BuildWindow(std::uint32_t windowNumber)
{
    ProcessPendingEvents();
    ScopedEventHold hold;
    LoadedWindow* window = FindLoadedWindow(windowNumber);
    window->controlsAtCreation = window->controls;

    ControlEntry& self = window->Self();
    self.native = CreateTopLevel(self);
    if (self.native == platform::WindowId::none)
        FailToBuild(*window);

    // Controls are created in reverse definition order, numbered in creation order.
    std::int32_t commandNumber = kFirstCommandNumber;
    for (std::size_t index = window->controls.size() - 1; index >= 1; --index) {
        ControlEntry& entry = window->controls[index];
        entry.native = CreateNativeControl(entry, self.native, commandNumber);
        if (entry.native == platform::WindowId::none)
            FailToBuild(*window);
        commandNumber += kCommandNumberStep;
    }
    for (ControlEntry& entry : window->controls) {
        if (&entry == &self || entry.container == 0)
            continue;
        if (const ControlEntry* container = FindControl(*window, entry.container))
            platform::SetParent(entry.native, container->native);
    }
    StackControls(*window);
    for (std::size_t index = 1; index < window->controls.size(); ++index) {
        const ControlEntry& entry = window->controls[index];
        platform::ShowWindow(entry.native,
            entry.visible ? platform::ShowMode::withoutActivating : platform::ShowMode::hide);
    }
    ProcessPendingEvents();
}

// The creation events, each only while the window still exists. Runs handlers.
void RaiseCreationEvents(std::uint32_t windowNumber)
{
    RaiseWindowEvent(windowNumber, EventNumber::created);
    if (WindowStillExists(windowNumber))
        RaiseWindowEvent(windowNumber, EventNumber::afterCreated);
    if (WindowStillExists(windowNumber))
        RaiseWindowEvent(windowNumber, EventNumber::afterCreatedLate);
}

// Shows the window as its placement asks, when it still exists and is meant to be visible.
void ShowBuiltWindow(std::uint32_t windowNumber)
{
    LoadedWindow* window = FindLoadedWindow(windowNumber);
    if (!Exists(window->Self()) || !window->Self().visible)
        return;
    // The control that the created handler gave the focus keeps it through the show: the window
    // remembers it and gives it the focus when it is activated, and a focus that moved elsewhere
    // in the window meanwhile goes back to it.
    const platform::WindowId chosen = window->rememberedFocus;
    const auto placement = window->Self().SettingAs<Placement>(WindowProperty::placement);
    const platform::ShowMode mode = placement == Placement::minimized
        ? platform::ShowMode::minimized
        : placement == Placement::maximized ? platform::ShowMode::maximized
                                            : platform::ShowMode::show;
    platform::ShowWindow(window->Self().native, mode);
    if (const ControlEntry* focused = FindEntryOfNative(*window, platform::GetFocus())) {
        EventRecord record = MakeEventRecord(windowNumber,
            focused == &window->Self() ? 0 : focused->controlNumber, EventNumber::gotFocus);
        RaiseEvent(record);
    }
    window = FindLoadedWindow(windowNumber);
    const platform::WindowId focus = platform::GetFocus();
    if (chosen != platform::WindowId::none && platform::IsWindow(chosen) && focus != chosen
        && FindEntryOfNative(*window, focus))
        platform::SetFocus(chosen);
}

} // namespace

void LoadWindow(std::uint32_t windowNumber)
{
    LoadedWindow* window = FindLoadedWindow(windowNumber);
    if (!window)
        ReportFatalError(kStartWindowFailedMessage);
    if (Exists(window->Self())) {
        platform::RestoreOrActivate(window->Self().native);
        return;
    }
    BuildWindow(windowNumber);
    RaiseCreationEvents(windowNumber);
    ShowBuiltWindow(windowNumber);
}

namespace {

void ReplaceNativeControl(LoadedWindow& window, ControlEntry& entry)
{
    const platform::WindowId old = entry.native;
    const platform::WindowId focusBefore = platform::GetFocus();
    const bool hadFocus = focusBefore == old;

    // What the user typed since the last read of the content is part of the box and must not be
    // lost with the old control.
    entry.Setting(IndexOf(EditBoxProperty::content)).text = Text::Copy(platform::GetText(old));

    const platform::WindowId parent = platform::GetParent(old);
    const platform::Rect screen = platform::GetWindowRect(old);
    const platform::Point topLeft = platform::ScreenToClient(parent, { screen.left, screen.top });
    platform::ControlCreation creation
        = EditBoxCreation(entry, parent, platform::GetCommandNumber(old));
    creation.rect = platform::Rect { topLeft.x, topLeft.y, topLeft.x + screen.Width(),
        topLeft.y + screen.Height() };
    creation.disabled = !platform::IsWindowEnabled(old);
    const platform::WindowId replacement = platform::CreateControl(creation);
    if (replacement == platform::WindowId::none)
        return;
    FinishEditBox(entry, replacement);

    entry.native = replacement;
    platform::PlaceBelow(replacement, ControlAbove(window, entry));
    if (platform::HasVisibleStyle(old))
        platform::ShowWindow(replacement, platform::ShowMode::withoutActivating);
    platform::DestroyWindow(old);

    if (hadFocus)
        platform::SetFocus(replacement);
    else if (platform::IsWindow(focusBefore) && platform::GetFocus() != focusBefore)
        platform::SetFocus(focusBefore);
}

} // namespace

void ReplaceEditBox(ControlRef control)
{
    ProcessPendingEvents();
    ScopedEventHold hold;
    // Handlers that ran just now may have closed the window.
    LoadedWindow* window = FindLoadedWindow(control.window);
    ControlEntry* entry = window ? FindControl(*window, control.control) : nullptr;
    if (entry && entry != &window->Self() && Exists(*entry))
        ReplaceNativeControl(*window, *entry);
    ProcessPendingEvents();
}

} // namespace app
