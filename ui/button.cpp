/*
 * Implements the shared click protocol and the plain TButton: State gates on active and visible,
 * then TrackPointer turns the pointer's position into OnOver and OnOut edges through the hover
 * flag, and a click, decided by the virtual Clicking, runs OnClick and yields id. TButton adds a
 * one-read latch set by OnClick and cleared by OnOut or isClicked. The drawing helpers give every
 * family its tinted hover looks, an enlarged draw that scales area and caption for one call, and
 * the caption's placement on an area.
 */
#include "ui/button.h"

#include "core/mouse.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/text.h"

// ---- TClickable: the click rule -------------------------------------------------

int TClickable::State() {
    if (active == 0 || visible == 0) return 0;
    return TrackPointer();
}

int TClickable::OnOver() { return 0; }
int TClickable::OnOut() { return 0; }
int TClickable::OnClick() { return 0; }

bool TClickable::PointerOver() {
    return Over(static_cast<float>(plat::MouseX()), static_cast<float>(plat::MouseY()));
}

int TClickable::TrackPointer() {
    if (!PointerOver()) {
        // OnOut fires only on the frame the pointer leaves, so a button that was never hovered
        // gets no OnOut.
        if (hover == 1) OnOut();
        hover = 0;
        return 0;
    }
    if (hover == 0) OnOver();
    hover = 1;
    // Clicking is tested only with the pointer over, so a press anywhere else returns 0 and leaves
    // the latch alone.
    return Clicking() ? Click() : 0;
}

bool TClickable::Clicking() { return FramePress(); }

int TClickable::Click() {
    OnClick();
    return id;
}

bool FramePress() { return mouse->leftHit != 0; }

bool FrameHold() { return mouse->heldInFrame(plat::MOUSE_LEFT); }

// ---- TButton ------------------------------------------------------------------------

int TButton::Draw() { return 0; }
int TButton::Add(const TObjectRef&) { return 0; }

int TButton::OnOut() {
    clicked = 0;
    return 0;
}

int TButton::OnClick() {
    clicked = 1;
    return 0;
}

int TButton::isClicked() {
    // Reading consumes the click: a second call before the next click returns 0.
    if (clicked == 0) return 0;
    clicked = 0;
    return 1;
}

int TButton::setView(int, int, const plat::ImagePtr&) { return 0; }

int TButton::setState(int newActive, int newVisible) {
    active = newActive;
    visible = newVisible;
    return 0;
}

// A null area is never over; otherwise the area's InXY must report exactly 1.
bool TButton::Over(float px, float py) { return area && area->InXY(px, py) == 1; }

// ---- the hover looks ----------------------------------------------------------------

int DrawHoverLook(int style, const std::function<void()>& face, const std::function<void()>& enlarged,
                  bool plainOtherwise) {
    switch (style) {
        case kHoverGlow:
            plat::SetColor(100, 255, 200);
            face();
            plat::SetColor(255, 255, 255);
            return 0;
        case kHoverDarken:
            plat::SetColor(200, 200, 200);
            face();
            plat::SetColor(255, 255, 255);
            return 0;
        case kHoverEnlarge:
            enlarged();
            return 0;
        default:
            if (plainOtherwise) face();
            return 0;
    }
}

namespace {

void SetAreaScale(const TDimPtr& area, float s) {
    if (!area) return;
    area->scaleX = s;
    area->scaleY = s;
}

}  // namespace

void DrawEnlargedOnArea(const TDimPtr& area, const TTextPtr& caption, float alpha, float scale,
                        const std::function<void()>& picture) {
    // The area carries the scale for this one draw so Left/Top place the
    // enlarged picture; hit tests always see the unscaled rectangle.
    const TDimPtr textDim = caption ? caption->dim : nullptr;
    plat::SetScale(scale, scale);
    SetAreaScale(area, scale);
    SetAreaScale(textDim, scale);
    if (caption) caption->alpha = alpha;
    picture();
    // Platform scale and the area's scale go back to 1 before the caption draws, so the caption is
    // not scaled twice; its own dim stays scaled until it has drawn.
    plat::SetScale(1.0f, 1.0f);
    SetAreaScale(area, 1.0f);
    if (caption) caption->Draw();
    SetAreaScale(textDim, 1.0f);
}

void PlaceCaption(const TTextPtr& text, const TDimPtr& area, float offsetX, float offsetY) {
    if (!text || !text->dim || !area) return;
    const TDimPtr& d = text->dim;
    d->offsetX = offsetX;
    d->offsetY = offsetY;
    // The caption is anchored on the area's centre, e.g. Left 100 and width 80 give x 140, with
    // the offsets kept apart in offsetX and offsetY.
    d->x = area->Left() + area->width / 2.0f;
    d->y = area->Top() + area->height / 2.0f;
    d->width = text->Width();
    d->height = text->Height();
}
