// Images: frames kept as RGBA pixmaps, uploaded lazily as power-of-two
// textures for the display that is open, and drawn as transformed quads.
//
// Index: frames and masking · loading · textures · drawing · queries
#include <algorithm>
#include <cstring>
#include "platform/gfx_internal.h"
#include "platform/pixmap_ahead.h"
#include "platform/work_count.h"

namespace plat {

namespace {
// The mask colour starts as black, is clamped to 0..255 by SetMaskColor and reset by
// ResetImageState. It is read when a frame is masked, not when the image is drawn, so changing it
// later leaves existing images as they are.
int g_maskR = 0, g_maskG = 0, g_maskB = 0;

// -1 stands for masked and filtered together. Any other value passes through unchanged. Held-ahead
// entries are keyed on the resolved flags, so -1 and the explicit pair match each other.
int ResolveFlags(int flags) { return flags == -1 ? (MASKEDIMAGE | FILTEREDIMAGE) : flags; }

// Masked pixels take the average colour of their unmasked neighbours (black
// when there are none) so that filtering blends the edge with the picture
// instead of with the mask colour.
void ApplyMask(Pixmap& rgba) {
    // Two passes are needed. Once a masked pixel is rewritten it no longer equals the mask colour,
    // so the marks must all be taken before any pixel changes. Neighbours are read only where
    // unmasked, and those are never rewritten, so the result does not depend on scan order.
    const int w = rgba.width, h = rgba.height;
    std::vector<uint8_t> masked(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = rgba.Row(y);
        for (int x = 0; x < w; ++x, p += 4)
            masked[static_cast<size_t>(y) * w + x] = p[0] == g_maskR && p[1] == g_maskG && p[2] == g_maskB;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!masked[static_cast<size_t>(y) * w + x]) continue;
            // Example with mask black: a masked pixel whose only unmasked neighbours are (255,0,0)
            // and (0,0,255) has n = 2 and becomes (127,0,127), truncated by integer division, with
            // alpha 0.
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if (masked[static_cast<size_t>(ny) * w + nx]) continue;
                    const uint8_t* q = rgba.Row(ny) + nx * 4;
                    sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
                    ++n;
                }
            }
            uint8_t* p = rgba.Row(y) + x * 4;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(n ? sum[c] / n : 0);
            p[3] = 0;
        }
    }
}

// Our own RGBA copy of a picture, masked when asked and when the picture
// carries no alpha of its own. The copy is made apart from the masking:
// pictures read ahead are copied on a worker thread, and masked only when
// taken, with the mask colour of that moment.
PixmapPtr CopyAsFrame(const PixmapPtr& src) {
    // The copy is built row by row through ConvertPixels, so the source may be in any format and
    // have any pitch. It returns null for an empty or pixel-less source, or when the new pixmap
    // cannot be made.
    if (!src || src->width <= 0 || src->height <= 0 || !src->pixels) return nullptr;
    PixmapPtr frame = CreatePixmap(src->width, src->height, PF_RGBA, 4);
    if (!frame) return nullptr;
    for (int y = 0; y < src->height; ++y) ConvertPixels(src->Row(y), src->format, frame->Row(y), PF_RGBA, src->width);
    return frame;
}

PixmapPtr MaskFrame(PixmapPtr frame, int srcFormat, int flags) {
    // The source's format is tested, not the frame's, because the frame is always RGBA. A picture
    // with its own alpha keeps that alpha even when MASKEDIMAGE is set.
    if (frame && (flags & MASKEDIMAGE) && !FormatHasAlpha(srcFormat)) ApplyMask(*frame);
    return frame;
}

PixmapPtr MakeFrame(const PixmapPtr& src, int flags) {
    return src ? MaskFrame(CopyAsFrame(src), src->format, flags) : nullptr;
}

// Every frame starts with texture 0, meaning none yet. FrameTexture fills the slots on first draw.
ImagePtr NewImage(int width, int height, int flags, std::vector<PixmapPtr> frames) {
    detail::CountWork(detail::Work::ImageMade);
    auto img = std::make_shared<Image>();
    img->width = width;
    img->height = height;
    img->flags = flags;
    img->frames = std::move(frames);
    img->textures.assign(img->frames.size(), 0);
    img->textureGen.assign(img->frames.size(), 0);
    return img;
}

