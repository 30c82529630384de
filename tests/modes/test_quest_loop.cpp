// The quest's board level played frame by frame under scripted input and
// the fake clock: won to its tally, lost to the game-over panel and its
// answers, paused and answered, popups raised by play, and the ways the
// program ends from the loop.
#include "tests/modes/modes_test_util.h"

#include <gtest/gtest.h>

namespace {

using plat::testing::OnFlip;

class QuestLoopTest : public ModesTest {
protected:
    // Starts level n afresh, and plays until its board has faded in.
    void Begin(int n, int resume = 0) {
        SetUpLevel(n);
        play.Start(resume);
        UntilShown(play);
    }
    // Drops a bar of three runes of colour 1 on row y from column 0.
    void DropBar(int y, int rune = 1) {
        Deal({rune, rune, rune});
        ClickCell(0, y);
        EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    }
    bool Posted(const std::string& name) { return popupManager->events->Contains(name); }

    TQuestPlay play;
};

TEST_F(QuestLoopTest, ALevelIsWonThroughItsTallyAndTheLevelPointsAreBanked) {
    points->pointsTotal = 1000;
    Begin(0);
    EXPECT_EQ(selectorLevels, std::vector<std::string>{"win.tsc"});
    EXPECT_TRUE(Posted("BEGIN_LEVEL"));
    EXPECT_NE(blocks->heldBlock, nullptr);

    DropBar(1);
    EXPECT_FLOAT_EQ(magicSphere->sphereFill[0], 3.0f);
    EXPECT_TRUE(Posted("MAKE_MATCH"));
    EXPECT_TRUE(Posted("RIGHT_UNUSED")) << "no block was turned yet";
    EXPECT_NE(blocks->heldBlock, nullptr) << "the next block comes with the next frame";
    EXPECT_EQ(play.Running(), 1);

    DropBar(1);
    const int score = 2 * ClearPoints(3, 1);
    EXPECT_EQ(points->pointsActual, score);
    ASSERT_EQ(play.Running(), 0) << "the sphere is full: the goal is met";

    ClickThroughTallies();
    EXPECT_EQ(play.Finish(), 0);
    EXPECT_EQ(level->summaryDone, 1);
    EXPECT_EQ(points->pointsTotal, 1000 + score + 15 * 25) << "the free cells' bonus, banked";
    EXPECT_EQ(points->pointsActual, 0);
    EXPECT_TRUE(popupManager->events->IsEmpty());
    EXPECT_TRUE(hiscores.empty()) << "only the quest's last level records its total";
    EXPECT_EQ(quit, 0);
}

TEST_F(QuestLoopTest, WinningTheLastLevelRecordsTheQuestsTotal) {
    points->pointsTotal = 500;
    ClickThroughTallies();
    SetUpLevel(0);
    sequencer->lastLevel = 0;
    // The whole loop, with the goal met before the first frame: no frame is
    // played, the tally runs at once.
    magicSphere->sphereFill[0] = 6.0f;
    EXPECT_EQ(goVelmora(0), 0);
    ASSERT_EQ(hiscores.size(), 1u);
    EXPECT_EQ(hiscores[0].typeId, 1);
    EXPECT_EQ(hiscores[0].helpVar, "null");
    EXPECT_EQ(hiscores[0].name, "Ada");
    EXPECT_EQ(hiscores[0].score, points->pointsTotal);
    EXPECT_EQ(points->pointsTotal, 500 + 15 * 25);
}

TEST_F(QuestLoopTest, AResumedLevelLoadsTheSavedGameAndShowsNoPopups) {
    WritePopups(PopupGroup("Begin", 0, "BEGIN_LEVEL"));
    SetUpLevel(0);
    ASSERT_EQ(popupManager->popups->Count(), 1);
    int stats = 0;
    modeLinks.loadQuestStats = [&] { ++stats; };
    play.Start(1);
    EXPECT_EQ(gameLoads, std::vector<std::string>{"razod"});
    EXPECT_EQ(stats, 1);
    EXPECT_TRUE(popupManager->popups->IsEmpty());
    EXPECT_FALSE(Posted("BEGIN_LEVEL"));
    EXPECT_TRUE(selectorLevels.empty());
    EXPECT_NE(blocks->heldBlock, nullptr) << "a saved game without a held block gets one";
}

TEST_F(QuestLoopTest, GameOverRecordsTheScoreAndThePanelsAnswersRetryLeaveOrQuit) {
    enum Answer { kRetry, kMenu, kClose };
    for (Answer answer : {kRetry, kMenu, kClose}) {
        hiscores.clear();
        testOptions->saves = testOptions->gameSaves = 0;
        saveToProfile = 1;
        quit = 0;
        points->pointsTotal = 700;
        // The stuck level: a bar of three fits nowhere from the start.
        SetUpLevel(1);
        play = TQuestPlay{};
        play.Start(0);
        Deal({1, 2, 1});
        board->checkGameOver();
        ASSERT_EQ(board->gameOverFlag, 1);
        points->pointsActual = 40;
        // The panel's buttons: try again at (318, 302), main menu at (318, 357).
        OnFlip([answer](int) {
            if (answer == kClose) {
                if (popupManager->gameOverPanel && board->alpha == 1.0f) plat::testing::RequestTerminate();
                return;
            }
            plat::testing::SetMouse(330, answer == kRetry ? 310 : 365);
            plat::testing::ClickMouse(plat::MOUSE_LEFT);
        });
        int result = TQuestPlay::kGoOn, frames = 0;
        while (hiscores.empty() && frames++ < 100) result = play.Frame();
        OnFlip(nullptr);
        ASSERT_EQ(hiscores.size(), 1u) << answer;
        EXPECT_EQ(hiscores[0].score, 740) << "banked and level points";
        EXPECT_EQ(hiscores[0].typeId, 1);
        EXPECT_EQ(points->pointsTotal, 0) << "the quest's banked score is lost with the game";
        EXPECT_EQ(points->pointsActual, 0);
        if (answer == kRetry) {
            EXPECT_EQ(result, TQuestPlay::kGoOn);
            EXPECT_LT(board->alpha, 1.0f) << "the board fades in again";
            EXPECT_EQ(board->runeLayer[0][0], 1) << "the level's runes are back";
            EXPECT_EQ(testOptions->saves, 0);
            EXPECT_EQ(play.Running(), 1);
        } else if (answer == kMenu) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(testOptions->gameSaves, 1) << "the game is saved on the way to the menu";
        } else {
            EXPECT_EQ(result, TQuestPlay::kGoOn);
            EXPECT_EQ(quit, 1);
            EXPECT_EQ(play.Running(), 0);
            EXPECT_THROW(play.Finish(), plat::EndRequested);
            EXPECT_EQ(level->music, nullptr) << "the song is stopped and dropped before the end";
            EXPECT_EQ(gameState, 1) << "a lost level is not won";
        }
    }
}

