// Taps on and just outside every edge of a control's hit area: the tables
// that pin where each control on the toolkit's edges begins and ends.
#pragma once
#include <string>
#include <vector>

struct EdgeTap {
    std::string where;
    int x, y;
    bool inside;
};

// The area takes x firstX..lastX and y firstY..lastY, both ends included.
// Each edge is tapped on its last pixel in and its first pixel out, half way
// along it; and the two corners.
inline std::vector<EdgeTap> EdgeTaps(int firstX, int lastX, int firstY, int lastY) {
    const int midX = (firstX + lastX) / 2, midY = (firstY + lastY) / 2;
    return {
        {"on the left edge", firstX, midY, true},     {"left of it", firstX - 1, midY, false},
        {"on the right edge", lastX, midY, true},     {"right of it", lastX + 1, midY, false},
        {"on the top edge", midX, firstY, true},      {"above it", midX, firstY - 1, false},
        {"on the bottom edge", midX, lastY, true},    {"below it", midX, lastY + 1, false},
        {"in the top left corner", firstX, firstY, true}, {"in the bottom right corner", lastX, lastY, true},
    };
}