// The pictures MakeImageAhead and MakeAnimImageAhead made, waiting for
// their LoadImage or LoadAnimImage: a file's picture by its path, a strip by
// the very pixmap it is cut from (held, so no other pixmap takes its place
// at its address) and its cells.
struct MadeAhead {
    std::string path;
    PixmapPtr sheet;
    // A strip entry matches only with these four values exactly as given.
    int cells[4] = {0, 0, 0, 0};  // cell width and height, first cell, count
    int flags = 0;
    // The mask colour at the time the image was made, because the mask was baked into its frames
    // then.
    int mask[3] = {0, 0, 0};
    ImagePtr img;
    // An unmasked image fits whatever the current mask colour is. A masked one fits only while the
    // mask colour is the same as when it was made.
    bool MaskFits(int f) const {
        return !(f & MASKEDIMAGE) || (mask[0] == g_maskR && mask[1] == g_maskG && mask[2] == g_maskB);
    }
    // A path entry never has a sheet. A strip entry matches its sheet by pointer identity, not by
    // the sheet's pixels.
    bool Fits(const std::string& p, int f) const { return !sheet && path == p && flags == f && MaskFits(f); }
    bool Fits(const PixmapPtr& s, const int (&c)[4], int f) const {
        return sheet && sheet == s && std::equal(c, c + 4, cells) && flags == f && MaskFits(f);
    }
};
// Never destroyed: its textures must not be let go after the display.
std::vector<MadeAhead>& ImagesMadeAhead() {
    // The list is allocated on the heap and never freed, so it has no static destructor to run at
    // exit.
    static auto* made = new std::vector<MadeAhead>;
    return *made;
}

template <typename... Key>
ImagePtr TakeMadeAhead(const Key&... key) {
    std::vector<MadeAhead>& made = ImagesMadeAhead();
    // The first match is removed and its image handed to the caller. Returning straight after
    // erase means the invalidated iterator is never used again.
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (!it->Fits(key...)) continue;
        ImagePtr img = std::move(it->img);
        made.erase(it);
        return img;
    }
    return nullptr;
}

// The one held for the key, its textures made again if a display change
// dropped them; null when none is.
template <typename... Key>
const MadeAhead* HeldAhead(const Key&... key) {
    // This re-uploads only frames whose texture belongs to an earlier display generation. A frame
    // that is current is left as it is.
    for (const MadeAhead& m : ImagesMadeAhead())
        if (m.Fits(key...)) {
            MakeImageTextures(m.img);
            return &m;
        }
    return nullptr;
}

bool ValidFrame(const ImagePtr& img, int frame) {
    return img && frame >= 0 && frame < static_cast<int>(img->frames.size()) && img->frames[static_cast<size_t>(frame)];
}

// The frame's texture for the open display, made now when needed; 0 when it
// cannot be made (the frame then draws nothing).
unsigned FrameTexture(Image& img, int frame) {
    const size_t f = static_cast<size_t>(frame);
    // This keeps both slot arrays indexable by any valid frame, even when the frame list has grown
    // since NewImage.
    if (img.textures.size() != img.frames.size()) {
        img.textures.resize(img.frames.size(), 0);
        img.textureGen.resize(img.frames.size(), 0);
    }
    const unsigned gen = detail::DisplayGeneration();
    // A texture is reused only when it was made for the current display generation. One from an
    // earlier display is not freed here, since its context is gone, and is simply overwritten.
    if (img.textures[f] && img.textureGen[f] == gen) return img.textures[f];
    const PixmapPtr& pix = img.frames[f];
    if (!pix || pix->width <= 0 || pix->height <= 0) return 0;
    detail::GfxDevice& dev = detail::Gfx();
    if (!dev.Ready()) return 0;
    // A texture of an older display went with its context.
    detail::CountWork(detail::Work::TextureMade);
    // The texture is sized up to powers of two: a 100×30 frame gets a 128×32 texture, which
    // PadToTexture fills out.
    img.textures[f] = dev.MakeTexture(*pix, NextPow2(pix->width), NextPow2(pix->height), img.flags);
    img.textureGen[f] = gen;
    return img.textures[f];
}
}  // namespace

