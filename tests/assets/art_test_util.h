// The ground every art test stands on: the built game folder as the working
// folder and the headless display open, since the pictures are measured
// where and as the screens draw them; the options, mouse, shared sounds and
// song cache that start-up makes before any screen runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "core/music.h"
#include "core/options.h"
#include "core/sound.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/testing.h"

class InGameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::Reset();
        plat::testing::ClearNotifications();
        oldDir_ = plat::CurrentDir();
        ASSERT_TRUE(plat::ChangeDir(QUILL_GAME_DIR)) << "the built game folder";
        ASSERT_TRUE(plat::Graphics(800, 600, 0, 60, 0));
        options = std::make_shared<TOptions>();
        mouse = std::make_shared<TMouse>();
        globalSnd = std::make_shared<TGlobalSnd>();
        songManager = std::make_shared<TSongManager>();
    }
    void TearDown() override {
        options.reset();
        mouse.reset();
        globalSnd.reset();
        songManager.reset();
        plat::EndGraphics();
        plat::ChangeDir(oldDir_);
    }
    static plat::PixmapPtr Pixels(const std::string& path) {
        plat::PixmapPtr p = plat::LoadPixmap(path);
        EXPECT_TRUE(p) << path;
        return p;
    }

private:
    std::string oldDir_;
};

// The asset builder lists a thing's pixels as rows "y,x0,x1,x2,x3,...;"
// (spans x0 to x1, x2 to x3, ... with the end left out): each (x, y) to fn.
template <class Fn>
void ForEachListedPixel(const std::string& runs, Fn fn) {
    std::istringstream rows(runs);
    std::string row;
    while (std::getline(rows, row, ';')) {
        std::vector<int> v;
        std::istringstream numbers(row);
        std::string n;
        while (std::getline(numbers, n, ',')) v.push_back(std::atoi(n.c_str()));
        for (size_t i = 1; i + 1 < v.size(); i += 2)
            for (int x = v[i]; x < v[i + 1]; ++x) fn(x, v[0]);
    }
}
