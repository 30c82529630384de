// Pictures read ahead: what LoadImage and LoadPixmap take must be exactly
// what they would have decoded themselves, whatever the flags, the mask
// colour set meanwhile, the working folder, or a damaged file.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "gfx_fixture.h"
#include "platform/work_count.h"
#include "support/fork_check.h"
#include "support/jpeg_encode.h"
#include "support/scratch.h"

namespace {
using namespace plat;
namespace pt = plat::testing;

class ImagesAhead : public gfxtest::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        dir_ = quill_test::ScratchDir() + "ahead/";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "pics");
        std::filesystem::create_directories(dir_ + "other");
        // With alpha of its own, and pixels of every kind.
        PixmapPtr p = CreatePixmap(7, 5, PF_RGBA, 4);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) WritePixel(p, x, y, (uint32_t(x * 36) << 24) | uint32_t(x * 30 + y * 7) << 8 | 0x10);
        ASSERT_TRUE(SavePixmapPNG(p, dir_ + "pics/alpha.png"));
        // No alpha: a flat black left half (pure black after decoding, the
        // default mask colour) beside a flat grey right half.
        Write("pics/solid.jpg", quill_test::EncodeJpeg(32, 16, false, false,
                                                       [](int x, int) { return x < 16 ? 0x000000u : 0x808080u; }, 100));
        Write("pics/notes.txt", "not a picture");
        Write("other/elsewhere.png", ReadBytes("pics/alpha.png"));
    }
    void TearDown() override {
        ChangeDir(oldDir_);
        std::filesystem::remove_all(dir_);
        Headless::TearDown();
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& name) {
        std::ifstream in(dir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void ExpectSame(const ImagePtr& want, const ImagePtr& got, const std::string& what) {
        ASSERT_TRUE(want) << what;
        ASSERT_TRUE(got) << what;
        EXPECT_EQ(got->width, want->width) << what;
        EXPECT_EQ(got->height, want->height) << what;
        EXPECT_EQ(got->flags, want->flags) << what;
        EXPECT_EQ(got->source, want->source) << what;
        ASSERT_EQ(got->frames.size(), 1u) << what;
        const PixmapPtr a = LockImage(want), b = LockImage(got);
        for (int y = 0; y < want->height; ++y)
            for (int x = 0; x < want->width; ++x)
                ASSERT_EQ(ReadPixel(b, x, y), ReadPixel(a, x, y)) << what << " at " << x << "," << y;
    }

    std::string dir_;
    std::string oldDir_ = CurrentDir();
};

TEST_F(ImagesAhead, LoadImageTakesExactlyWhatItWouldHaveDecoded) {
    // The solid picture must really lose its black half to the mask, or the
    // cases below would not tell a frame masked on time from one that was not.
    SetMaskColor(0, 0, 0);
    ASSERT_EQ(ReadPixel(LockImage(LoadImage(dir_ + "pics/solid.jpg", -1)), 2, 2) >> 24, 0u);
    ASSERT_EQ(ReadPixel(LockImage(LoadImage(dir_ + "pics/solid.jpg", 0)), 2, 2) >> 24, 255u);

    struct Case {
        const char* file;
        int flags;
        int maskWhenAsked, maskWhenTaken;  // grey levels of the mask colour
    };
    const Case cases[] = {
        {"pics/solid.jpg", -1, 0, 0},       {"pics/solid.jpg", 0, 0, 0},
        {"pics/solid.jpg", MASKEDIMAGE, 255, 0},  // the mask set after the asking counts
        {"pics/solid.jpg", -1, 0, 255},     {"pics/solid.jpg", FILTEREDIMAGE, 255, 255},
        {"pics/alpha.png", -1, 0, 0},       {"pics/alpha.png", 0, 255, 0},
        {"pics/alpha.png", MASKEDIMAGE | MIPMAPPEDIMAGE, 0, 255},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + " flags " + std::to_string(c.flags) + " masks " +
                                 std::to_string(c.maskWhenAsked) + "/" + std::to_string(c.maskWhenTaken);
        SetMaskColor(c.maskWhenTaken, c.maskWhenTaken, c.maskWhenTaken);
        const ImagePtr want = LoadImage(dir_ + c.file, c.flags);
        SetMaskColor(c.maskWhenAsked, c.maskWhenAsked, c.maskWhenAsked);
        LoadImagesAhead({dir_ + "pics"});
        SetMaskColor(c.maskWhenTaken, c.maskWhenTaken, c.maskWhenTaken);
        ExpectSame(want, LoadImage(dir_ + c.file, c.flags), what);
        // Taken once; the next load decodes it again, the same.
        ExpectSame(want, LoadImage(dir_ + c.file, c.flags), what + " again");
        DropPixmapsAhead();
    }
}

TEST_F(ImagesAhead, LoadPixmapAndSheetsTakeTheDecodedPicture) {
    const PixmapPtr want = LoadPixmap(dir_ + "pics/solid.jpg");
    ASSERT_TRUE(want);
    LoadImagesAhead({dir_ + "pics/solid.jpg", dir_ + "pics/alpha.png"});
    const PixmapPtr got = LoadPixmap(dir_ + "pics/solid.jpg");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->format, want->format) << "the decoded picture, not the frame made of it";
    ASSERT_EQ(got->width, want->width);
    for (int y = 0; y < want->height; ++y)
        for (int x = 0; x < want->width; ++x) ASSERT_EQ(ReadPixel(got, x, y), ReadPixel(want, x, y)) << x << "," << y;
    const ImagePtr sheet = LoadAnimImage(dir_ + "pics/alpha.png", 3, 5, 0, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ImageFrames(sheet), 2);
    EXPECT_EQ(ReadPixel(LockImage(sheet, 1), 0, 0), ReadPixel(LoadPixmap(dir_ + "pics/alpha.png"), 3, 0));
    EXPECT_TRUE(pt::PicturesNotReadAhead().empty());
}