TEST_F(QuestLoopTest, ThePauseMenuOpensOnTheNextFrameAndItsAnswersAreActedOn) {
    enum Opener { kEscape, kP, kSuspend, kMenuButton };
    struct Case {
        Opener opener;
        int action;
    };
    const std::vector<Case> cases = {{kEscape, TInGameMenu::kResume}, {kP, TInGameMenu::kRestart},
                                     {kSuspend, TInGameMenu::kMainMenu}, {kMenuButton, TInGameMenu::kQuitGame}};
    for (const Case& c : cases) {
        testOptions->saves = testOptions->gameSaves = 0;
        saveToProfile = 1;
        menu = FakeMenuWindow{};
        MenuAnswers(c.action, 1);
        play = TQuestPlay{};
        Begin(0);
        DropBar(1);
        ASSERT_GT(points->pointsActual, 0);
        switch (c.opener) {
            case kEscape: plat::testing::TapKey(plat::KEY_ESCAPE); break;
            case kP: plat::testing::TapKey(plat::KEY_P); break;
            case kSuspend: plat::testing::SetSuspended(true); break;
            case kMenuButton:
                // The panel's menu button: the panel sits at (31, 352).
                plat::testing::SetMouse(31 + 60, 352 + 200);
                ASSERT_EQ(play.Frame(), TQuestPlay::kGoOn);
                ASSERT_EQ(points->menuHover, 1);
                plat::testing::ClickMouse(plat::MOUSE_LEFT);
                break;
        }
        if (c.opener != kMenuButton) {
            ASSERT_EQ(play.Frame(), TQuestPlay::kGoOn);
            plat::testing::SetSuspended(false);
            ASSERT_EQ(play.menuRequested, 1) << "the key or suspension asks for the menu";
            EXPECT_TRUE(menu.pages.empty()) << "the menu opens on the next frame";
        }
        if (c.action == TInGameMenu::kQuitGame) {
            EXPECT_THROW(play.Frame(), plat::EndRequested);
            EXPECT_EQ(level->music, nullptr);
            EXPECT_EQ(testOptions->saves, 0) << "the end-of-program handler saves, not the loop";
            continue;
        }
        const int result = play.Frame();
        ASSERT_FALSE(menu.pages.empty()) << c.opener;
        EXPECT_EQ(menu.frees, 1);
        if (c.action == TInGameMenu::kResume) {
            EXPECT_EQ(result, TQuestPlay::kGoOn);
            EXPECT_EQ(play.menuRequested, 0);
            EXPECT_GT(points->pointsActual, 0);
        } else if (c.action == TInGameMenu::kRestart) {
            EXPECT_EQ(result, TQuestPlay::kGoOn);
            EXPECT_EQ(play.menuRequested, 0);
            EXPECT_EQ(points->pointsActual, 0) << "a restart clears the level points";
            EXPECT_FLOAT_EQ(magicSphere->sphereFill[0], 0.0f) << "the level is loaded afresh";
            EXPECT_EQ(gameState, 1) << "put back after the reload";
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(testOptions->gameSaves, 1);
            EXPECT_TRUE(SparkList->IsEmpty());
        }
    }
}

