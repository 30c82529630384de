// The end-of-level tally under the fake clock, and its drawing: the doors,
// the scroll's texts as it opens, the new-best effect.
#include <algorithm>
#include <array>
#include <set>

#include "level/level_test_util.h"
#include "support/scroll_text.h"

#include "core/music.h"
#include "support/ogg_encode.h"

#include "core/mouse.h"
#include "level/points.h"
#include "level/timer.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/rng.h"
#include "platform/time.h"
#include "ui/spark.h"

namespace {

// Fixture for the tally tests: SetUp starts from LevelTest's state with a cleared board and both
// layers zeroed, so only cells a test outlines count as free.
class TallyTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        board->clearBoard();
        // With w and h of 0 every cell of both layers is zeroed, so a test that never calls
        // Outline starts with no outlined cell at all.
        Outline(0, 0);
    }

public:
    // A w x h outline from the corner, no runes: w x h free cells.
    static void Outline(int w, int h) {
        // The loops cover the whole 15 x 15 grid, so cells outside the outline are reset too;
        // Outline(8, 5), for example, sets shape 1 on x 0..7, y 0..4, which is 40 cells, and 0
        // everywhere else.
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) {
                board->shapeLayer[x][y] = x < w && y < h ? 1 : 0;
                board->runeLayer[x][y] = 0;
            }
    }
    // One frame: the clock moves, the mouse is sampled (with a click when
    // asked), the tally updates.
    static void Frame(int ms, bool click = false) {
        // The clock moves before the mouse is sampled, so a click and its time step land in the
        // same updateSummary call.
        plat::testing::AdvanceTime(ms);
        if (click) plat::testing::ClickMouse(plat::MOUSE_LEFT);
        mouse->fetchFor(TMouse::Phase::kShown);
        level->updateSummary();
    }
    // Frames of 17 ms until the stage is reached (or passed); false after 5000.
    static bool RunTo(int stage) {
        // The cap of 5000 frames of 17 ms is 85 seconds of fake time; a stage that is never
        // reached returns false and fails the caller's ASSERT instead of looping forever.
        for (int i = 0; i < 5000 && level->summaryStage < stage; ++i) Frame(17);
        return level->summaryStage >= stage;
    }
};

