// The mouse as every screen sees it: sampled once a frame, with the keyboard
// alternatives to the right button folded in, and the game's own cursor. The
// one reader of the platform's buttons: whatever acts on a press or a held
// button asks here, so a tap is never lost and a press never acts on a page
// the player did not see.
#pragma once
#include <cstdint>
#include <initializer_list>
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
                            // (a Space hit holds it for the one sample)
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
    //            held, holds the right button for as long as it lasts and
    //            clears the left fields; it is no right press. A reader that
    //            acts on a held button takes a press nothing holds any more
    //            (a tap) as one frame of holding.
    //   kIn      the page is coming in (a fade, a zoom) and takes no press:
    //            the presses are taken and dropped, for the player aimed
    //            them at a page not yet there. A screen whose fade acts on
    //            a press (a popup's OK, a menu fading back) samples kShown.
    //   kOut     the page is going (a fade out, the last sample before a
    //            screen returns): the presses are taken and dropped, for they
    //            were aimed at a page that is leaving, and what is held stays
    //            with it.
    // For kPageLeaveMs after leavePageOnPress every press is dropped, whatever
    // the phase. A button held since before the page changed, or held by a
    // dropped press, reads as up until it is let go: held states are the
    // page's the player sees, like presses.
    enum class Phase { kShown, kIn, kOut };
    int fetchFor(Phase phase);
    // The page rule's other half, the one call for a screen whose page this
    // frame's left press just changed (or closed): the press is spent, so
    // nothing polled later in the frame (the next page's buttons) takes it,
    // and every press of the next kPageLeaveMs is dropped, so the second
    // click of a double-click never reaches the page drawn next at the same
    // place, even where the change has no fade out of its own. Call it before
    // the next sample. A left press the platform counted after the last
    // sample is this frame's press too: a button that clicks on the hold can
    // act on it before any sample has taken it. A frame without a left press
    // (a key changed the page) drops no press: there is no second click to
    // catch. Either way what is held now stays with the page before.
    void leavePageOnPress();
    bool leaving() const;
    // The page changed by itself: what is held now, and what the live
    // reading counted, stays with the page before; no press is dropped.
    void leavePage();
    // A hint standing over the board, from its coming up to its closing. The
    // board's right button turns the held block and a hint takes no right
    // press, so a right button held under the hint stays held through every
    // change the hint makes (its coming up, its OK, its fade out, and the
    // moment after the OK that drops presses), and one held until the hint
    // has gone stays the board's until let go or until the first page change
    // after the hint (the game over panel, the map after the level), which
    // takes it as it takes any hold. The left button and the
    // presses keep the page rule: a left button held from the drop that
    // raised the hint never clicks its OK. hintUp leaves the page as
    // leavePage does, but for the right button.
    void hintUp();
    void hintGone();

    // The live state of one button (plat::MOUSE_LEFT, plat::MOUSE_RIGHT), for
    // the readers that act on the button itself, not folded by the keyboard
    // alternatives: held now, on the page the player sees.
    bool buttonHeld(int button);
    // The presses of one button in the frame's sample, not folded.
    int buttonPresses(int button) const;
    // What a reader that acts on a held button sees in this frame: held, or
    // pressed and let go since the last sample (a tap, which nothing holds
    // any more), taken as one frame of holding. The right button as the
    // sample folds it, for the play loops' turning...
    bool rightHeldInFrame() const { return rightDown != 0 || rightHit != 0; }
    // ...and one button live and unfolded, as strip buttons click.
    bool heldInFrame(int button) { return buttonHeld(button) || buttonPresses(button) != 0; }
    // Forgets every press and held button at once, the platform's and the
    // sample's: nothing reads as held again until a new press.
    void flush();

private:
    static constexpr int kButtons = 3;  // index 1 left, 2 right
    int64_t dropUntilMs = 0;
    int presses[kButtons] = {};
    // Held since before a page change or by a dropped press: up until let go.
    bool stale[kButtons] = {};
    bool hintShown = false;
    // Held through a hint that has gone: the board's until let go or the
    // page changes.
    bool rightKept = false;
    // Whether a page change leaves this button's hold alone.
    bool keeps(int button) const;
    int fetchState();
    int fetchPointer();
    // Takes the presses counted so far and forgets them.
    void dropPresses();
};

// Keys keep the page rule too. The platform counts a key's presses from its
// last question, whatever page was up when they were made, so a page that
// does not read a key (a fade to black, the map, a hint over a level) would
// leave them for the next page that does, which the player had not seen.
// A page that reads keys forgets, as it comes up, the presses of its keys
// made before; held keys stay held.
void ForgetKeyPresses(std::initializer_list<int> keys);
// Escape and P, the keys that pause a level.
void ForgetPauseKeys();

// Longer than a quick double-click's gap, shorter than a player's second,
// deliberate press on a new page.
constexpr int kPageLeaveMs = 300;

extern std::shared_ptr<TMouse> mouse;