TEST_F(QuestLoopTest, TheBlockTurnsEveryFrameTheRightButtonIsHeldAndOnceForATap) {
    Begin(0);
    ExpectTurnsWhileTheRightButtonIsHeld(play);
    EXPECT_EQ(play.rotatedThisLevel, 1);
}

TEST_F(QuestLoopTest, QuickRightPressesWithinOneTurnTurnTheBlockOneQuarter) {
    Begin(0);
    ExpectAQuarterForEveryTurnQuickPressesFallIn(play);
}

TEST_F(QuestLoopTest, ADropDuringATurnLandsInItsTargetHoweverOftenItWasAskedFor) {
    // The bar 1 2 1 dropped on cell (2, 0) of the 5 x 3 board: turned once
    // it stands downwards; unturned it would lie rightwards, turned twice
    // leftwards.
    for (const int presses : {1, 2, 3}) {
        SCOPED_TRACE(presses);
        Begin(0);
        Deal({1, 2, 1});
        const auto dealt = blocks->heldBlock;
        plat::testing::SetMouse(board->originX + 2 * board->cellSize + 5, board->originY + 5);
        for (int n = 0; n < presses; ++n) {
            plat::testing::ClickMouse(plat::MOUSE_RIGHT);
            for (int i = 0; i < 3; ++i) play.Frame();  // 50 ms apart
        }
        ASSERT_EQ(blocks->curRotation, 0) << "the quarter still runs";
        plat::testing::ClickMouse(plat::MOUSE_LEFT);
        EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
        EXPECT_NE(blocks->heldBlock, dealt) << "the block was dropped";
        EXPECT_EQ(board->runeLayer[2][0], 1);
        EXPECT_EQ(board->runeLayer[2][1], 2);
        EXPECT_EQ(board->runeLayer[2][2], 1);
        EXPECT_EQ(board->runeLayer[3][0], 0);
        EXPECT_EQ(board->runeLayer[1][0], 0);
        for (int i = 0; i < 60; ++i) play.Frame();
        EXPECT_EQ(blocks->curRotation, 0) << "nothing left over turns the next block";
    }
}

TEST_F(QuestLoopTest, AMenuTapMadeAsThePointerArrivesPauses) {
    Begin(0);
    MenuAnswers(TInGameMenu::kResume, 0);
    TapMenuAsThePointerArrives(play);
    EXPECT_FALSE(menu.pages.empty()) << "the pause menu opened";
    EXPECT_EQ(play.menuRequested, 0) << "and was answered";
}