// Forty free cells at 25 points each give the 1000 bonus; stage 7 then hands it to the shown total
// in 40 steps of 25.
TEST_F(TallyTest, FortyFreeCellsAreCountedOnTheSeventyNinthCallAndMovedInFortySteps) {
    Outline(8, 5);
    points->pointsTotal = 5000;
    points->pointsActual = 700;
    level->totalShown = 3;
    // A tick sound is set so the per-step ticks can be counted as newly playing channels.
    level->tickSound = Beep();
    level->startSummary();
    EXPECT_EQ(level->totalShown, 3) << "startSummary leaves the total";

    // 1000 ms is not enough, because the pause needs more than 1000; the Frame(1) below brings the
    // clock to 1001 and starts counting.
    Frame(1000);
    EXPECT_EQ(level->summaryStage, 0) << "the pause waits strictly over 1000 ms";
    int calls = 0;
    Frame(1);
    while (level->summaryStage == 1) {
        ++calls;
        ASSERT_LT(calls, 200);
        Frame(17);
    }
    ++calls;  // the call that ended counting
    // 79 counting calls with four sparks each is the 4 x 79 = 316 sparks checked below.
    EXPECT_EQ(calls, 79);
    EXPECT_EQ(level->summaryStage, 2);
    EXPECT_EQ(level->bonusPoints, 1000);
    // 5000 banked plus 700 from the level; the 1000 bonus is not yet in the shown total.
    EXPECT_EQ(level->totalShown, 5700) << "banked plus level score, before the bonus";
    EXPECT_EQ(points->pointsActual, 1700) << "the bonus belongs to the level score";
    EXPECT_EQ(SparkList->Count(), 4 * 79) << "four sparks a counting call, every one over a free cell";
    // The scan ends with x back at 0 and y one past the last of the 15 rows.
    EXPECT_EQ(std::tie(level->scanX, level->scanY), std::tuple(0, 15));

    // Each frame that changes the shown total counts as one step, and every step must move exactly
    // 25.
    ASSERT_TRUE(RunTo(7));
    const int channels = plat::testing::PlayingChannels();
    int steps = 0;
    while (level->summaryStage == 7) {
        const int before = level->totalShown;
        Frame(26);
        if (level->totalShown != before) {
            ++steps;
            EXPECT_EQ(level->totalShown - before, 25);
        }
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(steps, 40);
    // 40 steps with no tick on steps 0, 5, ..., 35 leaves 40 - 8 = 32 ticks.
    EXPECT_EQ(plat::testing::PlayingChannels() - channels, 32) << "no tick on steps 0, 5, 10, ...";
    EXPECT_EQ(level->summaryStage, 8);
    EXPECT_EQ(level->bonusPoints, 0);
    // 5000 + 1700 = 6700, the same total checked again after the fade.
    EXPECT_EQ(level->totalShown, points->pointsTotal + points->pointsActual);

    // Even 5 seconds without a click leave stage 8 in place.
    Frame(5000);
    EXPECT_EQ(level->summaryStage, 8) << "waits for the click";
    Frame(17, true);
    EXPECT_EQ(level->summaryStage, 9);
    // From stage 9 the panel slides away and the fade runs until summaryDone is set at stage 12.
    ASSERT_TRUE(RunTo(12));
    EXPECT_EQ(level->summaryDone, 1);
    EXPECT_FLOAT_EQ(level->panelSlide, 0.0f);
    EXPECT_FLOAT_EQ(level->panelAlpha, 0.0f);
    EXPECT_NEAR(level->fadeAlpha, 0.8f, 0.1f) << "the fade stops short of black";
    EXPECT_EQ(level->totalShown, 6700);
}

// All nine outlined cells hold a rune, so none is free and counting ends on the same call that
// leaves the pause.
TEST_F(TallyTest, WithoutFreeCellsCountingEndsOnTheFirstCallAndTheTotalPassesStageSeven) {
    Outline(3, 3);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) board->runeLayer[x][y] = 1;
    points->pointsActual = 400;
    level->startSummary();
    // 1001 ms passes the strict 1000 ms pause in a single frame.
    Frame(1001);
    EXPECT_EQ(level->summaryStage, 2);
    EXPECT_EQ(level->bonusPoints, 0) << "no credit where no cell is free";
    EXPECT_EQ(points->pointsActual, 400);
    EXPECT_EQ(SparkList->Count(), 0);
    // Entering stage 7 without bonus goes on to stage 8 in the same call.
    while (level->summaryStage < 7) Frame(17);
    // With no bonus, stage 7 moves nothing and goes on to 8 in the same call, so the loop above
    // never sees stage 7 and no tick is made.
    EXPECT_EQ(level->summaryStage, 8);
    EXPECT_EQ(level->tickCount, 0);
    EXPECT_EQ(level->totalShown, 400);
}

TEST_F(TallyTest, TheCornerCellIsCreditedOnlyWhenItIsFree) {
    // Three free cells, none in column 0 of row 0.
    Outline(0, 0);
    // Cells (3,2), (5,2) and (9,2) are free; the corner is outlined but holds rune 2, so the bonus
    // is 3 x 25 = 75, not 100.
    for (int x : {3, 5, 9}) board->shapeLayer[x][2] = 1;
    board->shapeLayer[0][0] = 1;
    board->runeLayer[0][0] = 2;
    level->startSummary();
    ASSERT_TRUE(RunTo(2));
    EXPECT_EQ(level->bonusPoints, 75);
}

TEST_F(TallyTest, AClickInStageSevenShowsTheWholeBonusAndSkipsStageEight) {
    // Outline(4, 4) gives 16 free cells, a 400 bonus; two frames of stage 7 move part of it, and
    // the click then adds whatever remains in one go.
    Outline(4, 4);
    level->startSummary();
    ASSERT_TRUE(RunTo(7));
    Frame(26);
    Frame(26);
    const int shown = level->totalShown;
    const int bonus = level->bonusPoints;
    ASSERT_GT(bonus, 0);
    // A 1 ms frame with the click both finishes the transfer and jumps to stage 9, past the
    // stage-8 wait for a click.
    Frame(1, true);
    EXPECT_EQ(level->summaryStage, 9);
    EXPECT_EQ(level->totalShown, shown + bonus);
    EXPECT_EQ(level->bonusPoints, 0);
}

