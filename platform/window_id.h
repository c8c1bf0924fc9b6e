// Plain types shared by every platform header: the ids of windows and controls, and pixel
// geometry.
#pragma once

#include <cstdint>

namespace platform {

// Names a window or control made by this layer: an id in the layer's registry, not the window
// system's own handle. An id is never reused, so one whose window is gone simply stops being
// valid (see IsWindow).
enum class WindowId : std::uint32_t { none = 0 };

struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom edges are exclusive.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace platform