// A pause key pressed while a hint stands over the board is the hint's to
// take or drop: it must not open the menu by itself once the hint is gone.
TEST_F(QuestLoopTest, EscapeDuringAPopupNeverPausesLater) {
    WritePopups(PopupGroup("Match", 0, "MAKE_MATCH", 1));
    Begin(0);
    // Were the menu to open, it answers at once, so the fault shows as a
    // failure rather than a loop that never ends.
    MenuAnswers(TInGameMenu::kResume, 0);
    int popupFlips = 0;
    OnFlip([&](int) {
        // The posted events stand while the popups are shown, and only then
        // at a flip.
        if (popupManager->events->IsEmpty()) return;
        ++popupFlips;
        if (popupFlips == 2) {
            plat::testing::TapKey(plat::KEY_ESCAPE);
            plat::testing::TapKey(plat::KEY_P);
        }
        plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
        if (popupFlips > 60) {
            plat::testing::SetMouse(popupManager->okButton->area->x + 5, popupManager->okButton->area->y + 5);
            plat::testing::PressMouse(plat::MOUSE_LEFT);
        }
    });
    DropBar(1);
    ASSERT_GT(popupFlips, 60) << "the popup was shown";
    ASSERT_TRUE(popupManager->popups->IsEmpty()) << "and closed";
    OnFlip(nullptr);
    plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    EXPECT_TRUE(menu.pages.empty()) << "the pause menu never opened";
    // A pause key after the popup still pauses.
    plat::testing::TapKey(plat::KEY_ESCAPE);
    play.Frame();
    EXPECT_EQ(play.menuRequested, 1);
}

// The right button turns the block and a hint takes no right press: held
// through a hint, past the left click on its OK, it turns the block on once
// the hint has gone, a quarter every 15 frames as with no hint at all. The
// hint stops the board, so a quarter begun in the frame that raised it has
// 14 frames left afterwards. The level's first right press, made while the
// hint fades out (a fade drops presses), holds the button all the same.
TEST_F(QuestLoopTest, ARightButtonHeldThroughAHintTurnsTheBlockOnAfterIt) {
    WritePopups(PopupGroup("Begin", 0, "BEGIN_LEVEL"));
    const struct {
        const char* name;
        int pressedAt;  // hint frame the right press comes with; -1 the play frame that raises the hint
        std::vector<int> starts;
        bool fromTitle = false;  // the level comes straight from the title, which forgets every button
    } cases[] = {
        {"pressed with the play frame that raises the hint", -1, {14, 29}},
        {"pressed as the hint comes up", 0, {0, 15, 30}},
        {"pressed while the hint stands", 14, {0, 15, 30}},
        {"the level's first right press, in the hint's fade out", 26, {0, 15, 30}, true},
    };
    // Delta 1 for the turn, as in the turning cases without a hint.
    deltaTime->SetFPS(62.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpLevel(0);
        play = TQuestPlay{};
        if (c.fromTitle) mouse->flush();
        play.Start(0);
        // Up to the frame whose board reaches full strength and shows the hint.
        while (board->alpha + 0.05f < 1.0f) play.Frame();
        Deal({1, 2, 1});
        const auto dealt = blocks->heldBlock;
        const int boardX = board->originX + 2 * board->cellSize + 5, boardY = board->originY + 2 * board->cellSize + 5;
        plat::testing::SetMouse(boardX, boardY);
        int hintFrames = 0;
        bool okClicked = false, pressedFading = false;
        OnFlip([&](int) {
            if (popupManager->events->IsEmpty()) return;  // the hint is up only while its event stands
            if (hintFrames == c.pressedAt) {
                plat::testing::PressMouse(plat::MOUSE_RIGHT);
                pressedFading = popupManager->popups->First()->fadingIn == 0;
            }
            if (++hintFrames == 24) {
                const TPopupPtr hint = popupManager->popups->First();
                plat::testing::SetMouse(hint->buttonX + 10, hint->buttonY + 10);
                plat::testing::ClickMouse(plat::MOUSE_LEFT);
                okClicked = true;
            } else if (okClicked) {
                plat::testing::SetMouse(boardX, boardY);
            }
        });
        if (c.pressedAt < 0) plat::testing::PressMouse(plat::MOUSE_RIGHT);
        ASSERT_EQ(play.Frame(), TQuestPlay::kGoOn);
        OnFlip(nullptr);
        ASSERT_TRUE(okClicked) << "the hint came up in that frame and was closed by its OK";
        ASSERT_TRUE(popupManager->popups->IsEmpty());
        if (c.pressedAt > 24) {
            ASSERT_TRUE(pressedFading) << "the press came while the hint faded out";
        }
        std::vector<int> starts;
        for (int n = 0; n < 40; ++n) {
            const bool resting = blocks->targetRotation == blocks->curRotation;
            play.Frame();
            if (resting && blocks->targetRotation != blocks->curRotation) starts.push_back(n);
        }
        plat::testing::ReleaseMouse(plat::MOUSE_RIGHT);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(blocks->heldBlock, dealt) << "nothing was dropped";
        plat::testing::AdvanceTime(kPageLeaveMs);
    }
    deltaTime->SetFPS(60.0f);
}

