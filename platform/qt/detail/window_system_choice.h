// Inside the Qt backend only: which window system the toolkit starts on, and the one line when it
// can reach none.
#pragma once

#include <QtGlobal>

namespace platform::detail {

// Held while the application object is constructed. Unless the user named a platform
// (QT_QPA_PLATFORM), the toolkit tries X11 first and Wayland after it: in a Wayland session an X11
// display (the compositor's Xwayland) lets the window place itself, which a Wayland client cannot.
// Where the compositor scales any of its outputs (asked over its socket, for at most half a
// second), Wayland comes first instead: the compositor would enlarge an X11 window as a picture
// and blur its text, while a Wayland client draws itself sharp at the output's scale.
// When the toolkit can start on neither, its fatal report (an abort with a core dump) becomes the
// program's one line on stderr and exit code 1. The toolkit's complaints about a window system it
// tried first and could not reach are dropped once another one works; everything else it says
// meanwhile is passed on when the guard ends.
class ScopedWindowSystemStart
{
public:
    ScopedWindowSystemStart();
    ~ScopedWindowSystemStart();
    ScopedWindowSystemStart(const ScopedWindowSystemStart&) = delete;
    ScopedWindowSystemStart& operator=(const ScopedWindowSystemStart&) = delete;

private:
    QtMessageHandler m_previousHandler;
};

// Once the toolkit has started: ends the process with exit code 1 and one line on stderr when the
// screen has fewer than 15 bits per pixel. The toolkit has no way to paint at such a depth; it
// paints nothing and then faults drawing a caret.
void EndIfTheScreenCannotBeDrawnOn();

} // namespace platform::detail
