// The mouse as every screen sees it: sampled once a frame, with the keyboard
// alternatives to the right button folded in, and the game's own cursor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/image.h"

class TMouse {
public:
    int x = 0, y = 0;       // pointer in pixels of the 800 x 600 client area
    int leftHit = 0;        // left presses since the previous sample
    int rightHit = 0;       // right presses since the previous sample
    int leftDown = 0;       // 1 while the left button is held
    int rightDown = 0;      // 1 while the right button is held, or a keyboard alternative
    plat::ImagePtr cursorImage;  // handle at the hot spot

    int loadCursor(const std::string& path, int hotX, int hotY);
    // Last drawing of a frame; leaves alpha blend, white, no transform, alpha 1.
    int Draw();
    // Forgets position and presses; held states and the cursor stay.
    int Clear();

    // The one way a screen samples the mouse, once a frame: the pointer,
    // the held buttons and the presses since the last sample, as the page
    // the player sees can take them. A press acts on the page the player saw
    // when making it, and only once.
    //   kShown   the page is there: the presses are the sample's. Space hit,
    //            or a left press/hold with left Control, Shift or Option
    //            held, counts as the right button: held while it lasts, and
    //            each Space hit or modified left press is a right press; the
    //            left fields are cleared.
    //   kIn      the page is coming in (a fade, a zoom) and takes no press:
    //            the presses are taken and dropped, for the player aimed
    //            them at a page not yet there. A screen whose fade acts on
    //            a press (a popup's OK, a menu fading back) samples kShown.
    //   kOut     the page is going (a fade out, the last sample before a
    //            screen returns): the presses are taken and dropped, for they
    //            were aimed at a page that is leaving.
    // For kPageLeaveMs after leavePageOnPress every press is dropped, whatever
    // the phase.
    enum class Phase { kShown, kIn, kOut };
    int fetchFor(Phase phase);
    // The page rule's other half, the one call for a screen whose page this
    // frame's left press just changed (or closed): the press is spent, so
    // nothing polled later in the frame (the next page's buttons) takes it,
    // and every press of the next kPageLeaveMs is dropped, so the second
    // click of a double-click never reaches the page drawn next at the same
    // place, even where the change has no fade out of its own. Call it before
    // the next sample. A frame without a left press (a key changed the page)
    // does nothing: there is no second click to catch.
    void leavePageOnPress();
    bool leaving() const;

private:
    int64_t dropUntilMs = 0;
    int fetchState();
    int fetchPointer();
    // Takes the presses counted so far and forgets them.
    void dropPresses();
};

// Longer than a quick double-click's gap, shorter than a player's second,
// deliberate press on a new page.
constexpr int kPageLeaveMs = 300;

extern std::shared_ptr<TMouse> mouse;