// A right button kept through a hint is the board's only until the board's
// page changes: held on through the game over panel that ends the level, it
// turns nothing in the level tried again until it is let go and pressed anew.
// So is a hold begun after the hint had gone: the hint leaves nothing behind.
TEST_F(QuestLoopTest, ARightButtonHeldFromAHintThroughTheLevelsEndTurnsNothingOnTheNextTry) {
    WritePopups(PopupGroup("Begin", 1, "BEGIN_LEVEL"));
    const struct {
        const char* name;
        bool letGoUnderTheHint;  // and pressed again on the game over panel
    } cases[] = {
        {"held from the hint on", false},
        {"let go under the hint, held again from the game over panel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stuck level: the bar fits nowhere, so the game over panel
        // comes in the frame the board reaches full strength, after its hint.
        SetUpLevel(1);
        play = TQuestPlay{};
        play.Start(0);
        Deal({1, 2, 1});
        board->checkGameOver();
        ASSERT_EQ(board->gameOverFlag, 1);
        // Up to the frame whose board reaches full strength.
        while (board->alpha + 0.05f < 1.0f) play.Frame();
        int hintFrames = 0, panelFrames = 0;
        bool retried = false;
        OnFlip([&](int) {
            if (!popupManager->events->IsEmpty()) {
                if (hintFrames == 0) plat::testing::PressMouse(plat::MOUSE_RIGHT);
                if (hintFrames == 10 && c.letGoUnderTheHint) plat::testing::ReleaseMouse(plat::MOUSE_RIGHT);
                if (++hintFrames == 24) {
                    const TPopupPtr hint = popupManager->popups->First();
                    plat::testing::SetMouse(hint->buttonX + 10, hint->buttonY + 10);
                    plat::testing::ClickMouse(plat::MOUSE_LEFT);
                }
                return;
            }
            // The panel drawn at its full size: its zoom is over.
            for (const auto& d : plat::testing::DrawCalls())
                if (d.image == popupManager->gameOverPanel.get() && d.sx == 1.0f) ++panelFrames;
            plat::testing::ClearDrawCalls();
            if (panelFrames == 2 && c.letGoUnderTheHint) plat::testing::PressMouse(plat::MOUSE_RIGHT);
            if (panelFrames == 4 && !retried) {
                // Try again, at (318, 302) on the panel.
                plat::testing::SetMouse(330, 310);
                plat::testing::ClickMouse(plat::MOUSE_LEFT);
                retried = true;
            }
        });
        ASSERT_EQ(play.Frame(), TQuestPlay::kGoOn);
        OnFlip(nullptr);
        ASSERT_GE(hintFrames, 24) << "the hint was shown and closed";
        ASSERT_TRUE(retried) << "the panel came and its Try again was clicked";
        ASSERT_LT(board->alpha, 1.0f) << "the level is tried again";
        ASSERT_NE(blocks->heldBlock, nullptr);
        ASSERT_EQ(blocks->targetRotation, blocks->curRotation);
        const int rotation = blocks->targetRotation;
        ASSERT_TRUE(plat::MouseDown(plat::MOUSE_RIGHT)) << "still held";
        for (int frame = 0; frame < 3; ++frame) {
            play.Frame();
            EXPECT_EQ(blocks->targetRotation, rotation) << "frame " << frame << " of the new try";
        }
        // Let go and pressed anew once the moment after the click has passed,
        // it turns the block.
        plat::testing::ReleaseMouse(plat::MOUSE_RIGHT);
        play.Frame();
        plat::testing::AdvanceTime(kPageLeaveMs);
        deltaTime->Update();
        plat::testing::PressMouse(plat::MOUSE_RIGHT);
        ASSERT_LT(board->alpha, 1.0f);
        play.Frame();
        EXPECT_EQ(blocks->targetRotation, (rotation + 1) % 4);
        plat::testing::ReleaseMouse(plat::MOUSE_RIGHT);
        plat::testing::AdvanceTime(kPageLeaveMs);
    }
}

TEST_F(QuestLoopTest, ATerminateRequestSetsQuitAndEndsTheProgram) {
    Begin(0);
    // The request is seen after the frame's flip.
    plat::testing::RequestTerminate();
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(play.Running(), 0);
    EXPECT_THROW(play.Finish(), plat::EndRequested);
    EXPECT_EQ(gameState, 1);
}

TEST_F(QuestLoopTest, QuittingInTheFrameTheGoalIsMetBanksTheLevelAsWon) {
    Begin(0);
    DropBar(1);
    Deal({1, 1, 1});
    ClickCell(0, 1);
    OnFlip([](int) { plat::testing::RequestTerminate(); });
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    ASSERT_EQ(quit, 1);
    ASSERT_EQ(level->isGoalAchieved(), 1);
    EXPECT_THROW(play.Finish(), plat::EndRequested);
    EXPECT_EQ(gameState, 2) << "won and banked: Continue goes to the map, the bonus is not paid twice";
    EXPECT_EQ(points->pointsTotal, 2 * ClearPoints(3, 1) + 15 * 25);
    EXPECT_EQ(points->pointsActual, 0);
}

TEST_F(QuestLoopTest, PlayRaisesThePopupEventsAndShowsTheirPopups) {
    WritePopups(PopupGroup("Begin", 0, "BEGIN_LEVEL") + PopupGroup("Match", 0, "MAKE_MATCH", 1) +
                PopupGroup("Turn", 0, "RIGHT_UNUSED", 1) + PopupGroup("Second", 0, "MAKE_MATCH", 2));
    SetUpLevel(0);
    std::map<const plat::Image*, std::string> panels;
    for (const TPopupPtr& p : *popupManager->popups) panels[p->image.get()] = p->event + std::to_string(p->condition);
    ASSERT_EQ(panels.size(), 4u);
    // Shows which popup the last frame drew and presses its OK button once it is fully shown.
    std::vector<std::string> seen;
    OnFlip([&](int n) {
        plat::testing::ReleaseMouse(plat::MOUSE_LEFT);
        for (const auto& d : plat::testing::DrawCalls()) {
            if (d.flip != n - 1 || d.kind != plat::testing::DrawCall::IMAGE) continue;
            auto it = panels.find(d.image);
            if (it == panels.end()) continue;
            if (seen.empty() || seen.back() != it->second) seen.push_back(it->second);
            if (d.alpha >= 1.0f) {
                plat::testing::SetMouse(popupManager->okButton->area->x + 5, popupManager->okButton->area->y + 5);
                plat::testing::PressMouse(plat::MOUSE_LEFT);
            }
        }
        plat::testing::ClearDrawCalls();
    });
    play.Start(0);
    UntilShown(play);
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    EXPECT_EQ(seen, std::vector<std::string>{"BEGIN_LEVEL0"}) << "shown once the board is fully in";

    // The player's next press on the board comes a while after the OK,
    // not as the second half of a double-click on it.
    plat::testing::AdvanceTime(kPageLeaveMs);
    DropBar(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"BEGIN_LEVEL0", "MAKE_MATCH1", "RIGHT_UNUSED1"}));
    // After a turn a clear raises only the match event.
    plat::testing::AdvanceTime(kPageLeaveMs);
    plat::testing::PressMouse(plat::MOUSE_RIGHT);
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    plat::testing::ReleaseMouse(plat::MOUSE_RIGHT);
    EXPECT_EQ(play.rotatedThisLevel, 1);
    for (int i = 0; i < 30; ++i) play.Frame();  // the turn ends
    DropBar(2);
    EXPECT_EQ(level->matches, 2);
    EXPECT_EQ(seen.back(), "MAKE_MATCH2");
    EXPECT_TRUE(popupManager->events->IsEmpty());
}

