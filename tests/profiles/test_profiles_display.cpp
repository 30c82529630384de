// The profile screen and the name-entry window on the real device (SDL's
// offscreen driver): the list page with a highlighted player, the first-run
// page with a typed name, the dialogs, and the name window with its warning,
// saved under test-output/ for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/delta_time.h"
#include "core/helpers.h"
#include "core/mouse.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "profiles/name_window.h"
#include "profiles/profile_links.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_screen.h"
#include "profiles/profile_file.h"
#include "ui/font.h"
#include "ui/menu_rect.h"
#include "ui/spark.h"
#include "tests/support/display_test.h"

namespace {

using namespace quill_display;

class ProfilesDisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        char pattern[] = "/tmp/quill_profiles_display_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        mouse = std::make_shared<TMouse>();
        mouse->loadCursor("gfx/gui/kursor.png", 14, 6);
        delta = 1.0;
        fonts[0] = CreateFont(std::string("gfx/fonts/alfabet-maly.png"),
                              "abcdefghijklmnopqrstuvwxyz,.?-!#$*&@%()<>{}'1234567890", 30, 0);
        for (int i = 0; i < 4; ++i)
            loadSparkImage(i, i == 0 ? "gfx/gwiazdki/gradball.png" : "gfx/gwiazdki/" + std::to_string(i) + ".png");
        title_ = plat::LoadImage(std::string("gfx/title/velmora-title.jpg"), -1);
        panel_ = plat::LoadImage(LoadJPEG2000("gfx/gui/pod-menu.jp2"), -1);
        bar_ = plat::LoadImage(std::string("gfx/gui/podswietlacz2.png"), -1);
        ASSERT_TRUE(title_ && panel_ && bar_);
        plat::MidHandleImage(bar_);
        profileLinks.titleImage = [this] { return title_; };
        profileLinks.panelImage = [this] { return panel_; };
        profileLinks.highlightImage = [this] { return bar_; };
        for (const char* name : {"anna", "bob", "cara lee"}) {
            const std::string clear = "Profile{\n\tPortalName=\"Velmora\"\n}\n";
            ASSERT_TRUE(plat::SaveText(folder_ + "/" + name + ".dat", ScrambleProfileText(clear)));
        }
        profile = TProfileManager::CreateWithPortal(folder_, "dat", "Velmora");
        profileLoader = std::make_shared<TProfileLoader>();
        profileLoader->Load();
    }
    void TearDown() override {
        profileLoader.reset();
        profile.reset();
        profileLinks = TProfileLinks{};
        mouse.reset();
        fonts[0] = nullptr;
        TSpark::destroyAll();
        sparkImages = {};
        plat::DeleteDir(folder_, true);
        DisplayTest::TearDown();
    }

    // Runs frames of the screen's drawing; the last is read back and saved.
    plat::PixmapPtr Shoot(const std::string& file, int frames) {
        plat::PixmapPtr shot;
        for (int f = 0; f < frames; ++f) {
            mouse->x = 520;
            mouse->y = 430;
            profileLoader->DrawPage();
            if (f == frames - 1) shot = plat::GrabPixmap(0, 0, 800, 600);
            plat::Flip(-1);
        }
        EXPECT_TRUE(shot);
        Save(shot, file);
        return shot;
    }

    plat::ImagePtr title_, panel_, bar_;

private:
    std::string folder_;
};

