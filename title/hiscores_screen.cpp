/*
 * Shows the quest, endless and time attack tables in turn inside a nine-piece frame. The
 * constructor centres the three captions, builds the frame and sets the global row columns, so
 * rows made later line up with it. Load makes one row per entry, Update reveals the rows one after
 * another, and after 6000 ms NextStage loads the next mode's top ten from hiscore.
 */
#include "title/hiscores_screen.h"

#include "platform/text.h"
#include "platform/time.h"

namespace {

// The frame's pieces, each with the placement it takes.
constexpr const char* kFramePieces[9] = {
    "gfx\\ramka\\dialog-lg.png",   "gfx\\ramka\\dialog-gora.png", "gfx\\ramka\\dialog-pg.png",
    "gfx\\ramka\\dialog-lewo.png", "gfx\\ramka\\dialog-prawo.png", "gfx\\ramka\\dialog-ld.png",
    "gfx\\ramka\\dialog-dol.png",  "gfx\\ramka\\dialog-pd.png",   "gfx\\ramka\\dialog-srodek.png",
};
// The order the pieces were always added in; GetImage finds the first of a
// placement, so the order is kept as it was.
constexpr int kAddOrder[9] = {0, 2, 7, 5, 1, 6, 3, 4, 8};

}  // namespace

THiscoresFramePictures THiscoresScreen::LoadFramePictures() {
    THiscoresFramePictures pictures;
    for (int placement = 0; placement < 9; ++placement)
        pictures[static_cast<size_t>(placement)] = plat::LoadImage(kFramePieces[placement], -1);
    return pictures;
}

THiscoresScreen::THiscoresScreen() : THiscoresScreen(THiscoresFramePictures{}) {}

THiscoresScreen::THiscoresScreen(const THiscoresFramePictures& pictures) {
    font = fonts[1];
    const char* const captions[3] = {"quest", "endless", "time attack"};
    for (size_t i = 0; i < titles.size(); ++i) {
        titles[i] = CreateText(captions[i], CreateDim(0, 30, 0, 0, 0, 1, 1, 0), font, 1.0f, 0, 0, 0);
        titles[i]->dim->x = 400.0f - titles[i]->Width() / 2.0f;
    }
    frame = CreateImageFrame(CreateDim(102, 121, 570, 406, 0, 1, 1, 0), 1, 1.0f, 0);
    for (const int placement : kAddOrder) {
        const plat::ImagePtr& read = pictures[static_cast<size_t>(placement)];
        if (read) frame->AddImage(read, placement);
        else frame->AddImage(std::string(kFramePieces[placement]), placement);
    }
    // Rows read these globals when they are made, so the frame must exist first; the name column
    // starts 70 to the right of the frame's left edge.
    offsetX1 = plat::TruncToInt(frame->dim->Left());
    offsetX2 = plat::TruncToInt(frame->dim->Left() + 70.0f);
    offsetX3 = plat::TruncToInt(frame->dim->Right());

}

int THiscoresScreen::Load(const std::vector<TScorePtr>& entries) {
    rows.clear();
    revealedRows = 0;
    stageStart = plat::MilliSecs();
    int32_t i = 0;
    for (const TScorePtr& e : entries) {
        // A null entry is skipped without using up a place, so places stay consecutive.
        if (!e) continue;
        rows.push_back(THiscoresText::Create(i + 1, e->name, e->score, font, font, i));
        ++i;
    }
    return 0;
}

int THiscoresScreen::Update() {
    int result = 0;
    int32_t i = 0;
    for (const THiscoresTextPtr& row : rows) {
        // Only rows up to revealedRows are updated, and result is the last one's. When row 0
        // finishes, revealedRows becomes 1, so rows 0 and 1 update and row 1's result decides.
        if (i > revealedRows) break;
        result = row->Update();
        ++i;
    }
    if (result != 0) revealedRows += 1;
    // Load, called through NextStage, resets stageStart, so each table gets its own 6000 ms.
    if (plat::MilliSecs() - stageStart > 6000) return NextStage();
    return 0;
}

int THiscoresScreen::NextStage() {
    stage += 1;
    int wrapped = 0;
    // The stage cycles 1, 2, 3, 1, and the wrap is what Update returns as 1.
    if (stage > 3) {
        stage = 1;
        wrapped = 1;
    }
    Load(hiscore->GetScores(stage, 10));
    return wrapped;
}

int THiscoresScreen::Draw() {
    frame->Draw();
    for (const THiscoresTextPtr& row : rows) row->Draw();
    // The stage is kept from 1 to 3, so stage - 1 indexes the three captions.
    titles[static_cast<size_t>(stage - 1)]->Draw();
    return 0;
}