TEST_F(QuestLoopTest, ACloseRequestTakenByAPopupSkipsTheMenuOfThatFrame) {
    WritePopups(PopupGroup("Match", 0, "MAKE_MATCH", 1));
    Begin(0);
    plat::testing::TapKey(plat::KEY_ESCAPE);
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    ASSERT_EQ(play.menuRequested, 1);
    MenuAnswers(TInGameMenu::kMainMenu, 0);
    Deal({1, 1, 1});
    ClickCell(0, 1);
    int flips = 0;
    OnFlip([&](int) {
        if (++flips == 3) plat::testing::RequestTerminate();
    });
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn) << "no return to the menu";
    EXPECT_EQ(quit, 1);
    EXPECT_TRUE(menu.pages.empty()) << "the pause menu did not open";
    EXPECT_THROW(play.Finish(), plat::EndRequested);
}

TEST_F(QuestLoopTest, ADropDuringATurnLandsAsTheTurnEnds) {
    Begin(0);
    // Turning from rotation 3 back to 0, a third of the way: rotation 3
    // would stand the bar up from the clicked cell.
    Deal({1, 2, 1});
    blocks->curRotation = 3;
    blocks->targetRotation = 0;
    blocks->turnProgress = 30;
    blocks->turnAngle = 300;
    ClickCell(0, 2);
    EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
    EXPECT_EQ(board->runeLayer[0][2], 1);
    EXPECT_EQ(board->runeLayer[1][2], 2);
    EXPECT_EQ(board->runeLayer[2][2], 1);
    EXPECT_EQ(board->runeLayer[0][1], 0);
    EXPECT_EQ(blocks->turnProgress, 0);
}