TEST_F(TallyTest, ClicksOutsideStagesSevenAndEightChangeNothing) {
    Outline(2, 2);
    // For each listed stage the same frame is run once with a click and once without, from the
    // same copied manager, and the stage, total and bonus must agree.
    for (int stage : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12}) {
        SCOPED_TRACE(stage);
        level->startSummary();
        // Stage 9 is reached by a click in stage 8.
        for (int i = 0; i < 5000 && level->summaryStage < stage; ++i) Frame(17, level->summaryStage == 8);
        ASSERT_EQ(level->summaryStage, stage);
        // The whole TLevelManager is copied by value, so assigning it back undoes every field the
        // click frame changed.
        const TLevelManager before = *level;
        // The same frame twice from the same state, at the same clock reading.
        Frame(3, true);
        const TLevelManager withClick = *level;
        *level = before;
        Frame(0);
        EXPECT_EQ(withClick.summaryStage, level->summaryStage);
        EXPECT_EQ(withClick.totalShown, level->totalShown);
        EXPECT_EQ(withClick.bonusPoints, level->bonusPoints);
    }
}

TEST_F(TallyTest, TheVoiceCheerFollowsTheLevelNumber) {
    struct Case {
        int level, sound;
    } cases[] = {{0, 10}, {1, 11}, {2, 12}, {3, 8}, {4, 9}, {5, 10}, {9, 9}, {-1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        sequencer->currentLevel = c.level;
        // The first pass fills only the expected slot and the second every slot but it, so one new
        // channel on the first pass and none on the second show that this slot alone plays between
        // stages 5 and 6.
        for (bool expectedOnly : {true, false}) {
            for (int i = 0; i < TGlobalSnd::kCount; ++i)
                globalSnd->sounds[static_cast<size_t>(i)] = (i == c.sound) == expectedOnly ? Beep() : nullptr;
            level->startSummary();
            ASSERT_TRUE(RunTo(5));
            const int before = plat::testing::PlayingChannels();
            ASSERT_TRUE(RunTo(6));
            EXPECT_EQ(plat::testing::PlayingChannels() - before, expectedOnly ? 1 : 0);
        }
    }
}

TEST_F(TallyTest, BigBoomSendsEveryRuneToItsSphereAndEmptiesTheRuneLayer) {
    // Runes at (1,0) and (2,1) lie on the 3 x 2 outline; the one at (9,9) lies outside it and must
    // stay.
    Outline(3, 2);
    board->originX = 100;
    board->originY = 50;
    board->cellSize = 40;
    board->runeLayer[1][0] = 2;
    board->colorLayer[1][0] = 2;
    board->runeLayer[2][1] = 11;
    board->colorLayer[2][1] = 1;
    board->runeLayer[9][9] = 3;  // off the outline: stays
    struct Sent {
        float x, y;
        int cellX, cellY, colour, r, g, b;
    };
    // Each channel: the rune's shade first, then its variation of -20..20.
    plat::SeedRnd(4242);
    std::vector<std::array<int, 3>> shades;
    // Colours 2 then 1 follow the send order, (1,0) before (2,1); each channel takes the rune's
    // shade and then one Rand(-20, 20).
    for (int c : {2, 1}) {
        std::array<int, 3> rgb{};
        for (int ch = 1; ch <= 3; ++ch) {
            rgb[static_cast<size_t>(ch - 1)] = razod->getRuneRGB(c, ch);
            rgb[static_cast<size_t>(ch - 1)] += plat::Rand(-20, 20);
        }
        shades.push_back(rgb);
    }
    plat::SeedRnd(4242);
    std::vector<Sent> sent;
    // The hook records each call's position, cell, colour and shade so they can be checked after
    // BigBoom returns.
    levelLinks.toSphere = [&](float x, float y, int r, int g, int b, int cx, int cy, int c) {
        sent.push_back({x, y, cx, cy, c, r, g, b});
    };
    level->BigBoom();
    ASSERT_EQ(sent.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ((std::array<int, 3>{sent[i].r, sent[i].g, sent[i].b}), shades[i]) << "rune " << i;
    // Positions are cell centres, origin plus cell times size plus half a cell: x 100 + 40 + 20 =
    // 160, y 50 + 0 + 20 = 70; cell (2,1) gives x 200, y 110.
    EXPECT_EQ(std::tie(sent[0].x, sent[0].y, sent[0].cellX, sent[0].cellY, sent[0].colour),
              std::tuple(160.f, 70.f, 1, 0, 2));
    EXPECT_EQ(std::tie(sent[1].x, sent[1].y, sent[1].colour), std::tuple(200.f, 110.f, 1));
    EXPECT_EQ(board->runeLayer[1][0], 0);
    EXPECT_EQ(board->runeLayer[2][1], 0);
    EXPECT_EQ(board->colorLayer[2][1], 1) << "the colour stays";
    EXPECT_EQ(board->runeLayer[9][9], 3);
}

TEST_F(TallyTest, MissingTallyFilesLeaveNullResourcesAndTheTallyStillRuns) {
    // Loaded from the test directory, where the tally files are missing, the resources stay null,
    // yet the tally must still run through to stage 12.
    level->loadSfx();
    EXPECT_EQ(level->countLoopSound, nullptr);
    EXPECT_EQ(level->doorImages[1][5], nullptr);
    Outline(2, 1);
    level->startSummary();
    ASSERT_TRUE(RunTo(8));
    Frame(17, true);
    ASSERT_TRUE(RunTo(12));
    // What it has is the fade over the whole screen, drawn last: the level
    // still goes dark. All else (the scroll's rows) is drawn faded out.
    plat::testing::ClearDrawCalls();
    level->summaryDisplay();
    const auto& drawn = plat::testing::DrawCalls();
    ASSERT_FALSE(drawn.empty());
    // The fade must be the last call: a black 800 x 600 rectangle drawn at fadeAlpha.
    const auto& fade = drawn.back();
    EXPECT_EQ(fade.kind, plat::testing::DrawCall::RECT);
    EXPECT_EQ(std::tie(fade.x, fade.y, fade.w, fade.h), std::tuple(0.f, 0.f, 800.f, 600.f));
    EXPECT_EQ(std::tie(fade.r, fade.g, fade.b), std::tuple(0, 0, 0));
    EXPECT_NEAR(fade.alpha, level->fadeAlpha, 0.005f);
    EXPECT_GT(fade.alpha, 0.5f);
    // Every earlier call must be something other than a rectangle and be drawn at alpha 0.
    for (size_t i = 0; i + 1 < drawn.size(); ++i) {
        EXPECT_NE(drawn[i].kind, plat::testing::DrawCall::RECT) << i;
        EXPECT_EQ(drawn[i].alpha, 0.0f) << i;
    }
}

// The tally's sound track: the counting loop runs while free cells are
// counted, the level's song sinks to a whisper, the jingle starts, and the
// tally's song plays from the doors' closing until the fade ends.
TEST_F(TallyTest, TheCountingLoopJingleAndSongsStartAndStopInTurn) {
    // Silent sounds except the level's song, so the mix is the song's alone.
    auto silent = [](bool loop) {
        // Zero samples add nothing to the mix, so the pulled value comes from the level's song
        // alone.
        auto s = std::make_shared<plat::Sound>();
        s->samples.assign(2 * 44100, 0);
        s->loop = loop;
        return s;
    };
    level->countLoopSound = silent(true);
    level->endMusicSound = silent(false);
    auto levelSong = std::make_shared<plat::Sound>();
    // A constant 32000 makes the mixed value a direct reading of the song's volume: about 32000 at
    // full music volume, about 32 at a thousandth.
    levelSong->samples.assign(2 * 4410, 32000);
    levelSong->loop = true;
    auto songFile = std::make_shared<TMusicFile>();
    songFile->sound = levelSong;
    songFile->channel = playMusic(levelSong, nullptr, 1.0f);
    level->music = std::make_shared<TAudioStream>();
    level->music->musicFile = songFile;
    auto mixed = [] {
        // Pulls 64 samples of the current mix and reads one a little after the start.
        const std::vector<int16_t> out = plat::testing::PullAudio(64);
        return static_cast<int>(out[10]);
    };
    ASSERT_GT(mixed(), 10000) << "the level's song plays at the music volume";
    plat::CreateDir("sfx", true);
    // The tally's song is written as a real Ogg file under sfx so that it can be loaded.
    ASSERT_TRUE(quill_test::WriteTestOgg("sfx/velmora-help.ogg", 0.2));
    songManager = std::make_shared<TSongManager>();  // earlier tallies cached the song as missing

    Outline(3, 3);
    level->startSummary();
    Frame(1001);
    ASSERT_EQ(level->summaryStage, 1);
    // The channel is kept so that the same loop can be checked as stopped once counting ends.
    const plat::ChannelPtr loop = level->countLoopChannel;
    EXPECT_TRUE(plat::ChannelPlaying(loop)) << "the counting loop runs";
    EXPECT_TRUE(plat::ChannelPlaying(level->endMusicChannel)) << "the jingle starts";
    // A thousandth of 32000 is 32, allowed here within 25..35.
    const int ducked = mixed();
    EXPECT_GE(ducked, 25) << "a thousandth of the song, not silence";
    EXPECT_LE(ducked, 35);
    EXPECT_TRUE(plat::ChannelPlaying(songFile->channel)) << "ducked, not stopped";

    ASSERT_TRUE(RunTo(2));
    EXPECT_FALSE(plat::ChannelPlaying(loop)) << "counting over, the loop stops";
    ASSERT_TRUE(RunTo(3));
    ASSERT_NE(level->summaryMusic, nullptr);
    const plat::ChannelPtr tallySong = level->summaryMusic->musicFile->channel;
    EXPECT_TRUE(plat::ChannelPlaying(tallySong)) << "the tally's song starts as the doors close";
    ASSERT_TRUE(RunTo(8));
    Frame(17, true);
    ASSERT_TRUE(RunTo(12));
    EXPECT_FALSE(plat::ChannelPlaying(tallySong)) << "and stops once the fade is over";
}

TEST_F(TallyTest, TheBuiltGameHasEveryTallyFile) {
    // loadSfx reads from the current directory, so the code moves to the built game's directory
    // and then back to the test's own.
    ASSERT_TRUE(plat::ChangeDir(QUILL_GAME_DIR));
    level->loadSfx();
    ASSERT_TRUE(plat::ChangeDir(dir_));
    for (const plat::SoundPtr& s : {level->countLoopSound, level->countEndSound, level->endMusicSound,
                                    level->panelOutSound, level->panelShowSound, level->tickSound})
        ASSERT_NE(s, nullptr);
    EXPECT_TRUE(level->countLoopSound->loop);
    for (const auto& side : level->doorImages)
        for (const plat::ImagePtr& img : side) ASSERT_NE(img, nullptr);
    for (const plat::ImagePtr& img : {level->centreGlowImage, level->glowImages[0], level->glowImages[1],
                                      level->newBestImage})
        ASSERT_NE(img, nullptr);
    // The new-best image is anchored at its horizontal middle, while the door pieces are anchored
    // at their left edge.
    EXPECT_FLOAT_EQ(level->newBestImage->handleX, plat::ImageWidth(level->newBestImage) / 2.0f);
    EXPECT_FLOAT_EQ(level->doorImages[0][0]->handleX, 0.0f);
}

// ---- drawing -----------------------------------------------------------------------------------

std::vector<plat::testing::DrawCall> Calls(plat::testing::DrawCall::Kind kind) {
    // Keeps the recorded draw calls of one kind, in the order they were drawn.
    std::vector<plat::testing::DrawCall> out;
    for (const auto& d : plat::testing::DrawCalls())
        if (d.kind == kind) out.push_back(d);
    return out;
}

// Each text shows from the panelSlide the scroll's margin gives it (its y
// above 250 - panelSlide and below 310 + panelSlide): the rows at 258 and
// 291 from the shut scroll on, under the rollers, the others as the band
// nears them, in the quest's tally and in the endless and time-attack one.
TEST_F(TallyTest, TheScrollShowsItsTextsAsItOpens) {
    // The stage stays fixed at 5, so only panelSlide varies between draws.
    level->summaryStage = 5;
    // The y of each text and the panelSlide it needs to be exceeded.
    const std::map<int, int> needs = {{175, 75}, {225, 25}, {258, -1}, {291, -1},
                                      {324, 14}, {357, 47}, {390, 80}, {430, 120}};
    std::map<int, int> expected;
    // A text needs panelSlide above its value, so it first shows one higher: y 175 needs 175 > 250
    // - slide, first at 76; y 430 needs 430 < 310 + slide, first at 121; 258 and 291 already show
    // at 0.
    for (const auto& [y, need] : needs) expected[y] = need + 1;
    for (const bool quest : {true, false}) {
        SCOPED_TRACE(quest ? "quest" : "endless and time attack");
        std::vector<std::string> gone;
        const auto first = quill_test::scroll::FirstShown(
            [quest](int slide) {
                level->panelSlide = static_cast<float>(slide);
                if (quest) level->summaryDisplay();
                else level->summaryDisplayET(65, 12, 100);
            },
            &gone);
        EXPECT_EQ(first, expected);
        EXPECT_TRUE(gone.empty()) << gone.front();
    }
}

// A whole tally with fonts of real heights: every word is written within
// the scroll's margin, in the quest's tally and in the one the endless and
// time-attack modes share, and the rows at 258 and 291 are written from
// the first frame of the scroll, while it is still shut.
TEST_F(TallyTest, EveryWordIsWrittenWithinTheScrollsMargin) {
    // Fonts with given heights let the helper measure each written line against the scroll's
    // margin.
    const plat::Image* sheet = quill_test::scroll::GiveSheetAndFonts({{4001, 40}, {4002, 24}, {4005, 16}});
    Outline(4, 3);
    for (const bool quest : {true, false}) {
        SCOPED_TRACE(quest ? "quest" : "endless and time attack");
        points->pointsActual = 700;
        level->startSummary();
        int lines = 0;
        std::vector<std::string> stray;
        std::set<std::string> words;
        std::set<int> shutRows;
        // The 3000-frame cap bounds the run; the click is given only in stage 8, the stage that
        // waits for it.
        for (int frame = 0; frame < 3000 && level->summaryDone == 0; ++frame) {
            Frame(17, level->summaryStage == 8);
            // Draw calls are cleared before each display so that each check sees a single frame.
            plat::testing::ClearDrawCalls();
            if (quest) level->summaryDisplay();
            else level->summaryDisplayET(65, 12, 100);
            const auto check = quill_test::scroll::LinesByTheMargin(plat::testing::DrawCalls(), sheet);
            lines += check.lines;
            stray.insert(stray.end(), check.stray.begin(), check.stray.end());
            for (const auto& d : Calls(plat::testing::DrawCall::TEXT)) {
                words.insert(d.text);
                // Stage 4 with panelSlide 0 is the shut scroll; only the rows written then are
                // collected.
                if (level->summaryStage == 4 && level->panelSlide == 0.0f) shutRows.insert(static_cast<int>(d.y));
            }
        }
        ASSERT_EQ(level->summaryDone, 1);
        for (const char* w : {"Well done!", "Time:", "Bonus points:", "Total points:", "Click to continue"})
            EXPECT_TRUE(words.count(w)) << "never written: " << w;
        EXPECT_EQ(words.count("Matches:"), quest ? 1u : 0u);
        EXPECT_EQ(words.count("Best result:"), quest ? 0u : 1u);
        EXPECT_EQ(shutRows, (std::set<int>{258, 291})) << "the rows written on the shut scroll";
        EXPECT_GT(lines, 0);
        EXPECT_TRUE(stray.empty()) << stray.size() << " stray lines, the first " << stray.front();
    }
}

TEST_F(TallyTest, TheQuestAndTheOtherModesShowTheirOwnRows) {
    // A stage-7 state with the scroll open at 155 shows every row, so the texts can be checked in
    // order along with their x.
    level->summaryStage = 7;
    level->panelSlide = 155;
    level->matches = 12;
    level->combos = 3;
    level->spellsCast = 2;
    level->spellsReceived = 5;
    level->bonusPoints = 250;
    level->totalShown = 9876;
    // 65999 ms is shown as 1:05, with the part-second dropped.
    timeManager->elapsed = 65999;
    auto texts = [] {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& d : Calls(plat::testing::DrawCall::TEXT)) out.push_back({static_cast<int>(d.x), d.text});
        return out;
    };
    plat::testing::ClearDrawCalls();
    level->summaryDisplay();
    const auto quest = texts();
    const std::vector<std::pair<int, std::string>> questRows = {
        {290, "Matches:"}, {445, "12"}, {290, "Combos:"}, {445, "3"}, {290, "Spells cast:"}, {445, "2"},
        {290, "Time:"}, {445, "1:05"}, {290, "Bonus points:"}, {445, "250"}, {290, "Total points:"}, {445, "9876"}};
    // The title, six label and value pairs, and the footer make 14 texts.
    ASSERT_EQ(quest.size(), 14u);
    EXPECT_EQ(quest[0].second, "Well done!");
    EXPECT_EQ(std::vector(quest.begin() + 1, quest.end() - 1), questRows);
    EXPECT_EQ(quest.back().second, "Click to continue");

    plat::testing::ClearDrawCalls();
    // Here the time is passed in directly: 3725 = 3600 + 120 + 5 is shown as 1:02:05, and 100000
    // appears as the best result.
    level->summaryDisplayET(3725, 41, 100000);
    const auto other = texts();
    const std::vector<std::pair<int, std::string>> otherRows = {
        {290, "Received spells:"}, {445, "5"}, {290, "Used blocks"}, {445, "41"}, {290, "Time:"}, {445, "1:02:05"},
        {290, "Bonus points:"}, {445, "250"}, {290, "Total points:"}, {445, "9876"}, {290, "Best result:"},
        {445, "100000"}};
    ASSERT_EQ(other.size(), 14u);
    EXPECT_EQ(std::vector(other.begin() + 1, other.end() - 1), otherRows);
}

TEST_F(TallyTest, TheQuestPanelMakesASparkEveryFortiethDraw) {
    level->summaryStage = 6;
    level->panelSlide = 155;
    sparkImages[1] = plat::CreateImage(4, 4);
    int made = 0;
    // 81 draws are draws 0 to 80; a spark on every fortieth, starting at draw 0, gives draws 0, 40
    // and 80.
    for (int i = 0; i < 81; ++i) {
        const int before = SparkList->Count();
        level->summaryDisplay();
        made += SparkList->Count() - before;
    }
    EXPECT_EQ(made, 3);  // draws 0, 40 and 80
    EXPECT_EQ(level->sparkFrame, 81);
    // The shared endless and time-attack draw leaves sparkFrame where it is.
    level->summaryDisplayET(0, 0, 0);
    EXPECT_EQ(level->sparkFrame, 81);
}

TEST_F(TallyTest, TheDoorsMeetInTheMiddleWhenClosed) {
    for (auto& side : level->doorImages)
        for (auto& img : side) img = plat::CreateImage(8, 8);
    // Each door is six pieces at 0, 256 and 384 across, on rows y 0 and 512; the left door is
    // shifted by offset - 400 and the right by 800 - offset, so at offset 400 they meet at x 400.
    struct Case {
        int offset;
        std::vector<std::pair<float, float>> at;
    } cases[] = {
        {0, {{-400, 0}, {-144, 0}, {-16, 0}, {-400, 512}, {-144, 512}, {-16, 512},
             {800, 0}, {1056, 0}, {1184, 0}, {800, 512}, {1056, 512}, {1184, 512}}},
        {400, {{0, 0}, {256, 0}, {384, 0}, {0, 512}, {256, 512}, {384, 512},
               {400, 0}, {656, 0}, {784, 0}, {400, 512}, {656, 512}, {784, 512}}},
    };
    for (const Case& c : cases) {
        plat::testing::ClearDrawCalls();
        level->drawDoors(c.offset);
        std::vector<std::pair<float, float>> at;
        for (const auto& d : Calls(plat::testing::DrawCall::IMAGE)) at.push_back({d.x, d.y});
        EXPECT_EQ(at, c.at) << c.offset;
        EXPECT_FLOAT_EQ(level->doorsOffset, static_cast<float>(c.offset));
    }
    level->drawDoors(-1);
    EXPECT_FLOAT_EQ(level->doorsOffset, 400.0f) << "-1 keeps the offset";
    // Before the doors move (stage 1, offset 0) the panel draws none.
    level->summaryStage = 1;
    level->doorsOffset = 0;
    plat::testing::ClearDrawCalls();
    level->summaryDisplay();
    for (const auto& d : Calls(plat::testing::DrawCall::IMAGE))
        EXPECT_NE(d.image, level->doorImages[0][0].get());
}

// The emblem and the pulsing glow ride in with the left door: at x 40 and
// 157 once the doors are closed, 400 pixels further left while they are
// open, in both tallies.
TEST_F(TallyTest, TheGlowsRideInWithTheLeftDoor) {
    // The emblem's x is offset - 360 and the glow's is offset - 243: 40 and 157 at offset 400,
    // -160 and -43 at 200.
    level->glowImages[0] = plat::CreateImage(8, 8);
    level->glowImages[1] = plat::CreateImage(8, 8);
    level->summaryStage = 7;
    // The glow is drawn at the pulse as its alpha, while the emblem stays at 1.
    level->pulse = 0.5f;
    struct Case {
        float offset;
        std::pair<float, float> emblem, glow;
    } cases[] = {{400, {40, 138}, {157, 383}}, {0, {-360, 138}, {-243, 383}}, {200, {-160, 138}, {-43, 383}}};
    for (const bool quest : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (quest ? "quest " : "endless ") << c.offset);
            level->doorsOffset = c.offset;
            plat::testing::ClearDrawCalls();
            if (quest) level->summaryDisplay();
            else level->summaryDisplayET(0, 0, 0);
            std::vector<std::pair<float, float>> emblem, glow;
            for (const auto& d : Calls(plat::testing::DrawCall::IMAGE)) {
                if (d.image == level->glowImages[0].get()) {
                    emblem.push_back({d.x, d.y});
                    EXPECT_FLOAT_EQ(d.alpha, 1.0f);
                }
                if (d.image == level->glowImages[1].get()) {
                    glow.push_back({d.x, d.y});
                    EXPECT_FLOAT_EQ(d.alpha, 0.5f);
                }
            }
            EXPECT_EQ(emblem, std::vector{c.emblem});
            EXPECT_EQ(glow, std::vector{c.glow});
        }
}

