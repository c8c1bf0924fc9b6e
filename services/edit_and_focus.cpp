// Focus and appending.
#include "services/edit_and_focus.h"

#include "app/fatal_error.h"
#include "app/loaded_windows.h"
#include "app/window_events.h"
#include "platform/edit_control.h"
#include "services/service_texts.h"

namespace services {

namespace {

// Gives the native window of a control that is loaded and whose native window exists. A missing
// window, a missing control or a lost native window all go to the control-missing fatal report,
// which is how FocusControl and AppendText fail.
platform::WindowId ExistingNative(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    if (!entry || !app::Exists(*entry))
        app::ReportFatalError(kControlMissingMessage);
    return entry->native;
}

} // namespace

// Same lookup as ExistingNative, but the answer is false instead of a fatal report, so a handler
// can check before calling those services.
bool ControlExists(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry && app::Exists(*entry);
}

void FocusControl(app::ControlRef control)
{
    app::FocusInWindow(control.window, ExistingNative(control));
}

void AppendText(app::ControlRef editBox, std::initializer_list<std::string_view> texts)
{
    const platform::WindowId native = ExistingNative(editBox);
    for (const std::string_view text : texts) {
        // The length is taken anew for every text, so several texts follow one another.
        const std::size_t end = platform::EditTextLength(native);
        // Collapsing the selection to the end turns the replacement into an insertion. For a box
        // holding 5 characters the selection becomes 5..5, and the text goes after the fifth.
        platform::EditSetSelection(native, end, end);
        platform::EditScrollCaret(native);
        platform::EditReplaceSelection(native, text);
    }
}

} // namespace services