// A fork (the system's notice box comes from one) waits for the picture a
// worker is on: caught in the middle of it, the worker could hold the
// allocator's lock, held for good in the forked copy. Preparing the picture
// lasts until well after the fork is asked for; the copy finds no worker in
// it, and the picture is still handed over after the fork.
TEST_F(ImagesAhead, AForkWaitsForThePictureUnderWay) {
    struct Worker {
        std::atomic<bool> started{false}, inside{false};
    };
    const auto worker = std::make_shared<Worker>();
    LoadPixmapsAhead({dir_ + "pics/alpha.png"}, [worker](const PixmapPtr& source) {
        worker->inside = true;
        worker->started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        worker->inside = false;
        return source;
    });
    while (!worker->started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(quill_test::InForkedCopy([&] { return worker->inside ? 1 : 0; }), 0)
        << "the fork was made while a worker was on its picture";
    const PixmapPtr got = LoadPixmap(dir_ + "pics/alpha.png");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 7);
    EXPECT_TRUE(pt::PicturesNotReadAhead().empty());
}

TEST_F(ImagesAhead, AFolderStandsForItsPicturesAndOthersAreNamed) {
    LoadImagesAhead({dir_ + "pics"});
    EXPECT_TRUE(LoadImage(dir_ + "pics/alpha.png"));
    EXPECT_TRUE(LoadImage(dir_ + "pics/solid.jpg"));
    EXPECT_TRUE(LoadImage(dir_ + "other/elsewhere.png"));
    EXPECT_FALSE(LoadImage(dir_ + "pics/missing.png"));
    EXPECT_EQ(pt::PicturesNotReadAhead(),
              (std::vector<std::string>{dir_ + "other/elsewhere.png", dir_ + "pics/missing.png"}));
    // Kept past the drop, for the loading screen's test; a new round starts afresh.
    DropPixmapsAhead();
    EXPECT_EQ(pt::PicturesNotReadAhead().size(), 2u);
    LoadImagesAhead({dir_ + "other"});
    EXPECT_TRUE(pt::PicturesNotReadAhead().empty());
}