TEST_F(QuestLoopTest, NoBlockComesWhileASpellSetOffByAClearWaitsOrTheBlocksAreFrozen) {
    InstallSpellLinks();
    Begin(0);
    // A bomb lying under the middle of the next bar.
    bonusManagerAlt->AddBonusExt(kBomb, 1, 1, 0);
    DropBar(1);
    ASSERT_EQ(bonusManagerAlt->activeSpells.Count(), 1) << "the clear set the spell off";
    EXPECT_EQ(blocks->heldBlock, nullptr);
    int frames = 0;
    while (!blocks->heldBlock && frames < 300) {
        const bool waiting = !bonusManagerAlt->activeSpells.IsEmpty();
        const bool frozen = blocks->IsFreze() != 0;
        EXPECT_EQ(play.Frame(), TQuestPlay::kGoOn);
        ++frames;
        if (waiting || frozen) { EXPECT_EQ(blocks->heldBlock, nullptr) << frames; }
    }
    ASSERT_NE(blocks->heldBlock, nullptr);
    // Delay 600 ms, then the bomb's hold of 1000 ms.
    EXPECT_GE(frames * 1000 / 60, 1600);
    EXPECT_LE(frames * 1000 / 60, 1700);
    EXPECT_EQ(level->spellsCast, 1);
}

TEST_F(QuestLoopTest, ARestartClearsAGameOverItCannotTestAgain) {
    Begin(0);
    blocks->heldBlock = nullptr;
    board->gameOverFlag = 1;
    ASSERT_TRUE(play.Restart(1));
    EXPECT_EQ(board->gameOverFlag, 0);
}