Image::~Image() {
    // ReleaseTexture frees a texture only while the display is open and still of the texture's
    // generation. Stale textures, and those left after exit, are not touched.
    for (size_t i = 0; i < textures.size() && i < textureGen.size(); ++i)
        detail::ReleaseTexture(textures[i], textureGen[i]);
}

namespace detail {
std::vector<uint8_t> PadToTexture(const Pixmap& rgba, int texW, int texH) {
    // Example: a 3×2 picture padded to 4×4. Each row's fourth texel repeats its third, and rows 2
    // and 3 copy row 1. A picture with no pixels returns the zero-filled buffer, which keeps the h
    // - 1 index from going negative.
    std::vector<uint8_t> out(static_cast<size_t>(texW) * static_cast<size_t>(texH) * 4);
    const int w = std::min(rgba.width, texW), h = std::min(rgba.height, texH);
    if (w <= 0 || h <= 0) return out;
    const size_t outPitch = static_cast<size_t>(texW) * 4;
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = out.data() + y * outPitch;
        std::memcpy(dst, rgba.Row(y), static_cast<size_t>(w) * 4);
        // The edge repeated into the padding keeps filtering and mipmaps
        // from pulling in empty texels at the picture's right and bottom.
        for (int x = w; x < texW; ++x) std::memcpy(dst + x * 4, dst + (w - 1) * 4, 4);
    }
    for (int y = h; y < texH; ++y) std::memcpy(out.data() + y * outPitch, out.data() + (h - 1) * outPitch, outPitch);
    return out;
}

// This clears the mask colour, pictures read ahead and images made ahead, in that order.
void ResetImageState() {
    g_maskR = g_maskG = g_maskB = 0;
    DropPixmapsAhead();
    ForgetImagesAhead();
}
}  // namespace detail

// ---- loading --------------------------------------------------------------------------
void SetMaskColor(int r, int g, int b) {
    g_maskR = std::clamp(r, 0, 255);
    g_maskG = std::clamp(g, 0, 255);
    g_maskB = std::clamp(b, 0, 255);
}

ImagePtr LoadImage(const PixmapPtr& pixmap, int flags) {
    flags = ResolveFlags(flags);
    PixmapPtr frame = MakeFrame(pixmap, flags);
    if (!frame) return nullptr;
    return NewImage(frame->width, frame->height, flags, {frame});
}

ImagePtr LoadImage(const std::string& path, int flags) {
    // An image made ahead with the same path, resolved flags and a fitting mask is taken first,
    // and so leaves the held list.
    if (ImagePtr img = TakeMadeAhead(path, ResolveFlags(flags))) return img;
    const std::string file = pixdetail::PictureFile(path);
    // There are three outcomes. A frame prepared on a worker is masked now with the current mask
    // colour. A source alone goes through the plain LoadImage. With neither, the file is read
    // synchronously.
    pixdetail::AheadPicture ahead = pixdetail::TakePixmapAhead(file);
    ImagePtr img;
    if (ahead.prepared) {
        flags = ResolveFlags(flags);
        PixmapPtr frame = MaskFrame(std::move(ahead.prepared), ahead.source->format, flags);
        img = NewImage(frame->width, frame->height, flags, {frame});
    } else {
        img = LoadImage(ahead.source ? ahead.source : pixdetail::ReadPixmapFile(file, false), flags);
    }
    // The path is recorded as given, not the file name PictureFile resolved it to.
    if (img) img->source = path;
    return img;
}

