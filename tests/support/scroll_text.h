// A tally's words against its scroll, read back from the headless draw
// recorder. The tallies write a line of text when its top lies less than 50
// pixels above the open band of the scroll sheet and less than 10 below it
// (the band is the sheet drawn in the same frame, of no height while the
// scroll is shut), so the rows near the middle are written from the first
// frame and the rollers, drawn over them, hide them. A line outside that
// margin, or a line in a frame that drew no sheet before it, is a stray.
#pragma once
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/testing.h"
#include "ui/container.h"

namespace quill_test::scroll {

struct Check {
    int lines = 0;                    // lines of text seen
    std::vector<std::string> stray;   // those outside the margin, described
};

// Registers a scroll sheet (image 2002, its handle at its centre, tall
// enough for the open band) and real fonts of the given sizes under the
// tallies' font numbers. Returns the sheet.
inline const plat::Image* GiveSheetAndFonts(std::initializer_list<std::pair<int, int>> fonts) {
    const plat::ImagePtr sheet = plat::CreateImage(340, 330);
    plat::MidHandleImage(sheet);
    data->Add(sheet, 2002);
    for (const auto& [id, size] : fonts)
        data->Add(plat::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", size), id);
    return sheet.get();
}

// The height of a line in the font registered under id.
inline int LineHeight(int id) {
    plat::SetImageFont(data->GetTTFont(id));
    const int h = plat::TextHeight();
    plat::SetImageFont(nullptr);
    return h;
}

// Calls line(text call, sheet drawn, top, bottom) for each line of text,
// with the band of the sheet drawn before it in its frame (of no height
// while the scroll is shut).
template <class Line>
void EachLineOverTheSheet(const std::vector<plat::testing::DrawCall>& calls, const plat::Image* sheet, Line line) {
    int flip = -1;
    bool drawn = false;
    float top = 0, bottom = 0;
    for (const plat::testing::DrawCall& c : calls) {
        if (c.flip != flip) {
            flip = c.flip;
            drawn = false;
        }
        if (c.kind == plat::testing::DrawCall::POLY && c.image == sheet && c.xy.size() >= 2) {
            top = bottom = c.xy[1];
            for (size_t i = 1; i < c.xy.size(); i += 2) {
                top = std::min(top, c.xy[i]);
                bottom = std::max(bottom, c.xy[i]);
            }
            drawn = true;
        }
        if (c.kind == plat::testing::DrawCall::TEXT) line(c, drawn, top, bottom);
    }
}

// rowOf names, for lines written off their row's y, the y the rule tests
// (the ring tally's "Received" at 240 and "spells:" at 260 go by row 250).
inline Check LinesByTheMargin(const std::vector<plat::testing::DrawCall>& calls, const plat::Image* sheet,
                              const std::map<int, int>& rowOf = {}) {
    Check out;
    EachLineOverTheSheet(calls, sheet, [&](const plat::testing::DrawCall& c, bool drawn, float top, float bottom) {
        ++out.lines;
        const auto row = rowOf.find(static_cast<int>(c.y));
        const float y = row == rowOf.end() ? c.y : static_cast<float>(row->second);
        if (drawn && y > top - 50 && y < bottom + 10) return;
        std::ostringstream s;
        s << "frame " << c.flip << ": \"" << c.text << "\" at y " << c.y << ", ";
        if (drawn) s << "sheet open from y " << top << " to " << bottom;
        else s << "no sheet drawn";
        out.stray.push_back(s.str());
    });
    return out;
}

// Every line of text wholly on the sheet's band drawn before it in its
// frame: what a fully open scroll must hold, so the art fits the lines.
inline Check LinesOnTheSheet(const std::vector<plat::testing::DrawCall>& calls, const plat::Image* sheet) {
    Check out;
    EachLineOverTheSheet(calls, sheet, [&](const plat::testing::DrawCall& c, bool drawn, float top, float bottom) {
        ++out.lines;
        const bool open = drawn && bottom > top;
        if (open && c.y >= top && c.y + c.h <= bottom) return;
        std::ostringstream s;
        s << "frame " << c.flip << ": \"" << c.text << "\" at y " << c.y << ", " << c.h << " tall, ";
        if (open) s << "sheet open from y " << top << " to " << bottom;
        else s << "no open sheet";
        out.stray.push_back(s.str());
    });
    return out;
}

// For each y a line of text was written at, the smallest opening (half the
// band's height) at which it was: draw(opening) draws one frame of the tally
// at that opening, for every opening from 0 to 155. A line once written must
// stay written at every wider opening.
inline std::map<int, int> FirstShown(const std::function<void(int)>& draw, std::vector<std::string>* gone) {
    std::map<int, int> first;
    for (int opening = 0; opening <= 155; ++opening) {
        plat::testing::ClearDrawCalls();
        draw(opening);
        std::map<int, bool> shown;
        for (const auto& d : plat::testing::DrawCalls())
            if (d.kind == plat::testing::DrawCall::TEXT) shown[static_cast<int>(d.y)] = true;
        for (const auto& [y, at] : first)
            if (!shown.count(y) && gone) gone->push_back("y " + std::to_string(y) + " at " + std::to_string(opening));
        for (const auto& [y, on] : shown) first.emplace(y, opening);
    }
    return first;
}

}  // namespace quill_test::scroll
