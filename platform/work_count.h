// The slow kinds of work the platform does for the game, counted as they
// happen on the game's own threads (the workers that read ahead are left
// out): what a frame that took long spent its time on, and what tests hold
// must never happen while a screen is waiting for its next frame.
#pragma once
#include <cstdint>

namespace plat {

struct WorkCounts {
    int64_t picturesDecoded = 0;  // a PNG or JPEG decoded (read ahead pictures not counted)
    int64_t imagesMade = 0;       // an image made from pixels in memory (bitmap letters, glyphs, copies)
    int64_t texturesMade = 0;     // a frame's texture made for the open display
    int64_t fontsRasterised = 0;  // a TrueType face turned into its glyph images
    int64_t soundsOpened = 0;     // a sound decoded, or one decoded ahead taken and waited for
};
WorkCounts WorkDone();

namespace detail {
enum class Work { PictureDecoded, ImageMade, TextureMade, FontRasterised, SoundOpened };
void CountWork(Work what);
// Set on the threads that read pictures ahead: their decodes are nobody's wait.
void WorkIsAhead();
}  // namespace detail

}  // namespace plat