TEST_F(ProfilesDisplay, TheListPageWithTheSecondPlayerChosen) {
    profileLoader->UpdateList();
    profileLoader->state = 1;
    profileLoader->selectedName = "bob";
    const plat::PixmapPtr shot = Shoot("profiles-list.png", 30);
    ASSERT_TRUE(shot);
    // The rows on the panel, the buttons below them, and the title around.
    EXPECT_GT(Colours(shot, 330, 254, 140, 70, 2).size(), 20u) << "rows";
    EXPECT_GT(Colours(shot, 279, 474, 242, 53, 2).size(), 20u) << "buttons";
    // The lower row of buttons keeps clear of the panel's inner border: the
    // gold line is the row below them (above the frame band from y 560)
    // with the most warm pixels across the panel, and the lettering's last
    // warm row stands a clear gap above it. Gold strung on the line itself
    // (the beads along the foot) is the line's, not the lettering's: going
    // up from the line, the lettering ends at the first warm row after a
    // bare one.
    auto warmRow = [&](int y) {
        int n = 0;
        for (int x = 280; x < 520; ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            n += static_cast<int>((c >> 16) & 255) > static_cast<int>(c & 255) + 30;
        }
        return n;
    };
    int lineY = 0;
    for (int y = 515; y < 560; ++y)
        if (warmRow(y) > (lineY ? warmRow(lineY) : 0)) lineY = y;
    ASSERT_GT(warmRow(lineY), 150) << "the border line across the panel";
    int inkBottom = lineY - 1;
    while (inkBottom > 490 && warmRow(inkBottom) > 3) --inkBottom;
    while (inkBottom > 490 && warmRow(inkBottom) <= 3) --inkBottom;
    EXPECT_GE(lineY - inkBottom, 8) << "buttons end at y " << inkBottom << ", the border runs at " << lineY;
    EXPECT_GT(Colours(shot, 0, 0, 200, 150, 2).size(), 20u) << "title picture";
    // The chosen row is tinted: more red than green in its letters.
    int reddish = 0;
    const TTextPtr row = profileLoader->nameRows[1];
    for (int y = static_cast<int>(row->dim->y); y < row->dim->y + 30; ++y)
        for (int x = static_cast<int>(row->dim->x); x < row->dim->x + row->Width(); ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            reddish += ((c >> 16) & 255) > ((c >> 8) & 255) + 30;
        }
    EXPECT_GT(reddish, 20);

    // Its plate frames the capitals: on the rows of the letters, across the
    // name from its first letter to its last, the cloth between and round
    // them is lit. The plate's centre lies 11 px below the row's top, a
    // little under the capitals' middle, and squashed to 0.35 the picture
    // reaches up only to their second row, so their top two rows (the
    // serifs) may stand on bare cloth; a plate lying low left the upper
    // half of the letters bare.
    constexpr int kRowHeight = 22;
    int capTop = -1, capBottom = -1, capLeft = 800, capRight = -1;
    for (int y = static_cast<int>(row->dim->y); y < row->dim->y + kRowHeight; ++y)
        for (int x = static_cast<int>(row->dim->x); x < row->dim->x + row->Width(); ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            if (static_cast<int>((c >> 16) & 255) < static_cast<int>(c & 255) + 60) continue;
            if (capTop < 0) capTop = y;
            capBottom = y;
            capLeft = std::min(capLeft, x);
            capRight = std::max(capRight, x);
        }
    ASSERT_GE(capBottom - capTop, 8) << "the name's letters";
    std::string bareRows;
    int bareCount = 0;
    for (int y = capTop; y <= capBottom; ++y) {
        int bare = 0;
        for (int x = capLeft; x <= capRight; ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            // The panel's night-blue cloth, as it shows beside the plate.
            bare += b - r >= 50 && 0.3 * r + 0.59 * g + 0.11 * b <= 60;
        }
        if (bare > 2) bareRows += " " + std::to_string(y), ++bareCount;
    }
    EXPECT_LE(bareCount, 2) << "rows of the letters (" << capTop << ".." << capBottom
                            << ") on bare cloth:" << bareRows;
}

// A full list: all ten rows stand on the panel above the buttons, the
// tenth clear of Ok and Cancel, and the buttons clear of the panel's border.
TEST_F(ProfilesDisplay, TheListPageWithTenPlayers) {
    for (const char* name : {"dora", "emil", "fay", "gus", "hana", "ivo", "jolanta"}) {
        const std::string clear = "Profile{\n\tPortalName=\"Velmora\"\n}\n";
        ASSERT_TRUE(plat::SaveText(profile->folder + "/" + name + ".dat", ScrambleProfileText(clear)));
    }
    profile->UpdateList();
    profileLoader->UpdateList();
    ASSERT_EQ(profileLoader->nameRows.size(), 10u);
    profileLoader->state = 1;
    profileLoader->selectedName = "jolanta";
    const plat::PixmapPtr shot = Shoot("profiles-list-ten.png", 30);
    ASSERT_TRUE(shot);
    // The tenth row's letters end above the first row of buttons.
    const TTextPtr last = profileLoader->nameRows[9];
    const TButtonPtr ok = profileLoader->listMenu->GetItem(1);
    ASSERT_TRUE(ok);
    EXPECT_LE(last->dim->y + TProfileLoader::kRowStep, ok->area->Top()) << "the tenth row's box ends above Ok";
    EXPECT_GT(Colours(shot, static_cast<int>(last->dim->x), static_cast<int>(last->dim->y),
                      static_cast<int>(last->Width()), 20, 2)
                  .size(),
              10u)
        << "the tenth row is drawn";
    // And it is the chosen one: tinted, more red than green in its letters.
    int reddish = 0;
    for (int y = static_cast<int>(last->dim->y); y < last->dim->y + TProfileLoader::kRowStep; ++y)
        for (int x = static_cast<int>(last->dim->x); x < last->dim->x + last->Width(); ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            reddish += ((c >> 16) & 255) > ((c >> 8) & 255) + 30;
        }
    EXPECT_GT(reddish, 20);
}

TEST_F(ProfilesDisplay, TheFirstRunPageWithATypedName) {
    profileLoader->UpdateList();
    profileLoader->state = 5;
    profileLoader->nameText->text = "new player";
    profileLoader->nameText->dim->x = 400 - profileLoader->nameText->Width() / 2;
    const plat::PixmapPtr shot = Shoot("profiles-first-run.png", 60);
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(profileLoader->fadeAlpha, 1.0f);
    EXPECT_GT(Colours(shot, 300, 276, 200, 90, 2).size(), 20u) << "prompt and name";
    EXPECT_GT(Colours(shot, 381, 380, 38, 26, 2).size(), 10u) << "ok button";
}

