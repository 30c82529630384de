// A tally's words against its scroll, read back from the headless draw
// recorder: every line of text a frame draws must lie wholly on the band of
// the scroll sheet that the same frame drew before it. A frame that draws
// words but no sheet (the scroll still shut), or words above, below or
// across the band's edges, is a stray line.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/testing.h"
#include "ui/container.h"

namespace quill_test::scroll {

struct Check {
    int lines = 0;                    // lines of text seen
    std::vector<std::string> stray;   // those off the open sheet, described
};

// Registers a scroll sheet (image 2002, its handle at its centre, tall
// enough for the open band) and real fonts of the given sizes under the
// tallies' font numbers, so every line has a true height. Returns the sheet.
inline const plat::Image* GiveSheetAndFonts(std::initializer_list<std::pair<int, int>> fonts) {
    const plat::ImagePtr sheet = plat::CreateImage(340, 330);
    plat::MidHandleImage(sheet);
    data->Add(sheet, 2002);
    for (const auto& [id, size] : fonts)
        data->Add(plat::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", size), id);
    return sheet.get();
}

inline Check LinesOnTheSheet(const std::vector<plat::testing::DrawCall>& calls, const plat::Image* sheet) {
    Check out;
    int flip = -1;
    bool open = false;
    float top = 0, bottom = 0;
    for (const plat::testing::DrawCall& c : calls) {
        if (c.flip != flip) {
            flip = c.flip;
            open = false;
        }
        if (c.kind == plat::testing::DrawCall::POLY && c.image == sheet && c.xy.size() >= 2) {
            top = bottom = c.xy[1];
            for (size_t i = 1; i < c.xy.size(); i += 2) {
                top = std::min(top, c.xy[i]);
                bottom = std::max(bottom, c.xy[i]);
            }
            open = bottom > top;
        }
        if (c.kind != plat::testing::DrawCall::TEXT) continue;
        ++out.lines;
        if (open && c.y >= top && c.y + c.h <= bottom) continue;
        std::ostringstream s;
        s << "frame " << c.flip << ": \"" << c.text << "\" at y " << c.y << ", " << c.h << " tall, ";
        if (open) s << "sheet open from y " << top << " to " << bottom;
        else s << "no open sheet";
        out.stray.push_back(s.str());
    }
    return out;
}

}  // namespace quill_test::scroll
