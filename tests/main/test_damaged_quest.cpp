// A saved quest whose state the game never wrote, met by a player at the
// title. The real game runs from its real start-up with a profile on disk at
// level 30 with 5000 points and a damaged "gameState"; the player taps the
// title's buttons (press and release inside one frame) through each of the
// four ways the resume page offers. Whatever the damage, the game goes on,
// says so once in a window, and keeps the level and points unless the
// player chose a new quest; going on repairs the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/mouse.h"
#include "level/sequencer.h"
#include "main/startup.h"
#include "map/map_core.h"
#include "profiles/profile_manager.h"
#include "profiles/quest_save.h"
#include "screens/options_window.h"
#include "title/title_screen.h"
#include "button_aim.h"
#include "game_test_util.h"

namespace {

namespace pt = plat::testing;
using quill_test::ButtonAt;

constexpr int kSavedLevel = 30;
constexpr int kSavedPoints = 5000;
const std::vector<std::string> kRevealed = {"gfx/slides/slide-03.jpg", "gfx/slides/slide-01.jpg"};

// The damaged values: two the table's range holds but the game never
// writes, one past it, a text without digits, one past any int, and none at
// all (the key gone from a file that holds the quest).
struct Damage {
    const char* what;
    bool number;
    float value;
    const char* text;
};
const Damage kDamages[] = {
    {"-1", true, -1.0f, nullptr}, {"-2", true, -2.0f, nullptr},  {"7", true, 7.0f, nullptr},
    {"nan", false, 0, "nan"},      {"1e30", true, 1e30f, nullptr}, {"missing", false, 0, nullptr},
};

// The four ways from the title's resume page.
enum class Way { Resume, NewGame, NewGameNoThenResume, Back };
const char* const kWayNames[] = {"Resume", "NewGame", "NewGameNoThenResume", "Back"};

bool MenuPage(int page) { return optionsWindow && optionsWindow->state == page; }

// A player's hand: each step waits for its moment, points at the button a
// frame before and then taps it.
class Hand {
public:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
        std::function<void(int flip)> meanwhile = nullptr;
    };
    std::vector<Step> steps;
    size_t done = 0;
    bool capped = false;

    void Install() {
        pt::OnFlip([this](int n) { OnFlip(n); });
    }

    // Shown, reacting, and the page settled: a player taps what a page
    // shows once it is there.
    static bool CanTap(int code) {
        int x = 0, y = 0;
        return ButtonAt(code, x, y) && !(mouse && mouse->leaving());
    }
    Step Tap(const std::string& name, int code, std::function<bool()> when) {
        return {name, [code, when] { return when() && CanTap(code); },
                [this, code] {
                    int x = 0, y = 0;
                    ButtonAt(code, x, y);
                    pt::SetMouse(x, y);
                    tapNext_ = true;
                }};
    }

    std::string Done() const {
        std::string s;
        for (size_t i = 0; i < done && i < steps.size(); ++i) s += steps[i].name + "; ";
        return s;
    }

private:
    static constexpr int kCap = 20000;  // frames: far beyond any step's need
    bool tapNext_ = false;
    int rest_ = 0;

    void OnFlip(int n) {
        if (n > kCap) {
            capped = true;
            pt::RequestTerminate();
            return;
        }
        if (tapNext_) {
            pt::ClickMouse(plat::MOUSE_LEFT);
            tapNext_ = false;
            rest_ = 3;
            return;
        }
        if (rest_ > 0) {
            --rest_;
            return;
        }
        if (done >= steps.size()) return;
        Step& s = steps[done];
        if (s.ready()) {
            ++done;
            s.act();
        } else if (s.meanwhile) {
            s.meanwhile(n);
        }
    }
};

class DamagedQuest : public GameTest, public ::testing::WithParamInterface<Way> {
protected:
    void TearDown() override {
        gameState = quit = menuQuit = readFromProfile = saveToProfile = 0;
        GameTest::TearDown();
    }

    std::string ProfilesFolder() const { return Prefs() + "/profiles"; }

    // A player "ada" saved at level 30 with 5000 points and two revealed
    // pictures, with the damage in "gameState"; nothing else on disk.
    void Seed(const Damage& d) {
        std::filesystem::remove_all(Prefs());
        std::filesystem::create_directories(ProfilesFolder());
        std::filesystem::create_directories(Prefs() + "/data");
        profile = TProfileManager::Create(ProfilesFolder(), "dat");
        ASSERT_EQ(CreateNewProfile("ada"), 1);
        profile->SetNumber("level", kSavedLevel, 0);
        profile->SetNumber("pointsTotal", kSavedPoints, 0);
        profile->SetList("revealedImages", kRevealed, 0);
        if (d.number) SetTSCNumberKey(profile->current->config, TProfile::kGroup, "gameState", d.value, 0);
        else if (d.text) SetTSCStringKey(profile->current->config, TProfile::kGroup, "gameState", d.text, 0);
        else profile->current->config->keys->Remove(profile->current->config->ResolveKey(TProfile::kGroup, "gameState"));
        ASSERT_TRUE(profile->current->Save());
        portal_ = profile->portalName;
        profile.reset();
    }

