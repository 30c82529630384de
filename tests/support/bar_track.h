// Whether a bar's whole length shows as an empty track before it fills: the
// full bar's place is a dark channel with a lit rim above it, below it and
// at both of its ends, all along, and the track is no longer than the bar (a
// little past either end the ground runs on bare). Measured on any picture
// through its light at a pixel, so the ring game's ground and a screen read
// back from the display are judged alike.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

namespace quill_test {

struct BarTrack {
    int bareColumns = 0;  // columns of the bar's length that show no track
    int firstBare = -1;
    double leftEnd = 0, rightEnd = 0;          // how far each end's rim stands over the channel
    double pastLeft = 0, pastRight = 0;        // the same a little past either end
    static constexpr double kRimStep = 25;     // the rim over the channel, in levels of light
    std::string Faults() const {
        std::string s;
        if (bareColumns) s += std::to_string(bareColumns) + " columns of the bar's length show no track, the first at x " +
                              std::to_string(firstBare) + "; ";
        if (leftEnd < kRimStep) s += "no rim at the left end (" + std::to_string(leftEnd) + "); ";
        if (rightEnd < kRimStep) s += "no rim at the right end (" + std::to_string(rightEnd) + "); ";
        if (pastLeft >= kRimStep) s += "the track runs on past the left end; ";
        if (pastRight >= kRimStep) s += "the track runs on past the right end; ";
        return s;
    }
};

// The full bar covers columns left..right-1 and rows top..bottom-1.
inline BarTrack MeasureBarTrack(const std::function<double(int, int)>& light, int left, int right, int top,
                                int bottom) {
    // The channel's light in one column, and the rim's brightest pixel
    // within two of an edge, across or along the line at (x, y).
    auto channelAt = [&](int x) {
        double sum = 0;
        for (int y = top + 3; y < bottom - 3; ++y) sum += light(x, y);
        return sum / (bottom - top - 6);
    };
    auto rimNear = [&](int x, int y, bool across) {
        double most = 0;
        for (int d = -2; d <= 2; ++d) most = std::max(most, across ? light(x + d, y) : light(x, y + d));
        return most;
    };
    BarTrack t;
    for (int x = left + 3; x < right - 3; ++x) {
        const double channel = channelAt(x);
        const bool ok = rimNear(x, top - 1, false) - channel >= BarTrack::kRimStep &&
                        rimNear(x, bottom, false) - channel >= BarTrack::kRimStep;
        if (!ok && t.bareColumns++ == 0) t.firstBare = x;
    }
    const int mid = (top + bottom) / 2;
    t.leftEnd = rimNear(left - 1, mid, true) - channelAt(left + 6);
    t.rightEnd = rimNear(right, mid, true) - channelAt(right - 6);
    t.pastLeft = rimNear(left - 12, top - 1, false) - channelAt(left - 12);
    t.pastRight = rimNear(right + 12, top - 1, false) - channelAt(right + 12);
    return t;
}

}  // namespace quill_test
