// The profile screen's frame: the title picture, the options window's panel,
// the page of the current state, the sparks and the cursor.
#include "core/mouse.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/rng.h"
#include "profiles/profile_links.h"
#include "profiles/profile_screen.h"
#include "ui/spark.h"

namespace {

// An unset link gives no image, and each caller then skips that picture instead of drawing it.
plat::ImagePtr Linked(const std::function<plat::ImagePtr()>& link) { return link ? link() : nullptr; }

// Null entries are skipped, so texts that Load has not made yet draw nothing.
void DrawTexts(std::initializer_list<TTextPtr> texts) {
    for (const TTextPtr& t : texts)
        if (t) t->Draw();
}

}  // namespace

// show calls this once for each Update that keeps the screen open, so the page drawn is the state
// that Update left.
int TProfileLoader::Draw() {
    DrawPage();
    plat::Flip(-1);
    plat::PollSystem();
    return 0;
}

int TProfileLoader::DrawPage() {
    plat::Cls();
    plat::SetBlend(3);
    plat::SetTransform(0, 1, 1);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    if (plat::ImagePtr title = Linked(profileLinks.titleImage)) plat::DrawImage(title, 0, 0);
    // On the first player's page, fadeAlpha rises by 0.02 a frame and is capped at 1: from 0 it is
    // full after 50 frames. The alpha set here stays on for the panel and the page drawn after it,
    // and the prompt texts take the same value.
    if (state == 5) {
        fadeAlpha += 0.02f;
        if (fadeAlpha > 1.0f) fadeAlpha = 1.0f;
        plat::SetAlpha(fadeAlpha);
        for (const TTextPtr& t : promptTexts)
            if (t) t->alpha = fadeAlpha;
    }
    // Every page stands on the options window's panel, faded in with the
    // first player's page.
    if (plat::ImagePtr panel = Linked(profileLinks.panelImage)) plat::DrawImage(panel, kPanelX, kPanelY);

    // Shared by the two typing pages on okCancelMenu and by the first player's page on okMenu. The
    // typed name is tinted, white is restored for the prompt, and the warning shows only while
    // nameExists is set.
    auto nameAndPrompt = [this](const TMenuPtr& menu) {
        menu->Draw(1.0f);
        plat::SetColor(255, 200, 200);
        DrawTexts({nameText});
        plat::SetColor(255, 255, 255);
        DrawTexts({promptTexts[0], promptTexts[1]});
        if (nameExists != 0) DrawTexts({nameExistsText});
    };
    switch (state) {
        // The row whose text equals selectedName is tinted and gets a faint bar behind it. If no
        // row matches, for example when the name is past the row limit, nothing is highlighted.
        case 1: {
            listMenu->Draw(1.0f);
            const plat::ImagePtr bar = Linked(profileLinks.highlightImage);
            for (const TTextPtr& row : nameRows) {
                if (row->text == selectedName) {
                    plat::SetColor(255, 200, 200);
                    if (bar) {
                        plat::SetAlpha(0.25f);
                        // The bar is stretched to 1.25 times the name's width. For an 80-pixel
                        // name over a 64-pixel bar, that is 80/64*1.25 = 1.5625. It is drawn at x
                        // 400, where UpdateList centres the rows, and 11 down, half a row step.
                        plat::SetScale(row->Width() / static_cast<float>(plat::ImageWidth(bar)) * 1.25f, 0.35f);
                        plat::DrawImage(bar, 400, row->dim->y + 11.0f);
                        // Alpha and scale are put back so that the row's own text and the rows
                        // after it draw plainly.
                        plat::SetAlpha(1);
                        plat::SetScale(1, 1);
                    }
                }
                row->Draw();
                // The colour is reset after each row, so only the selected one is tinted.
                plat::SetColor(255, 255, 255);
            }
            break;
        }
        case 2:
        case 3:
            nameAndPrompt(okCancelMenu);
            break;
        // The delete question shows the selected name, which ListPage put in nameText and centred.
        case 4:
            okCancelMenu->Draw(1.0f);
            plat::SetColor(255, 200, 200);
            DrawTexts({nameText});
            plat::SetColor(255, 255, 255);
            DrawTexts({deleteQuestionTexts[0], deleteQuestionTexts[1]});
            break;
        case 5:
            nameAndPrompt(okMenu);
            break;
        case 6:
            okMenu->Draw(1.0f);
            DrawTexts({lastProfileTexts[0], lastProfileTexts[1], lastProfileTexts[2]});
            break;
        case 7:
            okMenu->Draw(1.0f);
            DrawTexts({tooManyTexts[0], tooManyTexts[1], tooManyTexts[2]});
            break;
        default:
            break;
    }
    // Sparks come before the cursor so the cursor stays on top.
    UpdateSparks();
    mouse->Draw();
    return 0;
}

int TProfileLoader::UpdateSparks() {
    // Every draw goes into a local first: the generator's order is part of
    // the look (and of what a test can replay).
    if (plat::Rand(0, 1) == 1) {
        const float size = static_cast<float>(plat::Rnd(0.3, 0.6));
        const int life = plat::Rand(20, 50);
        const int r = plat::Rand(150, 200), g = plat::Rand(100, 200), b = plat::Rand(100, 200);
        TSparkPtr s = TSpark::Create(sparkImages[0], 395, 46, size, life, r, g, b, 1, 0);
        const float vx = static_cast<float>(plat::Rnd(-0.5, 0.5));
        const float vy = static_cast<float>(plat::Rnd(-0.7, 0.2));
        s->setVelocity(vx, vy);
    }
    // Rarer sparks, in one of two bands beside the panel, chosen by the third draw.
    if (plat::Rand(0, 10) == 1) {
        int x, y;
        if (plat::Rand(0, 2) == 0) {
            x = plat::Rand(130, 225);
            y = plat::Rand(215, 475);
        } else {
            x = plat::Rand(570, 800);
            y = plat::Rand(170, 400);
        }
        // Images 1 to 3 are for these sparks; image 0 serves the fixed spot and the cursor.
        const int image = plat::Rand(1, 3);
        const float size = static_cast<float>(plat::Rnd(0.3, 0.6));
        const int life = plat::Rand(50, 150);
        const int r = plat::Rand(100, 150), g = plat::Rand(100, 150), b = plat::Rand(150, 220);
        TSparkPtr s = TSpark::Create(sparkImages[static_cast<size_t>(image)], x, y, size, life, r, g, b, 1, 1);
        const float vx = static_cast<float>(plat::Rnd(-0.4, 0.4));
        const float vy = static_cast<float>(plat::Rnd(-0.4, 0.4));
        s->setVelocity(vx, vy);
    }
    {
        const int mx = mouse->x, my = mouse->y;
        const int x = mx + plat::Rand(-2, 2);
        const int y = my + plat::Rand(-2, 2);
        const float size = static_cast<float>(plat::Rnd(0.2, 0.6));
        const int life = plat::Rand(20, 50);
        const int r = plat::Rand(150, 200), g = plat::Rand(100, 200), b = plat::Rand(100, 200);
        TSparkPtr s = TSpark::Create(sparkImages[0], x, y, size, life, r, g, b, 1, 0);
        const float vx = static_cast<float>(plat::Rnd(-0.5, 0.5));
        const float vy = static_cast<float>(plat::Rnd(-0.5, 0.5));
        s->setVelocity(vx, vy);
    }
    // This moves and draws every live spark, including the ones just made.
    TSpark::UpdateAll();
    return 0;
}