namespace {
// Decoded and held, with or without its textures; null when unreadable.
const MadeAhead* HoldImageAhead(const std::string& path, int flags) {
    std::vector<MadeAhead>& made = ImagesMadeAhead();
    // The returned pointer points into the vector, so it is valid only until the list next
    // changes.
    for (const MadeAhead& m : made)
        if (m.Fits(path, flags)) return &m;
    // No entry fits here, so LoadImage's own TakeMadeAhead finds nothing and the picture is loaded
    // afresh.
    ImagePtr img = LoadImage(path, flags);
    if (!img) return nullptr;
    MadeAhead m;
    m.path = path;
    m.flags = flags;
    m.mask[0] = g_maskR, m.mask[1] = g_maskG, m.mask[2] = g_maskB;
    m.img = std::move(img);
    made.push_back(std::move(m));
    return &made.back();
}
}  // namespace

void MakeImageAhead(const std::string& path, int flags) {
    // MakeImageAhead also uploads the textures. DecodeImageAhead below only decodes and holds the
    // image.
    if (const MadeAhead* m = HoldImageAhead(path, ResolveFlags(flags))) MakeImageTextures(m->img);
}

void DecodeImageAhead(const std::string& path, int flags) { HoldImageAhead(path, ResolveFlags(flags)); }

// This only looks for a matching entry. Unlike ImageHeldAhead, it makes no textures.
bool ImageDecodedAhead(const std::string& path, int flags) {
    flags = ResolveFlags(flags);
    const std::vector<MadeAhead>& made = ImagesMadeAhead();
    return std::any_of(made.begin(), made.end(), [&](const MadeAhead& m) { return m.Fits(path, flags); });
}

void MakeAnimImageAhead(const PixmapPtr& pixmap, int cellWidth, int cellHeight, int first, int count, int flags) {
    flags = ResolveFlags(flags);
    const int cells[4] = {cellWidth, cellHeight, first, count};
    // HeldAhead also re-makes the textures of an entry already held, so a repeated call keeps it
    // ready for the current display.
    if (!pixmap || HeldAhead(pixmap, cells, flags)) return;
    ImagePtr img = LoadAnimImage(pixmap, cellWidth, cellHeight, first, count, flags);
    if (!img) return;
    MakeImageTextures(img);
    MadeAhead m;
    m.sheet = pixmap;
    std::copy(cells, cells + 4, m.cells);
    m.flags = flags;
    m.mask[0] = g_maskR, m.mask[1] = g_maskG, m.mask[2] = g_maskB;
    m.img = std::move(img);
    ImagesMadeAhead().push_back(std::move(m));
}

bool ImageHeldAhead(const std::string& path, int flags) { return HeldAhead(path, ResolveFlags(flags)) != nullptr; }

bool AnimImageHeldAhead(const PixmapPtr& pixmap, int cellWidth, int cellHeight, int first, int count, int flags) {
    const int cells[4] = {cellWidth, cellHeight, first, count};
    return pixmap && HeldAhead(pixmap, cells, ResolveFlags(flags)) != nullptr;
}

// The taken image is dropped at once. Its textures are released only if no other reference
// remains.
void ForgetImageAhead(const std::string& path, int flags) { TakeMadeAhead(path, ResolveFlags(flags)); }

void ForgetImagesAhead() { ImagesMadeAhead().clear(); }

void LoadImagesAhead(const std::vector<std::string>& filesAndFolders) {
    // The converter runs where the picture is read ahead. An RGBA picture with rows packed exactly
    // 4 bytes per pixel is shared as the frame itself; anything else is copied.
    LoadPixmapsAhead(filesAndFolders, [](const PixmapPtr& src) -> PixmapPtr {
        // A decoded RGBA picture is its own frame: no copy to make.
        if (src->format == PF_RGBA && src->pitch == src->width * 4) return src;
        return CopyAsFrame(src);
    });
}