    // The file on disk as a fresh store reads it, and its raw text.
    struct OnDisk {
        int level = -100, points = -100, state = -100;
        std::vector<std::string> revealed;
        TTSCFilePtr raw;
    };
    OnDisk Read() const {
        OnDisk s;
        auto store = TProfileManager::CreateWithPortal(ProfilesFolder(), "dat", portal_);
        if (store->SelectProfile("ada") != 1) return s;
        s.raw = store->current->config;
        // A key still missing (nothing saved since) leaves the state unknown.
        if (s.raw->ResolveKey(TProfile::kGroup, "gameState"))
            s.state = static_cast<int>(GetTSCNumberKey(s.raw, TProfile::kGroup, "gameState", 0));
        s.level = store->GetNumber("level");
        s.points = store->GetNumber("pointsTotal");
        s.revealed = store->GetList("revealedImages");
        return s;
    }

    std::string portal_;
};

TEST_P(DamagedQuest, ThePlayerGoesOnFromTheMapOrChoosesWithNothingLostUnasked) {
    const Way way = GetParam();
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(std::string("gameState=") + d.what);
        pt::Reset();
        pt::ClearNotifications();
        Seed(d);
        if (::testing::Test::HasFatalFailure()) return;

        Hand hand;
        int mapLevel = -1;
        auto title = [] { return MenuPage(kMenuMain) && titleScreen && titleScreen->result == TTitleScreen::kNone; };
        hand.steps.push_back(hand.Tap("Play quest", 61, title));
        // The resume page offers Resume only while a quest is saved.
        switch (way) {
        case Way::NewGameNoThenResume:
            hand.steps.push_back(hand.Tap("New game", 2, [] { return MenuPage(kMenuResume); }));
            hand.steps.push_back(hand.Tap("no", 93, [] { return MenuPage(kMenuNewGame); }));
            [[fallthrough]];
        case Way::Resume:
            hand.steps.push_back(hand.Tap("Resume", 1, [] { return MenuPage(kMenuResume); }));
            // Going on from the quest's map: the game saves what it keeps
            // on the way out.
            hand.steps.push_back({"the map", [] { return saveToProfile == 1 && gameState == 2; },
                                  [&mapLevel] {
                                      mapLevel = map ? map->currentLevel : -1;
                                      pt::RequestTerminate();
                                  }});
            break;
        case Way::NewGame:
            hand.steps.push_back(hand.Tap("New game", 2, [] { return MenuPage(kMenuResume); }));
            hand.steps.push_back(hand.Tap("yes", 92, [] { return MenuPage(kMenuNewGame); }));
            // Closed on the new quest's first page; Escape turns any page
            // that does not hear it.
            hand.steps.push_back({"the new quest", [] { return saveToProfile == 1 && gameState == -3; },
                                  [] { pt::RequestTerminate(); }});
            hand.steps.push_back({"end", [] { return false; }, [] {},
                                  [](int flip) {
                                      if (flip % 30 == 0) pt::TapKey(plat::KEY_ESCAPE);
                                  }});
            break;
        case Way::Back:
            hand.steps.push_back(hand.Tap("Back", 3, [] { return MenuPage(kMenuResume); }));
            hand.steps.push_back(hand.Tap("Exit", 11, title));
            hand.steps.push_back(hand.Tap("yes, quit", 90, [] { return MenuPage(kMenuQuit); }));
            break;
        }
        hand.Install();
        const int status = plat::RunGame(0, nullptr, [] { GameMain(); });
        pt::OnFlip(nullptr);
        ASSERT_FALSE(hand.capped) << "stuck after: " << hand.Done() << "(menu page "
                                  << (optionsWindow ? optionsWindow->state : -1) << ")";
        EXPECT_EQ(status, 0) << "nothing read from the file ends the game: " << hand.Done();
        const size_t expectedSteps = way == Way::NewGame ? hand.steps.size() - 1 : hand.steps.size();
        EXPECT_EQ(hand.done, expectedSteps) << hand.Done();

        int told = 0;
        for (const std::string& n : pt::Notifications()) {
            if (n.find("damaged") != std::string::npos && n.find("ada") != std::string::npos) ++told;
            else ADD_FAILURE() << "message: " << n;
        }
        EXPECT_EQ(told, 1) << "the player hears of the damage once";

        const OnDisk disk = Read();
        ASSERT_TRUE(disk.raw) << "the profile is still listed";
        if (way == Way::NewGame) {
            EXPECT_EQ(disk.level, sequencer->firstLevel) << "a new quest, as chosen";
            EXPECT_EQ(disk.points, 0);
            continue;
        }
        EXPECT_EQ(disk.level, kSavedLevel);
        EXPECT_EQ(disk.points, kSavedPoints);
        // The pictures revealed before stay; a level set up again may add its own.
        ASSERT_GE(disk.revealed.size(), kRevealed.size());
        EXPECT_EQ(std::vector<std::string>(disk.revealed.begin(), disk.revealed.begin() + kRevealed.size()), kRevealed);
        if (way == Way::Back) continue;  // nothing saved: the damage waits for the next save
        EXPECT_EQ(mapLevel, kSavedLevel + 1) << "the map of the saved level (counted from 1) was on screen";
        EXPECT_EQ(disk.state, 2) << "the save repaired the state";
        EXPECT_EQ(GetTSCStringKey(disk.raw, TProfile::kGroup, "gameState", 0).find_first_not_of("0123456789.-"),
                  std::string::npos)
            << "written as a number";
    }
}

void PrintTo(Way w, std::ostream* out) { *out << kWayNames[static_cast<int>(w)]; }

std::string WayName(const ::testing::TestParamInfo<Way>& info) { return kWayNames[static_cast<int>(info.param)]; }

INSTANTIATE_TEST_SUITE_P(FromTheResumePage, DamagedQuest,
                         ::testing::Values(Way::Resume, Way::NewGame, Way::NewGameNoThenResume, Way::Back), WayName);

}  // namespace