TEST_F(TallyTest, ANewBestNeedsAStrictlyGreaterScoreAndShowsFromTheTwentySecondCall) {
    level->newBestImage = plat::CreateImage(8, 8);
    level->summaryStage = 7;
    points->pointsActual = 500;
    auto newBestDrawn = [] {
        for (const auto& d : Calls(plat::testing::DrawCall::IMAGE))
            if (d.image == level->newBestImage.get()) return true;
        return false;
    };
    // With points 500 against a best of 500 the score is not greater, so nothing shows, the timer
    // stays at 82 and no sparks are made.
    level->newBestTimer = 82;
    plat::testing::ClearDrawCalls();
    level->summaryDisplayET(0, 0, 500);
    EXPECT_FALSE(newBestDrawn());
    EXPECT_EQ(level->newBestTimer, 82);
    EXPECT_EQ(SparkList->Count(), 0);

    int firstShown = 0;
    // Against a best of 499, each call through call 41 adds two sparks; the timer set to 82 is 0
    // by call 41 and stays there, and the image first shows on call 22.
    for (int call = 1; call <= 45; ++call) {
        plat::testing::ClearDrawCalls();
        const int sparks = SparkList->Count();
        level->summaryDisplayET(0, 0, 499);
        if (call <= 41) {
            EXPECT_EQ(SparkList->Count() - sparks, 2) << call;
        }
        if (newBestDrawn() && firstShown == 0) firstShown = call;
        if (call == 41) {
            EXPECT_EQ(level->newBestTimer, 0);
            EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.0f);  // the fade rectangle after it, at fadeAlpha 0
        }
    }
    EXPECT_EQ(firstShown, 22);
    EXPECT_EQ(level->newBestTimer, 0) << "the countdown stops at 0";
    // In stage 9 the countdown stands where it is.
    level->newBestTimer = 50;
    level->summaryStage = 9;
    level->summaryDisplayET(0, 0, 499);
    EXPECT_EQ(level->newBestTimer, 50);
}

}  // namespace
