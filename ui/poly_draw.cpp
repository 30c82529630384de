/*
 * Draws images as textured quads so they can be cut: drawVial keeps a horizontal band of an image,
 * drawCroppedImage a pixel rectangle, and drawInViewPort works that rectangle out from a viewport.
 * Texture coordinates are the image's size over the next power of two at or above it. Every quad
 * goes through DrawTexturedPoly, which needs the OpenGL driver and an existing frame, then
 * DrawTexturedPolyOGL, which applies the current rotation, scale, handle and origin and afterwards
 * draws a one-pixel image off screen.
 */
#include "ui/poly_draw.h"

#include <cmath>
#include "platform/angles.h"
#include "platform/graphics.h"

int findNextPowerOf2(int n) {
    // 2^30 is the last power an int holds; doubling past it would overflow.
    int v = 1;
    while (v < n && v < (1 << 30)) v *= 2;
    // An n of 1 or less gives 1; 5 gives 8, and 8 stays 8.
    return v;
}

int drawVial(const plat::ImagePtr& image, int x, int y, float from, float to) {
    if (!image) return 0;
    const int w = image->width, h = image->height;
    const int tw = findNextPowerOf2(w), th = findNextPowerOf2(h);
    const float fx = static_cast<float>(x);
    const float uRight = static_cast<float>(w) / static_cast<float>(tw);
    // from and to are fractions of the height: h 100, th 128, from 0.5 and to 1 give v from
    // 0.390625 to 0.78125 and y from y+50 to y+100.
    const float vFrom = static_cast<float>(h) / static_cast<float>(th) * from;
    const float vTo = static_cast<float>(h) / static_cast<float>(th) * to;
    const float yFrom = static_cast<float>(y) + static_cast<float>(h) * from;
    const float yTo = static_cast<float>(y) + static_cast<float>(h) * to;
    const TVertexArray v = {
        fx, yFrom, 0, vFrom,
        fx + static_cast<float>(w), yFrom, uRight, vFrom,
        fx + static_cast<float>(w), yTo, uRight, vTo,
        fx, yTo, 0, vTo,
    };
    return DrawTexturedPoly(image, v, 0, -1);
}

int drawCroppedImage(const plat::ImagePtr& image, int x, int y, int cropLeft, int cropTop, int cropRight,
                     int cropBottom) {
    if (!image || image->width <= 0 || image->height <= 0) return 0;
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    const float tw = static_cast<float>(findNextPowerOf2(image->width));
    const float th = static_cast<float>(findNextPowerOf2(image->height));
    // The two factors cancel to cropLeft over tw: a crop of 10 on a 100-wide image with a 128
    // texture gives 10/128.
    const float uL = (w / tw) * (static_cast<float>(cropLeft) / w);
    const float uR = (w / tw) * (static_cast<float>(cropRight) / w);
    const float vT = (h / th) * (static_cast<float>(cropTop) / h);
    const float vB = (h / th) * (static_cast<float>(cropBottom) / h);
    const float left = static_cast<float>(x + cropLeft), right = static_cast<float>(x + cropRight);
    const float top = static_cast<float>(y + cropTop), bottom = static_cast<float>(y + cropBottom);
    const TVertexArray v = {
        left, top, uL, vT,
        right, top, uR, vT,
        right, bottom, uR, vB,
        left, bottom, uL, vB,
    };
    return DrawTexturedPoly(image, v, 0, -1);
}

int drawInViewPort(const plat::ImagePtr& image, int x, int y, int viewX, int viewY, int viewWidth, int viewHeight) {
    if (!image) return 0;
    const int viewRight = viewX + viewWidth;
    const int viewBottom = viewY + viewHeight;
    const int left = static_cast<int>(static_cast<float>(x) - image->handleX);
    const int top = static_cast<int>(static_cast<float>(y) - image->handleY);
    const int imageRight = left + image->width;
    const int imageBottom = top + image->height;
    // Only an image wholly outside draws nothing; the comparisons are strict, so one sharing just
    // an edge goes on.
    if (imageRight < viewX || top > viewBottom || left > viewRight || imageBottom < viewY) return 0;
    const int cropLeft = left < viewX ? viewX - left : 0;
    const int cropTop = top < viewY ? viewY - top : 0;
    // Right and bottom crops are far edges from the image's corner, not widths: left 90 and width
    // 40 in a view ending at 100 give cropRight 10.
    const int cropRight = imageRight > viewRight ? viewRight - left : image->width;
    const int cropBottom = imageBottom > viewBottom ? viewBottom - top : image->height;
    return drawCroppedImage(image, left, top, cropLeft, cropTop, cropRight, cropBottom);
}

// The window is open at both ends and wider above: top 0 and height 400 accept y from -49 to 409.
int isTextInViewport(int y, int top, int height) { return (y > top - 50 && y < top + height + 10) ? 1 : 0; }

int DrawTexturedPoly(const plat::ImagePtr& image, const TVertexArray& vertices, int frame, int vertexCount) {
    float hx = 0, hy = 0, ox = 0, oy = 0;
    plat::GetHandle(hx, hy);
    plat::GetOrigin(ox, oy);
    if (!plat::IsOpenGLDriver()) return 0;
    if (frame < 0 || frame >= plat::ImageFrames(image)) return 0;  // null image or no such frame
    // limit counts array entries, four per vertex; a vertexCount of -1 makes it negative, which
    // DrawTexturedPolyOGL takes as no limit.
    return DrawTexturedPolyOGL(image, frame, vertices, hx, hy, ox, oy, vertexCount * 4);
}

int DrawTexturedPolyOGL(const plat::ImagePtr& image, int frame, const TVertexArray& vertices, float handleX,
                        float handleY, float originX, float originY, int limit) {
    if (vertices.size() < 6) return 0;
    const double r = plat::GetRotation();
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    const double s = plat::Sin(r), c = plat::Cos(r);
    // Rotation and scale form one matrix; each point adds the handle before it and the origin
    // after, so with no rotation and scale 1 a point is just shifted by both.
    const double a = c * sx, b = -s * sy, d = s * sx, e = c * sy;
    std::vector<float> xy, uv;
    // A partial vertex at the end of a malformed array is left out.
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        if (limit >= 0 && static_cast<long long>(i) >= limit) break;
        const double px = static_cast<double>(vertices[i]) + handleX;
        const double py = static_cast<double>(vertices[i + 1]) + handleY;
        uv.push_back(vertices[i + 2]);
        uv.push_back(vertices[i + 3]);
        xy.push_back(static_cast<float>(px * a + py * b + originX));
        xy.push_back(static_cast<float>(px * d + py * e + originY));
    }
    plat::DrawTexturedPoly(image, frame, xy.data(), uv.data(), static_cast<int>(xy.size() / 2));
    // Drawn once after every polygon, off screen, so the ordinary image
    // drawing takes its texture state back from the polygon's.
    plat::DrawImage(PolygonAfterImage(), -100, -100, 0);
    return 0;
}

const plat::ImagePtr& PolygonAfterImage() {
    static plat::ImagePtr kept;
    // Made once, on first use, and kept for the rest of the program.
    if (!kept) kept = plat::CreateImage(1, 1, 1, -1);
    return kept;
}