// A new player's name that is taken: the warning under Ok and Cancel,
// inside the dialog's panel.
TEST_F(ProfilesDisplay, TheNewPlayerPageWithATakenName) {
    profileLoader->UpdateList();
    profileLoader->state = 2;
    profileLoader->nameText->text = "bob";
    profileLoader->nameText->dim->x = 400 - profileLoader->nameText->Width() / 2;
    profileLoader->nameExists = 1;
    const plat::PixmapPtr shot = Shoot("profiles-name-taken.png", 30);
    ASSERT_TRUE(shot);
    EXPECT_GT(Colours(shot, 330, 445, 140, 26, 2).size(), 10u) << "the warning";
    // It reads as a warning on the night-blue panel: its letters warm (far
    // more red than blue, as amber and gold are; cream and white are not)
    // and well apart in light from the panel round them.
    const TTextPtr warning = profileLoader->nameExistsText;
    auto luma = [](uint32_t c) {
        return 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
    };
    std::vector<int> warmth;
    std::vector<double> letters, panel;
    for (int y = static_cast<int>(warning->dim->y); y < warning->dim->y + 30; ++y)
        for (int x = static_cast<int>(warning->dim->x); x < warning->dim->x + warning->Width(); ++x) {
            const uint32_t c = plat::ReadPixel(shot, x, y);
            if (luma(c) >= 110) {
                letters.push_back(luma(c));
                warmth.push_back(static_cast<int>((c >> 16) & 255) - static_cast<int>(c & 255));
            } else if (luma(c) < 80) {
                panel.push_back(luma(c));
            }
        }
    ASSERT_GT(letters.size(), 200u) << "the warning's letters";
    ASSERT_GT(panel.size(), 1000u) << "the panel between them";
    auto median = [](auto v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    EXPECT_GE(median(warmth), 90) << "the letters' red over blue: not a warm colour";
    // Contrast of relative light, as a reader's eye takes it: (L1 + 0.05) / (L2 + 0.05).
    auto linear = [](double l) { return std::pow(l / 255.0, 2.2); };
    const double contrast = (linear(median(letters)) + 0.05) / (linear(median(panel)) + 0.05);
    EXPECT_GE(contrast, 4.5) << "the letters against the panel behind them";
}

// The question and the two notices, each on the options window's panel.
TEST_F(ProfilesDisplay, TheDeleteQuestionAndTheNotices) {
    profileLoader->UpdateList();
    const struct {
        int state;
        const char* file;
    } kPages[] = {{4, "profiles-delete.png"}, {6, "profiles-last-player.png"}, {7, "profiles-too-many.png"}};
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.file);
        profileLoader->state = page.state;
        profileLoader->nameText->text = "cara lee";
        profileLoader->nameText->dim->x = 400 - profileLoader->nameText->Width() / 2;
        const plat::PixmapPtr shot = Shoot(page.file, 5);
        ASSERT_TRUE(shot);
        EXPECT_GT(Colours(shot, 280, 276, 240, 70, 2).size(), 20u) << "the lines";
        EXPECT_GT(Colours(shot, 339, 380, 80, 26, 2).size(), 10u) << "the buttons";
    }
}

TEST_F(ProfilesDisplay, TheNameWindowWithATakenName) {
    TMenuE menu;
    const plat::FontPtr font = LoadNameWindowFont();
    ASSERT_TRUE(font);
    AddNameWindowButtons(menu, font);
    DrawNameWindow("anna", true, font, menu);
    const plat::PixmapPtr shot = plat::GrabPixmap(0, 0, 800, 600);
    plat::Flip(-1);
    ASSERT_TRUE(shot);
    Save(shot, "name-window.png");
    auto light = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += Brightness(shot, x, y) > 600;
        return n;
    };
    // White letters on the cleared screen: the prompt from x 150, the
    // notice from x 100, the name centred on x 150.
    EXPECT_GT(light(150, 100, 140, 20), 60) << "the prompt";
    EXPECT_EQ(light(120, 95, 28, 26), 0) << "nothing left of the prompt";
    EXPECT_GT(light(100, 300, 180, 20), 60) << "the notice";
    EXPECT_EQ(light(70, 295, 28, 26), 0) << "nothing left of the notice";
    const int nameLeft = light(110, 150, 40, 22), nameRight = light(150, 150, 40, 22);
    EXPECT_GT(nameLeft, 8) << "the name";
    EXPECT_LT(std::abs(nameLeft - nameRight), (nameLeft + nameRight) / 3 + 4) << nameLeft << " | " << nameRight;
    EXPECT_GT(light(150, 208, 40, 16), 8) << "OK caption";
    EXPECT_GT(Colours(shot, 100, 200, 290, 32, 2).size(), 10u) << "buttons";
    // Nothing behind them: the rest of the screen is blank.
    EXPECT_LT(MeanBrightness(shot, 450, 0, 350, 600), 2.0) << "a cleared screen";
}

}  // namespace
