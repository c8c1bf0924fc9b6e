// The message box service.
#include "services/message_box.h"

#include "app/loaded_windows.h"
#include "platform/message_box.h"
#include "services/service_texts.h"

namespace services {

namespace {

// A ControlRef owner counts only through its window: the window's own entry gives the handle, and
// its control part is not looked at. An unloaded window, or one without a native window, gives
// none, and the box is then shown without an owner. A native id passes as it stands.
platform::WindowId OwnerHandle(const MessageBoxOwner& owner)
{
    if (const auto* window = std::get_if<app::ControlRef>(&owner)) {
        app::LoadedWindow* loaded = app::FindLoadedWindow(window->window);
        return loaded && app::Exists(loaded->Self()) ? loaded->Self().native
                                                     : platform::WindowId::none;
    }
    if (const auto* native = std::get_if<platform::WindowId>(&owner))
        return *native;
    return platform::WindowId::none;
}

// failed maps to kResultOk, which is 0, so a box that could not be shown answers like its OK
// button.
std::int32_t ResultCode(platform::MessageBoxAnswer answer)
{
    switch (answer) {
    case platform::MessageBoxAnswer::cancel:
        return kResultCancel;
    case platform::MessageBoxAnswer::abort:
        return kResultAbort;
    case platform::MessageBoxAnswer::retry:
        return kResultRetry;
    case platform::MessageBoxAnswer::ignore:
        return kResultIgnore;
    case platform::MessageBoxAnswer::yes:
        return kResultYes;
    case platform::MessageBoxAnswer::no:
        return kResultNo;
    case platform::MessageBoxAnswer::ok:
    case platform::MessageBoxAnswer::failed:
        return kResultOk;
    }
    return kResultOk;
}

} // namespace

std::int32_t ShowMessageBox(const Value& message, std::int32_t style,
    const std::optional<Value>& title, const MessageBoxOwner& owner)
{
    // A kind without a text form gives the absent text: an empty message.
    const app::Text messageText = ToText(message);
    app::Text titleText;
    // The default title stays unless a title is given. A given title whose text is absent passes
    // nullopt; otherwise its own text is shown.
    std::optional<std::string_view> shownTitle = kDefaultMessageBoxTitle;
    if (title) {
        titleText = ToText(*title);
        shownTitle = titleText.IsAbsent() ? std::nullopt
                                          : std::optional<std::string_view>(titleText.View());
    }
    // The caller's bits pass on unchanged. Task modality is added to any style that lacks the
    // system-modal bit, so the two modalities never both come from here.
    auto flags = static_cast<std::uint32_t>(style);
    if (!(flags & platform::kMessageBoxSystemModal))
        flags |= platform::kMessageBoxTaskModal;
    const platform::MessageBoxAnswer answer = platform::ShowMessageBox(
        platform::MessageBoxRequest { OwnerHandle(owner), messageText.View(), shownTitle, flags });
    return ResultCode(answer);
}

} // namespace services