// A resumed level deals on from the block queued before, but never one it
// could not have dealt itself (queued by another level or mode): a rune it
// never deals could be cleared only by a spell. A restart keeps the queue.
TEST_F(QuestLoopTest, AResumedLevelDealsOnlyItsOwnRunesAndShapes) {
    const std::vector<std::pair<int, int>> bar = {{0, 0}, {1, 0}, {2, 0}}, ell = {{0, 0}, {1, 0}, {0, 1}};
    const std::vector<int> runes = {1, 2};  // win.tsc deals bars of runes 1 and 2
    const QueuedBlockCase cases[] = {
        {"rune 8 queued, no block held at the save", bar, {1, 8, 2}, false, false},
        {"rune 8 queued, a held block saved", bar, {8, 8, 8}, true, false},
        {"a shape the level never deals", ell, {1, 2, 1}, false, false},
        {"a block the level could deal, none held", bar, {2, 1, 1}, false, true},
        {"a block the level could deal, a held block saved", bar, {2, 2, 1}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpLevel(0);
        const TBlockPtr queued = Dealt(c.cells, c.queued);
        blocks->heldBlock = nullptr;
        blocks->nextBlock = queued;
        const TBlockPtr saved = Dealt(bar, {2, 1, 2});
        modeLinks.loadGame = [&](const std::string&) {
            if (c.heldSaved) blocks->heldBlock = saved;
        };
        play.Start(1);
        EXPECT_TRUE(HoldsOnly(blocks->heldBlock, runes, {bar}));
        EXPECT_TRUE(HoldsOnly(blocks->nextBlock, runes, {bar}));
        if (c.heldSaved) {
            EXPECT_EQ(blocks->heldBlock, saved) << "the saved held block is the player's";
        }
        if (c.kept) {
            EXPECT_EQ(c.heldSaved ? blocks->nextBlock : blocks->heldBlock, queued) << "dealt as queued";
        }
    }
    modeLinks.loadGame = nullptr;

    Begin(0);
    const TBlockPtr foreign = Dealt(bar, {8, 8, 8});
    blocks->nextBlock = foreign;
    ASSERT_TRUE(play.Restart(1));
    EXPECT_EQ(blocks->nextBlock, foreign) << "a restart deals nothing";
}

// A resume gives back the block in hand as saved and leaves its turn, its
// fade-in and the mouse cell as they stood before the load; a foreign queued
// block dealt again changes none of that, nor the ids saved with the block.
TEST_F(QuestLoopTest, AForeignQueueDealtAgainLeavesTheRestoredBlockAsItStood) {
    const std::vector<std::pair<int, int>> bar = {{0, 0}, {1, 0}, {2, 0}};
    SetUpLevel(0);
    blocks->heldBlock = Dealt(bar, {1, 1, 1});
    blocks->curRotation = blocks->targetRotation = 2;
    blocks->turnAngle = 180;
    blocks->turnProgress = 0;
    blocks->blockReady = 1;
    blocks->formFrames = 0;
    blocks->fadeAlpha = 1.0f;
    blocks->cellX = 1;
    blocks->cellY = 2;
    blocks->nextBlock = Dealt(bar, {8, 8, 8});
    const TBlockPtr saved = Dealt(bar, {2, 1, 2});
    modeLinks.loadGame = [&](const std::string&) {
        blocks->heldBlock = saved;
        blocks->lastRazod = {2, 3, 1};
    };
    play.Start(1);
    modeLinks.loadGame = nullptr;
    EXPECT_EQ(blocks->heldBlock, saved);
    EXPECT_EQ(blocks->curRotation, 2);
    EXPECT_EQ(blocks->targetRotation, 2);
    EXPECT_EQ(blocks->turnAngle, 180);
    EXPECT_EQ(blocks->blockReady, 1) << "the restored block does not form in again";
    EXPECT_FLOAT_EQ(blocks->fadeAlpha, 1.0f);
    EXPECT_EQ(blocks->cellX, 1);
    EXPECT_EQ(blocks->cellY, 2);
    EXPECT_EQ(blocks->lastRazod, (std::array<int32_t, 3>{2, 3, 1}));
    EXPECT_TRUE(HoldsOnly(blocks->nextBlock, {1, 2}, {bar})) << "the queue is the level's own";
    EXPECT_FLOAT_EQ(blocks->nextBlockW, 3.0f);
    EXPECT_FLOAT_EQ(blocks->nextBlockH, 1.0f);
}

// A quest board level started afresh joins the endless and time-attack
// selector, except a clear-the-board level: those modes play every level
// for its spheres, and an empty start board would leave nothing to fill.
TEST_F(QuestLoopTest, AFreshLevelJoinsTheSelectorUnlessItsGoalIsAClearedBoard) {
    const struct {
        int goalType;
        bool joins;
    } cases[] = {{1, true}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goalType);
        const std::string goal = std::to_string(c.goalType);
        WriteLevels({{"win.tsc", LevelText({{"Number", "0"}, {"GoalType", goal}, {"CopySpellsFromRMG", "0"},
                                             {"PetrifyTime", "60000"}, {"Time", "0"}, {"AvailableRazod", "'1 2'"},
                                             {"AvailableBlocks", "'3'"}, {"SpheresColors", "'1 0 0 0 0'"},
                                             {"SpheresCapacities", "'6 0 0 0 0'"}},
                                            {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"})}});
        selectorLevels.clear();
        SetUpLevel(0);
        ASSERT_EQ(level->goalType, c.goalType);
        play.Start(0);
        EXPECT_EQ(selectorLevels, c.joins ? std::vector<std::string>{"win.tsc"} : std::vector<std::string>{});
        // Resumed, the level was added when it first started.
        selectorLevels.clear();
        play.Start(1);
        EXPECT_TRUE(selectorLevels.empty());
    }
}

}  // namespace