ImagePtr LoadAnimImage(const PixmapPtr& pixmap, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (!pixmap || cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) return nullptr;
    // Partial cells at the right and bottom edges are ignored. Example: a 100×50 sheet with 32×32
    // cells has 3 per row and 1 row, so 3 cells. first 1 with count 2 fits, while first 2 with
    // count 2 returns null. The 64-bit sums keep large counts from overflowing.
    const int perRow = pixmap->width / cellWidth;
    const int rows = pixmap->height / cellHeight;
    const int64_t cells = int64_t{perRow} * rows;
    if (int64_t{first} + count > cells) return nullptr;
    flags = ResolveFlags(flags);
    const int key[4] = {cellWidth, cellHeight, first, count};
    if (ImagePtr img = TakeMadeAhead(pixmap, key, flags)) return img;
    std::vector<PixmapPtr> frames;
    frames.reserve(static_cast<size_t>(count));
    for (int i = first; i < first + count; ++i) {
        // Cells are numbered row by row. With 3 per row and 32-pixel cells, cell 4 sits at
        // (32,32).
        const int cx = cellWidth * (i % perRow), cy = cellHeight * (i / perRow);
        // If any one cell fails, the whole image is null; no partial strip is returned.
        PixmapPtr frame = MakeFrame(PixmapWindow(pixmap, cx, cy, cellWidth, cellHeight), flags);
        if (!frame) return nullptr;
        frames.push_back(std::move(frame));
    }
    return NewImage(cellWidth, cellHeight, flags, std::move(frames));
}

ImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
    ImagePtr img = LoadAnimImage(LoadPixmap(path), cellWidth, cellHeight, first, count, flags);
    if (img) img->source = path;
    return img;
}

// Every frame starts as all-zero RGBA, and no masking is applied, whatever the flags.
ImagePtr CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
    std::vector<PixmapPtr> pix;
    for (int i = 0; i < frames; ++i) {
        PixmapPtr p = CreatePixmap(width, height, PF_RGBA, 4);
        if (!p) return nullptr;
        ClearPixels(p, 0);
        pix.push_back(std::move(p));
    }
    return NewImage(width, height, ResolveFlags(flags), std::move(pix));
}

// This returns the frame's own pixmap, not a copy. Edits reach the screen only after UnlockImage
// drops the frame's texture, so the next draw uploads it again.
PixmapPtr LockImage(const ImagePtr& img, int frame) {
    if (!ValidFrame(img, frame)) return nullptr;
    return img->frames[static_cast<size_t>(frame)];
}

void UnlockImage(const ImagePtr& img, int frame) {
    if (!ValidFrame(img, frame)) return;
    const size_t f = static_cast<size_t>(frame);
    if (f < img->textures.size() && f < img->textureGen.size()) {
        detail::ReleaseTexture(img->textures[f], img->textureGen[f]);
        img->textures[f] = 0;
    }
}

void MakeImageTextures(const ImagePtr& img) {
    if (!img) return;
    for (size_t f = 0; f < img->frames.size(); ++f)
        if (img->frames[f]) FrameTexture(*img, static_cast<int>(f));
}

// A null image counts as ready, since it has nothing to wait for. Slot arrays not sized to the
// frames mean textures were never set up for them.
bool ImageTexturesMade(const ImagePtr& img) {
    if (!img) return true;
    if (img->textures.size() != img->frames.size()) return false;
    const unsigned gen = detail::DisplayGeneration();
    for (size_t f = 0; f < img->frames.size(); ++f) {
        const PixmapPtr& pix = img->frames[f];
        // A frame that can have no texture never draws: nothing to wait for.
        if (!pix || pix->width <= 0 || pix->height <= 0) continue;
        if (!img->textures[f] || img->textureGen[f] != gen) return false;
    }
    return true;
}

// ---- drawing -------------------------------------------------------------------------
namespace {
void DrawQuad(const ImagePtr& img, int frame, float x, float y, float w, float h, const float local[8],
              const float uv[8]) {
    detail::GfxDevice& dev = detail::Gfx();
    // When no texture can be made, nothing is drawn and nothing is recorded.
    const unsigned tex = FrameTexture(*img, frame);
    if (!tex) return;
    float xy[8];
    detail::TransformPoints(local, xy, 4, x, y);
    if (dev.Records()) {
        testing::DrawCall c = detail::MakeCall(testing::DrawCall::IMAGE, x, y);
        c.image = img.get();
        c.frame = frame;
        c.w = w;
        c.h = h;
        c.xy.assign(xy, xy + 8);
        c.uv.assign(uv, uv + 8);
        dev.Record(std::move(c));
    }
    detail::Prim p;
    p.type = detail::Prim::TEXTURED;
    p.texture = tex;
    p.n = 4;
    p.xy = xy;
    p.uv = uv;
    dev.Draw(p);
}
}  // namespace

