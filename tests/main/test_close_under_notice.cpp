// The real game, started headless from its own start-up, meeting a notice
// box: a close request while the box is up (the window's close button, or
// SIGTERM from a shutdown) ends the program there with exit 0, saving only
// what is wholly loaded. And a profile save cut short by a kill leaves
// nothing behind after the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "main/startup.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;

class CloseUnderNotice : public GameTest {
protected:
    void TearDown() override {
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

public:
    std::string Profiles() const { return Prefs() + "/profiles"; }
    std::string Options() const { return Prefs() + "/data/options.tsc"; }
    static std::string Bytes(const std::string& path) {
        std::string b;
        plat::LoadText(path, b);
        return b;
    }

    // A player "ada" at level 30 with 5000 points; change spoils the file.
    void SeedProfile(const std::function<void(TTSCFilePtr&)>& change) {
        std::filesystem::create_directories(Profiles());
        std::filesystem::create_directories(Prefs() + "/data");
        profile = TProfileManager::Create(Profiles(), "dat");
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        profile->SetNumber("level", 30, 0);
        profile->SetNumber("pointsTotal", 5000, 0);
        profile->SetNumber("gameState", 2, 0);
        TTSCFilePtr config = profile->current->config;
        if (change) change(config);
        ASSERT_TRUE(profile->current->Save());
        profile.reset();
    }
};

// Each notice the start-up can meet, closed while it is up: the game ends
// there, never reaching another frame, and writes nothing over a file it
// had not wholly read.
TEST_F(CloseUnderNotice, ACloseRequestWhileANoticeIsUpEndsTheGame) {
    struct Case {
        const char* name;
        std::function<void(CloseUnderNotice&)> seed;
        const char* notice;  // a word of the notice closed under
    };
    const Case cases[] = {
        {"a quest state missing",
         [](CloseUnderNotice& t) {
             t.SeedProfile([](TTSCFilePtr& config) {
                 for (const TTSCKeyPtr& k : *config->keys)
                     if (k && k->name == "gameState") {
                         config->keys->Remove(k);
                         break;
                     }
             });
         },
         "ada"},
        {"a damaged options file",
         [](CloseUnderNotice& t) {
             t.SeedProfile(nullptr);
             ASSERT_TRUE(plat::SaveText(t.Options(), "Settings{\n\tmusicVol=0.25\n\t%% broken\n}\n"));
         },
         "options file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pt::Reset();
        pt::ClearNotifications();
        std::filesystem::remove_all(Prefs());
        c.seed(*this);
        if (HasFatalFailure()) return;
        const std::string profileAsWas = Bytes(Profiles() + "/ada.dat");
        const bool optionsThere = plat::FileType(Options()) == 1;
        const std::string optionsAsWas = Bytes(Options());

        int closedUnder = 0;
        int flipsAfter = 0;
        pt::WhileNoticeUp([&](const std::string& text) {
            if (text.find(c.notice) == std::string::npos) return;
            ++closedUnder;
            pt::RequestTerminate();
        });
        pt::OnFlip([&](int) {
            if (closedUnder > 0) ++flipsAfter;
        });
        const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
        pt::OnFlip(nullptr);
        pt::WhileNoticeUp(nullptr);

        EXPECT_EQ(status, 0);
        EXPECT_EQ(closedUnder, 1);
        EXPECT_EQ(flipsAfter, 0) << "the game ended under the notice";
        EXPECT_EQ(Bytes(Profiles() + "/ada.dat"), profileAsWas) << "no half-read profile is written";
        EXPECT_EQ(plat::FileType(Profiles() + "/ada.dat.bad"), 0);
        if (optionsThere) {
            EXPECT_EQ(Bytes(Options()), optionsAsWas) << "options not wholly read are not written";
        }
    }
}

// Where the system cannot show its box, the damaged options file, read before
// the window opens, is told in the game's window as soon as it opens, ahead
// of every frame of the game's own; a close under it ends the game there.
// The start-up went on while the notice waited, so the old text is where the
// notice says it was kept.
TEST_F(CloseUnderNotice, ANoticeFromBeforeTheWindowIsTheWindowsFirstSight) {
    std::filesystem::remove_all(Prefs());
    SeedProfile(nullptr);
    ASSERT_TRUE(plat::SaveText(Options(), "Settings{\n\tmusicVol=0.25\n\t%% broken\n}\n"));
    const std::string optionsAsWas = Bytes(Options());
    pt::FailSystemNotices(true);
    bool seen = false;
    std::string told;
    std::vector<std::string> sitesBefore;
    pt::WhileNoticeUp([&](const std::string& text) {
        seen = text.find("options file") != std::string::npos;
        told = text;
        pt::RequestTerminate();
    });
    pt::OnFlip([&](int) {
        if (seen) return;
        sitesBefore.push_back(pt::FlipSite());
        // Never shown: the player gives up and closes the game.
        if (sitesBefore.size() > 300) pt::RequestTerminate();
    });
    const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
    pt::OnFlip(nullptr);
    pt::WhileNoticeUp(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(seen) << "the options' notice was never shown in the window";
    ASSERT_FALSE(sitesBefore.empty());
    for (const std::string& site : sitesBefore) EXPECT_NE(site.find("notice_window"), std::string::npos) << site;
    const std::string copy = told.substr(told.rfind('\n') + 1);
    EXPECT_EQ(Bytes(copy), optionsAsWas) << told;
}

// A kill during a profile save leaves its temporary file; the next start
// removes it and leaves the profile as it was.
TEST_F(CloseUnderNotice, ALeftoverProfileTemporaryFileIsGoneAfterTheNextStart) {
    std::filesystem::remove_all(Prefs());
    SeedProfile(nullptr);
    const std::string leftover = Profiles() + "/ada.dat.own-save.tmp";
    ASSERT_TRUE(plat::SaveText(leftover, "half of a save"));
    const std::string asWas = Bytes(Profiles() + "/ada.dat");
    pt::OnFlip([](int n) {
        if (n == 1) pt::RequestTerminate();
    });
    const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
    pt::OnFlip(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(plat::FileType(leftover), 0);
    EXPECT_EQ(Bytes(Profiles() + "/ada.dat"), asWas);
    EXPECT_TRUE(pt::Notifications().empty());
}

}  // namespace
