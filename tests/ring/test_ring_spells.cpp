// The spell counters on the ring, the award of a spell, the saved state in
// the profile, the hand-over of the spells to the next board level, and the
// pause menu that moves both clocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/sequencer.h"
#include "modes/quest_loop.h"
#include "platform/rng.h"
#include "ring_test_util.h"
#include "support/scroll_text.h"

namespace {

namespace pt = plat::testing;

using RingSpells = RingTest;

// Each of the six slots holds the kind one above its index, and at rest its icon lands on a fixed
// point around (400, 260), the point the cases are measured from. For example, slot 1 sits 101 to
// the right of it at 501, 258, and slot 5 sits 98 to the left of it at 302, 258.
TEST_F(RingSpells, TheCountersSitAroundTheRingAtRest) {
    const struct {
        int slot, kind, x, y;
    } cases[] = {{0, 1, 352, 345}, {1, 2, 501, 258}, {2, 3, 452, 344},
                 {3, 4, 451, 172}, {4, 5, 353, 171}, {5, 6, 302, 258}};
    for (const auto& c : cases) {
        // The ASSERT ends the test on an empty slot before the pointer is dereferenced.
        const TRingSpellPtr& s = ringGame->spells[static_cast<size_t>(c.slot)];
        ASSERT_TRUE(s);
        EXPECT_EQ(s->kind, c.kind);
        int x = 0, y = 0;
        s->IconPosition(400, 260, 1.0f, 0.0f, x, y);
        EXPECT_EQ(x, c.x) << c.slot;
        EXPECT_EQ(y, c.y) << c.slot;
    }
}

// With a scale of 1 and an angle of 0, the spark for kind 3 must land on slot 2's rest position
// from the test above, 452 and 344.
TEST_F(RingSpells, AnAwardCountsItsKindAndSparksAtItsIcon) {
    ringGame->ringScale = 1.0f;
    ringGame->ringAngle = 0.0f;
    // A kind is written as text and counts into the slot one below it, so "3" goes to spells[2].
    ringGame->AvailableSpells = {"3"};
    ringGame->AddSpell();
    EXPECT_EQ(ringGame->spells[2]->count, 1);
    ASSERT_EQ(ringEmiterList->Count(), 1);
    EXPECT_EQ(ringEmiterList->First()->centreX, 452.0f);
    EXPECT_EQ(ringEmiterList->First()->centreY, 344.0f);

    // Kinds that are no spell win nothing.
    for (const char* kind : {"0", "7", ""}) {
        // The emitters are cleared each round so that a count of 0 reflects only this round's
        // award.
        ringEmiterList->Clear();
        ringGame->AvailableSpells = {kind};
        ringGame->AddSpell();
        int total = 0;
        for (const auto& s : ringGame->spells) total += s->count;
        // The total stays at the single kind-3 award made above, so "0", "7" and the empty entry
        // each added nothing.
        EXPECT_EQ(total, 1) << kind;
        EXPECT_EQ(ringEmiterList->Count(), 0) << kind;
    }
}

// A fixed seed makes the 3000 draws repeatable.
TEST_F(RingSpells, AKindListedTwiceIsTwiceAsLikely) {
    plat::SeedRnd(77);
    // Kind 3 is listed twice out of three entries, so it should take about 2000 of the 3000
    // awards. The bounds of 1850 and 2150 allow 150 either way.
    ringGame->AvailableSpells = {"3", "3", "5"};
    for (int i = 0; i < 3000; ++i) ringGame->AddSpell();
    // Every award lands on kind 3 or kind 5, so the two counts together make the full 3000.
    EXPECT_EQ(ringGame->spells[2]->count + ringGame->spells[4]->count, 3000);
    EXPECT_GT(ringGame->spells[2]->count, 1850);
    EXPECT_LT(ringGame->spells[2]->count, 2150);
}

// Slot 1 is given two small frames so that its draws can be told apart by image.
TEST_F(RingSpells, ACounterDrawsNothingUntilItHoldsASpell) {
    TRingSpell& s = *ringGame->spells[1];
    s.frames[0] = plat::CreateImage(8, 8);
    s.frames[1] = plat::CreateImage(8, 8);
    pt::ClearDrawCalls();
    // With a count of 0, Draw records no call and leaves frameAlpha at 1, which the next line
    // checks.
    s.Draw(400, 260, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(pt::DrawCalls().empty());
    EXPECT_EQ(s.frameAlpha, 1.0f) << "its animation waits too";
    s.count = 1;
    // A last argument of 0.5 scales the first frame's alpha from 0.99 to about 0.495, and the
    // second frame is drawn after it.
    s.Draw(400, 260, 1.0f, 0.0f, 0.5f);
    ASSERT_EQ(pt::DrawCalls().size(), 2u);
    EXPECT_EQ(pt::DrawCalls()[0].image, s.frames[0].get());
    EXPECT_NEAR(pt::DrawCalls()[0].alpha, 0.99f * 0.5f, 0.01f);
    EXPECT_EQ(pt::DrawCalls()[1].image, s.frames[1].get());
    // 101 calls after a change the next pair of frames takes over.
    for (int i = 0; i < 100; ++i) s.Draw(400, 260, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.nextFrame, 2);
}

// ---- saved state ---------------------------------------------------------------------------------------

TEST_F(RingSpells, AGameLeftAfterTwentySecondsIsSavedAndResumed) {
    // The game is one minute long, and 20 seconds of it pass before the save, so rgTime is saved
    // as 20000.
    ringGame->Time = 60000.0f;  // a one-minute game
    ringGame->resetParams();
    pt::AdvanceTime(20000);
    ringGame->hits = 7;
    ringGame->received = 1;
    ringGame->spells[3]->count = 1;
    ringGame->SaveToProfile();

    // On disk, as a fresh listing of the profiles reads it.
    profile = TProfileManager::Create(dir_ + "/profiles", "dat");
    // These values come from a newly created manager, so they can only have been read back from
    // the profile files.
    EXPECT_EQ(Profile("seqHits"), 7);
    EXPECT_EQ(Profile("rgTime"), 20000);
    EXPECT_EQ(Profile("recivedSpells"), 1);
    // Only the key for kind 4 holds a 1, because spells[3] is the kind-4 counter.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(Profile("RMGRecivedSpell" + std::to_string(k)), k == 4 ? 1 : 0) << k;

    // A queued popup lets the test show that resuming drops the intro.
    ringGame->popups.push_back(std::make_shared<TPopup>());
    // The 5 seconds between the save and the resume must not count, so the elapsed time is still
    // 20000 and not 25000.
    pt::AdvanceTime(5000);
    ringGame->StartPlay(1);
    EXPECT_EQ(ringGame->hits, 7);
    EXPECT_EQ(ringGame->received, 1);
    EXPECT_EQ(ringGame->spells[3]->count, 1);
    EXPECT_EQ(ringGame->spells[0]->count, 0);
    EXPECT_EQ(plat::MilliSecs() - ringGame->startTime, 20000) << "the clock goes on from the saved time";
    EXPECT_TRUE(ringGame->popups.empty()) << "a resumed game shows no intro";
    EXPECT_EQ(ringGame->ringState, TRingGame::kRingIn) << "but plays the ring's intro again";

    // A fresh game after it starts from nothing.
    ringGame->StartPlay(0);
    // StartPlay(0) ignores the saved keys and zeroes the hits, the counters and the clock.
    EXPECT_EQ(ringGame->hits, 0);
    EXPECT_EQ(ringGame->spells[3]->count, 0);
    EXPECT_EQ(ringGame->startTime, plat::MilliSecs());
}

TEST_F(RingSpells, TheSpellsReachTheNextBoardLevelThatAsksForThem) {
    // The quest's board level 2 copies the ring's spells; its eight runes
    // leave room for them.
    const std::string gift = LevelText({{"Number", "2"}, {"GoalType", "2"}, {"CopySpellsFromRMG", "1"},
                                        {"PetrifyTime", "60000"}, {"Time", "0"}, {"AvailableRazod", "'1 2'"},
                                        {"AvailableBlocks", "'3'"}, {"SpheresColors", "'0 0 0 0 0'"}},
                                       {"1 1 1 1 1", "1 1 1 1 1"}, {"1 2 1 2 1", "2 1 2 0 0"});
    // Level 2 is the only level in the sequence, and the quest loop loads it from gift.tsc.
    WriteLevels({{"gift.tsc", gift}});
    WriteSettings({{"portal.tsc", "Portal{ Name=\"Velmora\" }"},
                   {"sequencer.tsc", "Sequence{ FirstLevel=2 LastLevel=2 Level2{ FileName='gift.tsc' Type=1 } }"}});
    InstallRingLinks();

    // Two spells of kind 3 and one of kind 4 should arrive on the board as 3, 3, 4, which makes
    // spellsReceived 3.
    ringGame->spells[2]->count = 2;  // kind 3
    ringGame->spells[3]->count = 1;  // kind 4
    ringGame->SaveToProfile();
    // Two rounds show that the first Start does not use up the profile's keys.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SetUpLevel(2);
        // The board's spells are cleared each round so that only what Start copies gets counted.
        bonusManagerAlt->ClearSpells();
        TQuestPlay play;
        play.Start(0);
        std::vector<int> kinds;
        for (const auto& s : bonusManagerAlt->spells) kinds.push_back(s->kind);
        EXPECT_EQ(kinds, (std::vector<int>{3, 3, 4})) << "kinds in ascending order";
        EXPECT_EQ(level->spellsReceived, 3);
    }
    EXPECT_EQ(Profile("RMGRecivedSpell3"), 2) << "the keys stay for every later board";
    EXPECT_EQ(Profile("RMGRecivedSpell4"), 1);
}

// One ring game awards one spell per finished sequence at the most: a damaged count claiming a
// million neither holds the next board for seconds nor covers it, and a negative one gives none.
TEST_F(RingSpells, ADamagedSpellCountGivesNoMoreThanOneGameCanAward) {
    // Fifteen rows of fifteen runes, no three alike in a line: room for 225 spells.
    std::vector<std::string> shape, runes;
    // Every shape cell is a 1, and the runes alternate 1 and 2 by (x + y) % 2 in a checkerboard.
    // Row 0 reads "1 2 1 ..." and row 1 reads "2 1 2 ...", so no three alike stand in a row or a
    // column.
    for (int y = 0; y < 15; ++y) {
        std::string s, r;
        for (int x = 0; x < 15; ++x) {
            s += x ? " 1" : "1";
            r += std::string(x ? " " : "") + ((x + y) % 2 ? "2" : "1");
        }
        shape.push_back(s);
        runes.push_back(r);
    }
    const std::string full = LevelText({{"Number", "2"}, {"GoalType", "2"}, {"CopySpellsFromRMG", "1"},
                                        {"PetrifyTime", "60000"}, {"Time", "0"}, {"AvailableRazod", "'1 2'"},
                                        {"AvailableBlocks", "'3'"}, {"SpheresColors", "'0 0 0 0 0'"}},
                                       shape, runes);
    WriteLevels({{"full.tsc", full}});
    WriteSettings({{"portal.tsc", "Portal{ Name=\"Velmora\" }"},
                   {"sequencer.tsc", "Sequence{ FirstLevel=2 LastLevel=2 Level2{ FileName='full.tsc' Type=1 } }"}});
    InstallRingLinks();
    // Kind 3 claims a million spells and kind 4 claims a negative count.
    profile->SetNumber("RMGRecivedSpell3", 1000000, 0);
    profile->SetNumber("RMGRecivedSpell4", -5, 1);

    SetUpLevel(2);
    bonusManagerAlt->ClearSpells();
    TQuestPlay play;
    play.Start(0);
    // The copied count stops at kMaxSpellsPerGame, and the negative kind-4 count adds nothing, so
    // every copied spell is of kind 3.
    EXPECT_EQ(bonusManagerAlt->spells.Count(), TRingGame::kMaxSpellsPerGame);
    for (const auto& s : bonusManagerAlt->spells) EXPECT_EQ(s->kind, 3);

    // A ring game resumed from the same profile starts from as many.
    ringGame->StartPlay(1);
    // StartPlay(1) applies the same limits when it reads the counters back.
    EXPECT_EQ(ringGame->spells[2]->count, TRingGame::kMaxSpellsPerGame);
    EXPECT_EQ(ringGame->spells[3]->count, 0);
}

// ---- pause menu ----------------------------------------------------------------------------------------

TEST_F(RingSpells, ThePauseMenuMovesBothClocksAndGivesItsAnswer) {
    // The script numbers the menu's updates from 0, so the 3rd update is n == 2. The actions map
    // to results as follows: 20 and Escape give 0, 23 gives 2 and 24 gives 3.
    const struct {
        const char* name;
        int action;  // answered on the menu's 3rd update; -1: Escape instead
        int result;
        std::vector<std::pair<int, int>> pages;
    } cases[] = {
        {"resume", 20, 0, {{8, 1}}},
        {"escape", -1, 0, {{8, 1}}},
        {"main menu", 23, 2, {{8, 1}}},
        {"quit the game", 24, 3, {{8, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ringGame->StartPlay(0);
        pt::AdvanceTime(3000);
        // The rune clock is set 1200 ms in the past, and the menu must leave that gap unchanged.
        ringGame->runeClock = plat::MilliSecs() - 1200;
        const int gameElapsed = plat::MilliSecs() - ringGame->startTime;
        window->pages.clear();
        window->updates = 0;
        // The script captures c by reference, which holds because the menu runs and ends inside
        // this iteration.
        window->script = [&](int n) { return n == 2 && c.action > 0 ? c.action : 0; };
        // Ten seconds in the menu.
        pt::OnFlip([&](int) {
            pt::AdvanceTime(5000);
            // With action -1 the script answers nothing, so only the Escape tapped at update 3
            // closes the menu.
            if (c.action < 0 && window->updates == 3) pt::TapKey(plat::KEY_ESCAPE);
        });
        const int result = ringGame->ShowInGameMenuRG();
        // The flip hook is removed before c goes out of scope.
        pt::OnFlip(nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(window->pages, c.pages);
        EXPECT_EQ(window->returnState, 8);
        EXPECT_EQ(window->musicStream, ringGame->music);
        EXPECT_EQ(plat::MilliSecs() - ringGame->startTime, gameElapsed) << "the game's time stood still";
        EXPECT_EQ(plat::MilliSecs() - ringGame->runeClock, 1200) << "and the rune's";
    }
    // The options page comes back to page 8 without a new fade.
    window->pages.clear();
    window->updates = 0;
    // The script picks 22 on update 0, which opens the options page, and then 20 on update 3,
    // which resumes with result 0.
    window->script = [](int n) { return n == 0 ? 22 : n == 3 ? 20 : 0; };
    EXPECT_EQ(ringGame->ShowInGameMenuRG(), 0);
    EXPECT_EQ(window->pages, (std::vector<std::pair<int, int>>{{8, 1}, {7, 0}}));
}

}  // namespace

namespace {

using RingSaved = RingTest;

TEST_F(RingSaved, ADamagedProfileNeitherWrapsTheScoreNorTheClock) {
    // The saved values sit at the limits of int and below zero.
    profile->SetNumber("seqHits", 2147483647, 0);
    profile->SetNumber("rgTime", -2147483647 - 1, 0);
    profile->SetNumber("recivedSpells", -4, 0);
    pt::AdvanceTime(50);
    ringGame->StartPlay(1);
    EXPECT_GE(ringGame->hits, 0);
    // The resumed hits must stay at or above 0, and their points at 500 each must still fit in an
    // int.
    EXPECT_LE(static_cast<int64_t>(ringGame->hits) * 500, INT32_MAX);
    // The most negative saved time counts as no time passed, so startTime equals now.
    EXPECT_EQ(ringGame->startTime, plat::MilliSecs()) << "no time has passed";
    EXPECT_EQ(ringGame->received, 0);
    // Banking on top of 2000000000 would pass INT32_MAX, so the total must stop there instead of
    // wrapping.
    points->pointsTotal = 2000000000;
    ringGame->StartSummary();
    EXPECT_EQ(points->pointsTotal, INT32_MAX);
}

TEST_F(RingSaved, AClockSavedPastTheGamesLengthResumesAsTheWholeGame) {
    ringGame->Time = 60000.0f;
    // A saved time of INT32_MAX is cut to the game's 60000 on resume.
    profile->SetNumber("rgTime", 2147483647, 0);
    pt::AdvanceTime(50);
    ringGame->StartPlay(1);
    EXPECT_EQ(plat::MilliSecs() - ringGame->startTime, 60000) << "the clock stops at the game's length";
    // After another 1000000 ms the elapsed time is 1060000, and the save must write it without
    // wrapping.
    pt::AdvanceTime(1000000);
    ringGame->SaveToProfile();
    EXPECT_GT(Profile("rgTime"), 60000) << "elapsed time still counts up without wrapping";
}

// The tally's rows, where and in which font each is written, read from the
// drawing calls with fonts of three heights: "Received" over "spells:" with
// the count between them, and "bomb" or "bombs" after it on the quest's
// level 4 only, whatever spells were won.
TEST_F(RingSpells, TheTallyWritesItsRowsInTheirPlacesAndFonts) {
    // The cases below set currentLevel, so a sequencer is made if none exists.
    if (!sequencer) sequencer = std::make_shared<TLevelSequencer>();
    quill_test::scroll::GiveSheetAndFonts({{4001, 40}, {4002, 24}, {4005, 13}});
    const int title = quill_test::scroll::LineHeight(4001), rows = quill_test::scroll::LineHeight(4002),
              prompt = quill_test::scroll::LineHeight(4005);
    // Because the three line heights differ, each text's height shows which font wrote it.
    ASSERT_TRUE(title != rows && rows != prompt && title != prompt);
    plat::SetImageFont(data->GetTTFont(4001));
    // The title is centred on x 400. A width of 200, for example, would place it at 300.
    const int titleX = 400 - plat::TextWidth("Well done!") / 2;
    plat::SetImageFont(data->GetTTFont(4005));
    const int promptX = 400 - plat::TextWidth("Click to continue") / 2;
    struct Case {
        int level, received;
        const char* bombs;  // after the count, or nothing
    } cases[] = {{4, 1, "bomb"}, {4, 3, "bombs"}, {4, 0, "bombs"}, {12, 1, nullptr}, {99, 3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.received << " received");
        sequencer->currentLevel = c.level;
        for (const TRingSpellPtr& s : ringGame->spells) s->count = 0;
        ringGame->spells[2]->count = c.received;  // kind 3, the bomb
        ringGame->received = c.received;
        // 90000 ms is written as "1:30", two bonus hits at 500 each are written as "1000", and
        // 4321 is written unchanged.
        ringGame->Time = 90000.0f;
        ringGame->tally.bonusHits = 2;
        ringGame->tally.shownTotal = 4321;
        // The scroll is open at 155 and both alphas are 1, so every row is drawn.
        ringGame->tally.scrollOpen = 155;
        ringGame->tally.textAlpha = 1.0f;
        ringGame->tally.sceneAlpha = 1.0f;
        pt::ClearDrawCalls();
        ringGame->DrawSummary();
        struct Text {
            std::string text;
            float x, y, h;
        };
        std::vector<Text> texts;
        for (const pt::DrawCall& d : pt::DrawCalls())
            if (d.kind == pt::DrawCall::TEXT) texts.push_back({d.text, d.x, d.y, d.h});
        const float t = static_cast<float>(title), r = static_cast<float>(rows), p = static_cast<float>(prompt);
        // The texts are expected in drawing order. The count is placed at y 255, between
        // "Received" at 240 and "spells:" at 260.
        std::vector<Text> want = {{"Well done!", static_cast<float>(titleX), 180, t},
                                  {"Received", 300, 240, r},
                                  {"spells:", 300, 260, r},
                                  {std::to_string(c.received), 440, 255, r}};
        // The bomb word follows the count at x 462, on the count's own line.
        if (c.bombs) want.push_back({c.bombs, 462, 255, r});
        for (const Text& row : std::vector<Text>{{"Time:", 300, 297, r}, {"1:30", 440, 297, r},
                                                 {"Bonus points:", 300, 334, r}, {"1000", 440, 334, r},
                                                 {"Total points:", 300, 371, r}, {"4321", 440, 371, r},
                                                 {"Click to continue", static_cast<float>(promptX), 430, p}})
            want.push_back(row);
        // Checking the sizes first keeps the index loop below within both vectors.
        ASSERT_EQ(texts.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(texts[i].text, want[i].text) << i;
            EXPECT_EQ(std::pair(texts[i].x, texts[i].y), std::pair(want[i].x, want[i].y)) << want[i].text;
            EXPECT_EQ(texts[i].h, want[i].h) << want[i].text << ": its font";
        }
    }
}

}  // namespace
