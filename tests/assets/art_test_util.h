// The ground every art test stands on: the built game folder as the working
// folder and the headless display open, since the pictures are measured
// where and as the screens draw them; the options, mouse, shared sounds and
// song cache that start-up makes before any screen runs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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

// A thing's outline as the builder lists it.
using Outline = std::vector<std::pair<double, double>>;

// A listed line of points "x,y" apart by ';'.
inline Outline PointsOf(const std::string& listed) {
    Outline out;
    std::istringstream in(listed);
    std::string point;
    while (std::getline(in, point, ';')) {
        double x = 0, y = 0;
        if (std::sscanf(point.c_str(), "%lf,%lf", &x, &y) != 2) {
            ADD_FAILURE() << "not a point: " << point;
            continue;
        }
        out.emplace_back(x, y);
    }
    return out;
}

// ---- shafts of light under water ----------------------------------------------------------------
// One edge of a shaft: the line through two points.
struct Edge {
    double x0, y0, x1, y1;
};

// The shaft as listed: its left and right edge, where they cross the top
// and the foot of the picture.
struct Shaft {
    Edge left, right;
};

inline Shaft ShaftOf(double y0, double l0, double r0, double y1, double l1, double r1) {
    return {{l0, y0, l1, y1}, {r0, y0, r1, y1}};
}

// Where two edges, drawn on as far as they go, meet: its y, or nothing when
// they run side by side.
inline std::optional<double> MeetY(const Edge& a, const Edge& b) {
    const double ax = a.x1 - a.x0, ay = a.y1 - a.y0, bx = b.x1 - b.x0, by = b.y1 - b.y0;
    const double den = ax * by - ay * bx;
    if (std::fabs(den) < 1e-9 * std::hypot(ax, ay) * std::hypot(bx, by)) return std::nullopt;
    const double t = ((b.x0 - a.x0) * by - (b.y0 - a.y0) * bx) / den;
    return a.y0 + t * ay;
}

// Every point at or under `top` where two edges of a picture's shafts (two
// sides of one shaft too) meet: light from one window above spreads as it
// falls, so all its edges meet above the picture; shafts leaning together
// meet inside it, in V's, W's and X's, or converge to meet under it.
inline std::vector<double> MeetingsUnder(const std::vector<Shaft>& shafts, double top) {
    std::vector<Edge> edges;
    for (const Shaft& s : shafts) edges.push_back(s.left), edges.push_back(s.right);
    std::vector<double> out;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            if (const std::optional<double> y = MeetY(edges[i], edges[j]); y && *y >= top) out.push_back(*y);
    return out;
}
