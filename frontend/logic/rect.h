// Rectangles as two intervals, so that what holds for both directions is written once.
#pragma once

#include <array>

// An axis is also an index: per_axis takes it in brackets, horizontal giving x and vertical y, so
// layout code can loop over both directions or pick one at run time.
enum axis { horizontal, vertical };
inline constexpr std::array both_axes{horizontal, vertical};

constexpr axis across(axis direction) {
    return direction == horizontal ? vertical : horizontal;
}

// Left to right or top to bottom; `end` is the first pixel outside.
struct interval {
    int start = 0;
    int end = 0;

    // Negative when the end lies before the start, since nothing here puts the two in order.
    constexpr int length() const { return end - start; }
    constexpr interval moved(int distance) const { return {start + distance, end + distance}; }
    // Moves the whole interval and keeps its length: {10, 30} starting at 5 becomes {5, 25}, and
    // ending at 50 becomes {30, 50}.
    constexpr interval starting_at(int position) const { return moved(position - start); }
    constexpr interval ending_at(int position) const { return moved(position - end); }

    // Overlapping, or touching end to start.
    constexpr bool meets(interval other) const { return end >= other.start && other.end >= start; }
    // Stricter than meets: {0, 10} abuts {10, 20}, but {5, 15} merely overlaps it.
    constexpr bool abuts(interval other) const { return end == other.start || start == other.end; }

    bool operator==(const interval&) const = default;
};

// Points and extents are both per_axis<int>, hence one type, and the compiler will not notice when
// one is passed for the other.
template <typename T>
struct per_axis {
    T x{};
    T y{};

    constexpr T& operator[](axis direction) { return direction == horizontal ? x : y; }
    constexpr const T& operator[](axis direction) const { return direction == horizontal ? x : y; }
    constexpr per_axis transposed() const { return {y, x}; }

    bool operator==(const per_axis&) const = default;
};

using point = per_axis<int>;
using extent = per_axis<int>;
using rect = per_axis<interval>;

constexpr rect rect_at(point origin, extent size) {
    return {{origin.x, origin.x + size.x}, {origin.y, origin.y + size.y}};
}

constexpr point origin_of(const rect& area) {
    return {area.x.start, area.y.start};
}

constexpr extent size_of(const rect& area) {
    return {area.x.length(), area.y.length()};
}

constexpr rect rect_moved(const rect& area, point distance) {
    return {area.x.moved(distance.x), area.y.moved(distance.y)};
}
