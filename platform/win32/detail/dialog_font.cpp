/*
 * Makes the system's message font for a given DPI once and caches it in a function-local map, the
 * stock font included when creation fails; no cached font is deleted.
 */
#include "platform/win32/detail/dialog_font.h"

#include <map>

namespace platform::detail {

HFONT DialogFont(std::uint32_t dpi)
{
    static std::map<std::uint32_t, HFONT> fonts;
    if (const auto it = fonts.find(dpi); it != fonts.end())
        return it->second;
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    // The DPI-aware query first, then the system-wide one.
    if (::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)
        || ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    fonts[dpi] = font;
    return font;
}

} // namespace platform::detail