void DrawImage(const ImagePtr& img, float x, float y, int frame) {
    if (!ValidFrame(img, frame)) return;
    const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    const float hx = img->handleX, hy = img->handleY;
    const float local[8] = {-hx, -hy, w - hx, -hy, w - hx, h - hy, -hx, h - hy};
    // The coordinates cover only the picture's part of the padded texture. For 100×30, u1 =
    // 100/128 = 0.78125 and v1 = 30/32 = 0.9375.
    const float u1 = w / static_cast<float>(NextPow2(img->width));
    const float v1 = h / static_cast<float>(NextPow2(img->height));
    const float uv[8] = {0, 0, u1, 0, u1, v1, 0, v1};
    DrawQuad(img, frame, x, y, w, h, local, uv);
}

void DrawSubImageRect(const ImagePtr& img, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, int frame) {
    // A zero source width or height is skipped, which avoids dividing by it below. Example:
    // handleX 16, drawn 64 wide from a 32-wide source, gives hx 32.
    if (!ValidFrame(img, frame) || sw == 0 || sh == 0) return;
    // The handle is in the image's pixels: scale it with the rectangle.
    const float hx = img->handleX * w / sw, hy = img->handleY * h / sh;
    const float local[8] = {-hx, -hy, w - hx, -hy, w - hx, h - hy, -hx, h - hy};
    const float tw = static_cast<float>(NextPow2(img->width)), th = static_cast<float>(NextPow2(img->height));
    const float u0 = sx / tw, v0 = sy / th, u1 = (sx + sw) / tw, v1 = (sy + sh) / th;
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    DrawQuad(img, frame, x, y, w, h, local, uv);
}

void DrawTexturedPoly(const ImagePtr& img, int frame, const float* xy, const float* uv, int n) {
    // The points and texture coordinates are used exactly as given, n pairs each. The global
    // transform, origin and handle are not applied.
    if (!ValidFrame(img, frame) || !xy || !uv || n < 3) return;
    detail::GfxDevice& dev = detail::Gfx();
    const unsigned tex = FrameTexture(*img, frame);
    if (!tex) return;
    if (dev.Records()) {
        testing::DrawCall c = detail::MakeCall(testing::DrawCall::POLY, xy[0], xy[1]);
        c.image = img.get();
        c.frame = frame;
        c.xy.assign(xy, xy + 2 * n);
        c.uv.assign(uv, uv + 2 * n);
        dev.Record(std::move(c));
    }
    detail::Prim p;
    p.type = detail::Prim::TEXTURED;
    p.texture = tex;
    p.n = n;
    p.xy = xy;
    p.uv = uv;
    dev.Draw(p);
}

// ---- queries ------------------------------------------------------------------------------
void MidHandleImage(const ImagePtr& img) {
    if (!img) return;
    // The halves are floats, so a width of 5 gives a handle of 2.5.
    img->handleX = static_cast<float>(img->width) / 2.0f;
    img->handleY = static_cast<float>(img->height) / 2.0f;
}

void SetImageHandle(const ImagePtr& img, float x, float y) {
    if (!img) return;
    img->handleX = x;
    img->handleY = y;
}

int ImageWidth(const ImagePtr& img) { return img ? img->width : 0; }
int ImageHeight(const ImagePtr& img) { return img ? img->height : 0; }
int ImageFrames(const ImagePtr& img) { return img ? static_cast<int>(img->frames.size()) : 0; }

// 100 gives 128, 128 stays 128, and 0 or less gives 1. The cap at 2^30 keeps the shift from
// overflowing an int.
int NextPow2(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

void ImageTextureSize(const ImagePtr& img, int& texWidth, int& texHeight) {
    // These are the texture sizes FrameTexture uses, derived from the image's nominal width and
    // height; a null image gives 0 for both.
    texWidth = img ? NextPow2(img->width) : 0;
    texHeight = img ? NextPow2(img->height) : 0;
}

}  // namespace plat
