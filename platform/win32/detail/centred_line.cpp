// The single-line box's client area narrowed to its one line, centred, and the frame around it.
#include "platform/win32/detail/centred_line.h"

#include "platform/win32/detail/window_procedures.h"

namespace platform::detail {

namespace {

// A device context of the box's whole window or of its client area, given back when it goes.
class ScopedWindowDc
{
public:
    enum class Area {
        client,
        window,
    };

    ScopedWindowDc(HWND hwnd, Area area)
        : m_hwnd(hwnd)
        , m_dc(area == Area::window ? ::GetWindowDC(hwnd) : ::GetDC(hwnd))
    {
    }
    ~ScopedWindowDc()
    {
        if (m_dc)
            ::ReleaseDC(m_hwnd, m_dc);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// A font selected into a device context for as long as the guard lives.
class ScopedFont
{
public:
    ScopedFont(HDC dc, HFONT font)
        : m_dc(dc)
        , m_previous(::SelectObject(dc, font))
    {
    }
    ~ScopedFont() { ::SelectObject(m_dc, m_previous); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The height of "W" in the box's font; the system's font until the box has one of its own, as
// the box itself draws with it then.
LONG LineHeight(HWND edit)
{
    auto font = reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    const ScopedWindowDc dc(edit, ScopedWindowDc::Area::client);
    if (!dc.Get())
        return 0;
    const ScopedFont selected(dc.Get(), font);
    SIZE size {};
    ::GetTextExtentPoint32W(dc.Get(), L"W", 1, &size);
    return size.cy;
}

// The client area and the inside of the edge, in the coordinates of the box's window (its top
// left corner at 0, 0). The edge is as wide at the top and bottom as at the sides, where the
// client area still meets it.
struct Areas
{
    RECT client;
    RECT inner;
};

Areas AreasOf(HWND edit)
{
    RECT window;
    ::GetWindowRect(edit, &window);
    RECT client;
    ::GetClientRect(edit, &client);
    ::MapWindowPoints(edit, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    ::OffsetRect(&client, -window.left, -window.top);
    const LONG edge = client.left;
    return { client,
        RECT { edge, edge, window.right - window.left - edge, window.bottom - window.top - edge } };
}

// Narrows `client`, the client rectangle the default calculation left inside the box's edge, to
// the one line, centred. A box too low for a whole line keeps the rectangle as it is.
void CentreLine(HWND edit, RECT& client)
{
    const LONG lineHeight = LineHeight(edit);
    const LONG innerHeight = client.bottom - client.top;
    if (lineHeight <= 0 || lineHeight >= innerHeight)
        return;
    client.top += (innerHeight - lineHeight) / 2;
    client.bottom = client.top + lineHeight;
}

// Paints the space above and below the line.
void PaintAroundLine(HWND edit)
{
    const Areas areas = AreasOf(edit);
    if (areas.client.top <= areas.inner.top && areas.client.bottom >= areas.inner.bottom)
        return;
    const ScopedWindowDc dc(edit, ScopedWindowDc::Area::window);
    if (!dc.Get())
        return;
    // The brush the box paints its own background with, asked of its container the same way,
    // so that the line and the space around it look like one box, read-only or disabled too.
    const auto style = static_cast<DWORD>(::GetWindowLongW(edit, GWL_STYLE));
    const UINT question
        = (style & ES_READONLY) || (style & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(edit), question,
        reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(edit)));
    if (!brush)
        brush = ::GetSysColorBrush(COLOR_WINDOW);
    const RECT above { areas.inner.left, areas.inner.top, areas.inner.right, areas.client.top };
    const RECT below { areas.inner.left, areas.client.bottom, areas.inner.right,
        areas.inner.bottom };
    ::FillRect(dc.Get(), &above, brush);
    ::FillRect(dc.Get(), &below, brush);
}

// A point above or below the line is on the border, where the default test finds nothing.
LRESULT HitTestAroundLine(HWND edit, LPARAM point, LRESULT defaultCode)
{
    if (defaultCode != HTNOWHERE)
        return defaultCode;
    RECT window;
    ::GetWindowRect(edit, &window);
    const POINT screen { static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)) };
    return ::PtInRect(&window, screen) ? HTBORDER : defaultCode;
}

} // namespace

bool CentredLineProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NCCALCSIZE:
        result = ClassProcedure(edit, message, wParam, lParam);
        CentreLine(edit,
            wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                   : *reinterpret_cast<RECT*>(lParam));
        return true;
    case WM_NCPAINT:
        result = ClassProcedure(edit, message, wParam, lParam);
        PaintAroundLine(edit);
        return true;
    case WM_NCHITTEST:
        result = HitTestAroundLine(edit, lParam, ClassProcedure(edit, message, wParam, lParam));
        return true;
    case WM_SETFONT:
        result = ClassProcedure(edit, message, wParam, lParam);
        RecalculateFrame(edit);
        return true;
    default:
        return false;
    }
}

void RecalculateFrame(HWND edit)
{
    ::SetWindowPos(edit, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform::detail