TEST_F(ImagesAhead, ARelativePathIsTheWorkingFolderOfTheLoad) {
    ASSERT_TRUE(ChangeDir(dir_ + "pics"));
    Write("pics/same.png", ReadBytes("pics/alpha.png"));
    {
        PixmapPtr blue = CreatePixmap(2, 2, PF_RGBA, 4);
        ClearPixels(blue, 0xFF0000FFu);
        ASSERT_TRUE(SavePixmapPNG(blue, dir_ + "other/same.png"));
    }
    LoadImagesAhead({"same.png"});
    ASSERT_TRUE(ChangeDir(dir_ + "other"));
    const ImagePtr img = LoadImage("same.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(ImageWidth(img), 2) << "the other folder's picture";
    EXPECT_EQ(ReadPixel(LockImage(img), 1, 1), 0xFF0000FFu);
}

TEST_F(ImagesAhead, ADamagedPictureLoadsAsNothingEveryTime) {
    Write("pics/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "no chunks at all");
    LoadImagesAhead({dir_ + "pics/broken.png", dir_ + "pics/alpha.png"});
    EXPECT_FALSE(LoadImage(dir_ + "pics/broken.png"));
    EXPECT_FALSE(LoadPixmap(dir_ + "pics/broken.png"));
    EXPECT_TRUE(LoadImage(dir_ + "pics/alpha.png"));
}

// A picture made ahead, textures and all, is taken by the one LoadImage it
// was made for: the same path, the same flags, and for a masked picture the
// mask colour of that moment. What it takes is exactly what it would have
// made; any other load reads the file as before. Taken once, or let go.
TEST_F(ImagesAhead, APictureMadeAheadIsTakenOnlyByTheLoadItWasMadeFor) {
    struct Case {
        const char* file;
        int madeFlags, maskWhenMade;
        int loadFlags, maskWhenLoaded;
        bool taken;
    };
    const Case cases[] = {
        {"pics/solid.jpg", -1, 0, -1, 0, true},
        {"pics/solid.jpg", -1, 0, MASKEDIMAGE | FILTEREDIMAGE, 0, true},  // the same flags, spelt out
        {"pics/solid.jpg", -1, 0, -1, 255, false},                       // masked with another colour
        {"pics/solid.jpg", -1, 0, 0, 0, false},
        {"pics/solid.jpg", 0, 0, 0, 255, true},  // not masked: the colour does not matter
        {"pics/alpha.png", -1, 0, -1, 255, false},
        {"pics/alpha.png", FILTEREDIMAGE, 255, FILTEREDIMAGE, 0, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + " made " + std::to_string(c.madeFlags) + "/" +
                                 std::to_string(c.maskWhenMade) + " loaded " + std::to_string(c.loadFlags) + "/" +
                                 std::to_string(c.maskWhenLoaded);
        const std::string path = dir_ + c.file;
        SetMaskColor(c.maskWhenLoaded, c.maskWhenLoaded, c.maskWhenLoaded);
        const ImagePtr want = LoadImage(path, c.loadFlags);
        SetMaskColor(c.maskWhenMade, c.maskWhenMade, c.maskWhenMade);
        MakeImageAhead(path, c.madeFlags);
        SetMaskColor(c.maskWhenLoaded, c.maskWhenLoaded, c.maskWhenLoaded);
        const WorkCounts before = WorkDone();
        const ImagePtr got = LoadImage(path, c.loadFlags);
        EXPECT_EQ(WorkDone().picturesDecoded - before.picturesDecoded, c.taken ? 0 : 1) << what;
        EXPECT_EQ(ImageTexturesMade(got), c.taken) << what;
        ExpectSame(want, got, what);
        // Taken once: the next load reads the file again.
        const WorkCounts again = WorkDone();
        ExpectSame(want, LoadImage(path, c.loadFlags), what + " again");
        EXPECT_EQ(WorkDone().picturesDecoded - again.picturesDecoded, 1) << what << " again";
        ForgetImagesAhead();
    }
    // Let go of, it is read again.
    MakeImageAhead(dir_ + "pics/alpha.png");
    ForgetImagesAhead();
    const WorkCounts before = WorkDone();
    EXPECT_TRUE(LoadImage(dir_ + "pics/alpha.png"));
    EXPECT_EQ(WorkDone().picturesDecoded - before.picturesDecoded, 1);
}

// A strip made ahead is taken by the one LoadAnimImage it was made for: the
// very pixmap (not another of the same pixels), the same cells, flags and,
// masked, mask colour; it is exactly the strip that load would have cut.
TEST_F(ImagesAhead, AStripMadeAheadIsTakenOnlyByTheCutItWasMadeFor) {
    const PixmapPtr sheet = LoadPixmap(dir_ + "pics/solid.jpg");
    const PixmapPtr twin = LoadPixmap(dir_ + "pics/solid.jpg");
    ASSERT_TRUE(sheet && twin);
    struct Case {
        const char* what;
        PixmapPtr cutFrom;
        int cellWidth, first, count, flags, maskWhenCut;
        bool taken;
    };
    const Case cases[] = {
        {"the same cut", sheet, 16, 0, 2, -1, 0, true},
        {"another pixmap of the same pixels", twin, 16, 0, 2, -1, 0, false},
        {"narrower cells", sheet, 8, 0, 2, -1, 0, false},
        {"from another cell", sheet, 16, 1, 1, -1, 0, false},
        {"fewer cells", sheet, 16, 0, 1, -1, 0, false},
        {"other flags", sheet, 16, 0, 2, FILTEREDIMAGE, 0, false},
        {"masked with another colour", sheet, 16, 0, 2, -1, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMaskColor(c.maskWhenCut, c.maskWhenCut, c.maskWhenCut);
        const ImagePtr want = LoadAnimImage(c.cutFrom, c.cellWidth, 16, c.first, c.count, c.flags);
        SetMaskColor(0, 0, 0);
        MakeAnimImageAhead(sheet, 16, 16, 0, 2);
        EXPECT_TRUE(AnimImageHeldAhead(sheet, 16, 16, 0, 2));
        SetMaskColor(c.maskWhenCut, c.maskWhenCut, c.maskWhenCut);
        const WorkCounts before = WorkDone();
        const ImagePtr got = LoadAnimImage(c.cutFrom, c.cellWidth, 16, c.first, c.count, c.flags);
        EXPECT_EQ(WorkDone().imagesMade - before.imagesMade, c.taken ? 0 : 1);
        EXPECT_EQ(ImageTexturesMade(got), c.taken);
        SetMaskColor(0, 0, 0);
        EXPECT_EQ(AnimImageHeldAhead(sheet, 16, 16, 0, 2), !c.taken);
        ASSERT_TRUE(want && got);
        ASSERT_EQ(got->frames.size(), want->frames.size());
        EXPECT_EQ(got->flags, want->flags);
        for (size_t f = 0; f < want->frames.size(); ++f)
            for (int y = 0; y < want->height; ++y)
                for (int x = 0; x < want->width; ++x)
                    ASSERT_EQ(ReadPixel(got->frames[f], x, y), ReadPixel(want->frames[f], x, y))
                        << "frame " << f << " at " << x << "," << y;
        ForgetImagesAhead();
    }
}

// A picture made ahead in two halves, on two frames: decoding it makes no
// texture, its textures are then made without decoding it again, and the
// load takes it either way, exactly what it would have decoded.
TEST_F(ImagesAhead, APictureDecodedAheadIsTexturedLaterWithoutReadingItAgain) {
    const std::string path = dir_ + "pics/solid.jpg";
    const int flags = FILTEREDIMAGE | MIPMAPPEDIMAGE;
    const ImagePtr want = LoadImage(path, flags);
    for (const bool texturedAhead : {false, true}) {
        SCOPED_TRACE(texturedAhead ? "textured ahead" : "only decoded ahead");
        WorkCounts at = WorkDone();
        DecodeImageAhead(path, flags);
        DecodeImageAhead(path, flags);  // held already: nothing more
        EXPECT_EQ(WorkDone().picturesDecoded - at.picturesDecoded, 1);
        EXPECT_EQ(WorkDone().texturesMade - at.texturesMade, 0);
        EXPECT_TRUE(ImageDecodedAhead(path, flags));
        EXPECT_FALSE(ImageDecodedAhead(path, FILTEREDIMAGE));
        at = WorkDone();
        if (texturedAhead) MakeImageAhead(path, flags);
        EXPECT_EQ(WorkDone().picturesDecoded - at.picturesDecoded, 0);
        EXPECT_EQ(WorkDone().texturesMade - at.texturesMade, texturedAhead ? 1 : 0);
        const ImagePtr got = LoadImage(path, flags);
        EXPECT_EQ(WorkDone().picturesDecoded - at.picturesDecoded, 0) << "taken, not read again";
        EXPECT_EQ(ImageTexturesMade(got), texturedAhead);
        EXPECT_FALSE(ImageDecodedAhead(path, flags)) << "taken once";
        ExpectSame(want, got, "taken");
    }
    DecodeImageAhead(dir_ + "pics/notes.txt");
    EXPECT_FALSE(ImageDecodedAhead(dir_ + "pics/notes.txt")) << "an unreadable file is left to its load";
}

// One picture let go of leaves the others held; a picture held is held for
// its own path and flags only.
TEST_F(ImagesAhead, APictureLetGoOfIsReadAgainAndTheOthersStayHeld) {
    const std::string alpha = dir_ + "pics/alpha.png", solid = dir_ + "pics/solid.jpg";
    MakeImageAhead(alpha);
    MakeImageAhead(solid, FILTEREDIMAGE);
    EXPECT_TRUE(ImageHeldAhead(alpha));
    EXPECT_TRUE(ImageHeldAhead(solid, FILTEREDIMAGE));
    EXPECT_FALSE(ImageHeldAhead(solid));
    ForgetImageAhead(alpha);
    ForgetImageAhead(solid);  // none held for these flags: nothing let go
    EXPECT_FALSE(ImageHeldAhead(alpha));
    EXPECT_TRUE(ImageHeldAhead(solid, FILTEREDIMAGE));
    const WorkCounts before = WorkDone();
    EXPECT_TRUE(LoadImage(alpha));
    EXPECT_TRUE(LoadImage(solid, FILTEREDIMAGE));
    EXPECT_EQ(WorkDone().picturesDecoded - before.picturesDecoded, 1) << "the picture let go of, read again";
    EXPECT_FALSE(ImageHeldAhead(solid, FILTEREDIMAGE)) << "taken";
}

}  // namespace
