// A rectangle of two corners, x0, y0 to x1, y1.
#pragma once

template <typename T>
struct TRect
{
    T x0{};
    T y0{};
    T x1{};
    T y1{};

    T& operator[](int i) { return i == 0 ? x0 : i == 1 ? y0 : i == 2 ? x1 : y1; }
    const T& operator[](int i) const { return i == 0 ? x0 : i == 1 ? y0 : i == 2 ? x1 : y1; }
    T Width() const { return x1 - x0; }
    T Height() const { return y1 - y0; }
    bool operator==(const TRect&) const = default;
};
