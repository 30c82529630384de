// The two pages the title opens over itself: the hiscore tables and the
// credits. Each fades in from the title picture, runs until it is done or
// left with a click, Return or Space, and fades back to the title while the
// menu window fades in. A show the idle cycle opens runs as a chosen one
// does: the pointer moving over it is no reason to leave.
// The fade in acts on no press and no key: a press made in it is dropped, a
// key waits for the page's first frame. The fade back is the menu's: its
// buttons take the pointer, though a click that left the page turns it, so
// the second click of a double-click does not reach the menu.
// A close request lets a fade run to its end; one in the fade in skips the
// page and runs the fade back, and the title then ends the program. On the
// page it ends the program at the end of its frame, unless that frame also
// leaves the page (a click, Return, Space, or the last credits page running
// out): then the page fades back as left, and the player closes again.
#include <functional>
#include <vector>

#include "core/mouse.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/time.h"
#include "title/credits.h"
#include "title/hiscores_screen.h"
#include "title/title_screen.h"
#include "title/title_sparks.h"
#include "ui/spark.h"

namespace {

void DrawCursor() { mouse->Draw(); }
int LeftHit() { return mouse->leftHit; }
void UpdateSong() {
    if (titleScreen->musicStream) titleScreen->musicStream->update();
}
// The menu window's frame over a fade: its Update and Draw.
void MenuFadingIn() {
    if (titleLinks.updateMenu) titleLinks.updateMenu();
    if (titleLinks.drawMenu) titleLinks.drawMenu();
}
void RestartMenuAlpha() {
    if (titleLinks.setMenuAlpha) titleLinks.setMenuAlpha(0.0f);
}
void PageState() {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetTransform(0, 1, 1);
    plat::SetColor(255, 255, 255);
}

// One cross-fade between the title and a page: the alpha climbs from 0 to 1
// by 0.02 a frame while `draw` lays both pictures at their alphas, and the
// cursor trail, the sparks and the song go on under it. `clearFirst` clears
// each frame first, for the hiscores' fade in that may leave the title out.
// `phase` says whether what fades takes the presses.
void CrossFade(TTitleScreen& title, bool clearFirst, TMouse::Phase phase, const std::function<void(float)>& draw) {
    title.fadeAlpha = 0.0f;
    while (title.fadeAlpha < 1.0f) {
        if (clearFirst) plat::Cls();
        PageState();
        mouse->fetchFor(phase);
        title.fadeAlpha += 0.02f;
        draw(title.fadeAlpha);
        CursorTrailSpark();
        TSpark::UpdateAll();
        DrawCursor();
        plat::Flip(-1);
        plat::PollSystem();
        if (plat::AppTerminate()) title.terminateRequested = 1;
        UpdateSong();
    }
}

constexpr int kEndProgram = 2;

// How a page frame ends, after its Flip: each test overwrites what an
// earlier one set, so a click, Return or Space (1) wins over a close request
// (2) of the same frame, and `result` stands when neither came. Every test
// reads its input, whatever an earlier one found. Return, or else Space:
// Space stays unread in a frame with Return.
int PageLeave(int result) {
    if (plat::AppTerminate()) result = kEndProgram;
    if (LeftHit() != 0) {
        result = 1;
        // The ones that follow at once are not aimed at the menu that fades
        // back under them.
        mouse->leavePageOnPress();
    }
    if (plat::KeyHit(plat::KEY_RETURN) != 0 || plat::KeyHit(plat::KEY_SPACE) != 0) result = 1;
    return result;
}

}  // namespace

int TTitleScreen::showHiscores(int crossFade) {
    THiscoresScreen screen(hiscoresFrame);
    screen.Load(hiscore->GetScores(kScoreQuest, 10));

    CrossFade(*this, true, TMouse::Phase::kIn, [&](float alpha) {
        plat::SetAlpha(1.0f - alpha);
        if (crossFade != 0) plat::DrawImage(titleImage, 0, 0);
        plat::SetAlpha(alpha);
        screen.frame->alpha = alpha;
        plat::DrawImage(hiscoresImage, 0, 0);
        screen.Draw();
    });
    screen.frame->alpha = 1.0f;

    while (terminateRequested == 0 && result == 0) {
        mouse->fetchFor(TMouse::Phase::kShown);
        plat::Cls();
        PageState();
        plat::SetAlpha(1);
        plat::DrawImage(hiscoresImage, 0, 0);
        if (screen.Update() != 0) result = 1;
        screen.Draw();
        CursorTrailSpark();
        TSpark::UpdateAll();
        DrawCursor();
        plat::Flip(-1);
        plat::PollSystem();
        result = PageLeave(result);
        UpdateSong();
    }
    if (result == kEndProgram) plat::End();
    result = 0;
    RestartMenuAlpha();
    CrossFade(*this, false, TMouse::Phase::kShown, [&](float alpha) {
        plat::SetAlpha(1.0f - alpha);
        screen.frame->alpha = 1.0f - alpha;
        plat::DrawImage(hiscoresImage, 0, 0);
        screen.Draw();
        plat::SetAlpha(alpha);
        plat::DrawImage(titleImage, 0, 0);
        MenuFadingIn();
    });
    mouse->fetchFor(TMouse::Phase::kShown);
    return 0;
}

int TTitleScreen::showCredits() {
    std::vector<TCreditsPagePtr> pages;
    for (const TCreditsEntry& entry : CreditsList()) {
        auto page = std::make_shared<TCreditsPage>();
        page->AddTitle(entry.role);
        for (const char* line : entry.lines) page->AddField(line);
        page->Prepare();
        pages.push_back(page);
    }

    CrossFade(*this, false, TMouse::Phase::kIn, [&](float alpha) {
        plat::SetAlpha(1.0f - alpha);
        plat::DrawImage(titleImage, 0, 0);
        plat::SetAlpha(alpha);
        plat::DrawImage(creditsImage, 0, 0);
    });

    // Page times are differences of clock readings, so they hold however
    // long the program has run.
    int pageStart = plat::MilliSecs();
    size_t pageIndex = 0;
    while (terminateRequested == 0 && result == 0) {
        mouse->fetchFor(TMouse::Phase::kShown);
        plat::Cls();
        PageState();
        plat::SetAlpha(1);
        plat::DrawImage(creditsImage, 0, 0);
        const int t = plat::MilliSecs() - pageStart;
        if (t <= 4000) pages[pageIndex]->Update(1.0f);
        else if (t <= 4500) pages[pageIndex]->Update(1.0f - static_cast<float>(t - 4000) / 500.0f);
        CursorTrailSpark();
        TSpark::UpdateAll();
        DrawCursor();
        plat::Flip(-1);
        plat::PollSystem();
        result = PageLeave(result);
        if (plat::MilliSecs() - pageStart > 5000) {
            pageIndex += 1;
            if (pageIndex >= pages.size()) {
                pageIndex = pages.size() - 1;  // the fade back follows; no page past the last is drawn
                result = 1;
            }
            pageStart = plat::MilliSecs();
        }
        UpdateSong();
    }
    if (result == kEndProgram) plat::End();
    result = 0;
    RestartMenuAlpha();
    CrossFade(*this, false, TMouse::Phase::kShown, [&](float alpha) {
        plat::SetAlpha(1.0f - alpha);
        plat::DrawImage(creditsImage, 0, 0);
        plat::SetAlpha(alpha);
        plat::DrawImage(titleImage, 0, 0);
        MenuFadingIn();
    });
    mouse->fetchFor(TMouse::Phase::kShown);
    return 0;
}
