#pragma once

#include <cstdint>

namespace tavrik {

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

/// A rectangle that excludes its right and bottom edges.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect grown(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }

    bool operator==(const Rect&) const = default;
};

/// A colour as the files store it: 0x00BBGGRR.
using Color = std::uint32_t;

inline constexpr Color colorBlack = 0x000000;
inline constexpr Color colorWhite = 0xFFFFFF;

} // namespace tavrik
