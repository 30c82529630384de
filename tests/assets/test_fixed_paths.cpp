// Every file the game's design names by a fixed path is made by the asset
// tool, under that very name: other tools and stored data rely on the
// names, so art redrawn under names of its own is a fault even when the
// game was taught the new ones. Pictures are opened through the game's own
// loader (which finds a ".jp2" name's PNG); other files must exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

// Named one by one.
const char* const kNamed[] = {
    "data/popups.bca", "data/puzzle_levels.bca", "data/razod_levels.bca", "data/ring_levels.bca", "data/settings.bca",
    "data/story.bca",
    "gfx/bg/deski/deska-1.png",
    "gfx/bonusy/mag_01.png", "gfx/bonusy/mag_02.png", "gfx/bonusy/mag_03.png", "gfx/bonusy/mag_04.png",
    "gfx/bonusy/mag_05.png", "gfx/bonusy/mag_06.png", "gfx/bonusy/posw2a-duza.png", "gfx/bonusy/posw2a.png",
    "gfx/bonusy/posw2b-duza.png", "gfx/bonusy/posw2b.png",
    "gfx/boss/b-04.png", "gfx/boss/cien_boss.png", "gfx/boss/cien_bossm.png", "gfx/boss/sadza32.png",
    "gfx/boss/sadza40.png",
    "gfx/fonts/CYFRY2.png", "gfx/fonts/Lombardic.ttf", "gfx/fonts/OldLondon.ttf", "gfx/fonts/QueenEmpress.ttf",
    "gfx/fonts/alfabet-maly.png", "gfx/fonts/bonus-multibonus.png", "gfx/fonts/combo.png", "gfx/fonts/cyfry1.png",
    "gfx/fonts/cyfry2.png", "gfx/fonts/download4.png", "gfx/fonts/galeria_03.png", "gfx/fonts/galeria_05.png",
    "gfx/fonts/galeria_07.png", "gfx/fonts/galeria_11.png", "gfx/fonts/game-paused.png", "gfx/fonts/help.png",
    "gfx/fonts/level.png", "gfx/fonts/match.png", "gfx/fonts/menu-are-you-sure.png", "gfx/fonts/menu-back.png",
    "gfx/fonts/menu-back2game.png", "gfx/fonts/menu-credits.png", "gfx/fonts/menu-easy.png",
    "gfx/fonts/menu-endless-lvl.png", "gfx/fonts/menu-endless.png", "gfx/fonts/menu-exit.png",
    "gfx/fonts/menu-fullscreen.png", "gfx/fonts/menu-gallery.png", "gfx/fonts/menu-hard.png",
    "gfx/fonts/menu-hiscores.png", "gfx/fonts/menu-main.png", "gfx/fonts/menu-music-vol.png",
    "gfx/fonts/menu-new-game.png", "gfx/fonts/menu-no.png", "gfx/fonts/menu-normal.png",
    "gfx/fonts/menu-options-big.png", "gfx/fonts/menu-options.png", "gfx/fonts/menu-play.png",
    "gfx/fonts/menu-quest-lvl.png", "gfx/fonts/menu-quit-game.png", "gfx/fonts/menu-restart.png",
    "gfx/fonts/menu-resume-small.png", "gfx/fonts/menu-resume.png", "gfx/fonts/menu-sound-vol.png",
    "gfx/fonts/menu-timeattack.png", "gfx/fonts/menu-timed-lvl.png", "gfx/fonts/menu-yes.png",
    "gfx/fonts/menu_mapa.png", "gfx/fonts/newhiscore.png", "gfx/fonts/playQ_03.png", "gfx/fonts/playQ_07.png",
    "gfx/fonts/play_mapa.png", "gfx/fonts/points.png", "gfx/fonts/small-letters3.png", "gfx/fonts/spell-bomb.png",
    "gfx/fonts/spell-drain.png", "gfx/fonts/spell-heal.png", "gfx/fonts/spell-holyfire.png",
    "gfx/fonts/spell-teleport.png", "gfx/fonts/spell-vanish.png",
    "gfx/gui/Dorsime01.png", "gfx/gui/LC.png", "gfx/gui/areYouSure2.png", "gfx/gui/comic.ttf", "gfx/gui/decha.png",
    "gfx/gui/doors-left-1.jpg", "gfx/gui/doors-left-2.jpg", "gfx/gui/doors-left-3.jpg", "gfx/gui/doors-left2-1.jpg",
    "gfx/gui/doors-left2-2.jpg", "gfx/gui/doors-left2-3.jpg", "gfx/gui/doors-right-1.jpg",
    "gfx/gui/doors-right-2.jpg", "gfx/gui/doors-right-3.jpg", "gfx/gui/doors-right2-1.jpg",
    "gfx/gui/doors-right2-2.jpg", "gfx/gui/doors-right2-3.jpg", "gfx/gui/galeria_03.png", "gfx/gui/galeria_05.png",
    "gfx/gui/hello-plama2.png", "gfx/gui/kursor.png", "gfx/gui/lina.png", "gfx/gui/lose3.png", "gfx/gui/lose3_03.png",
    "gfx/gui/lose3_05.png", "gfx/gui/menuS1.png", "gfx/gui/menuS2.png", "gfx/gui/minus.png",
    "gfx/gui/no-more-movies.png", "gfx/gui/plus.png", "gfx/gui/pod-menu.jp2", "gfx/gui/pod-selector.jp2",
    "gfx/gui/podswietlacz2.png", "gfx/gui/poswiata.png", "gfx/gui/profile-cancel.png", "gfx/gui/profile-change.png",
    "gfx/gui/profile-delete.png", "gfx/gui/profile-new.png", "gfx/gui/profile-ok.png", "gfx/gui/profile-rename.png",
    "gfx/gui/ptaszek-brak.png", "gfx/gui/ptaszek.png", "gfx/gui/ptaszek_01.png", "gfx/gui/punkty.png",
    "gfx/gui/scroll_01.png", "gfx/gui/scroll_02.png", "gfx/gui/scroll_03.png", "gfx/gui/stage3.png",
    "gfx/gui/suwak.png", "gfx/gui/textButton.png", "gfx/gui/time_out.png", "gfx/gui/tut-play.png",
    "gfx/gui/tut-play2.png", "gfx/gui/tutorial.jpg", "gfx/gui/tutorial2boss.jpg", "gfx/gui/tutorial_keyb.png",
    "gfx/gui/tutorial_mouse.png", "gfx/gui/tutorial_mouse_1.png",
    "gfx/gwiazdki/1.png", "gfx/gwiazdki/2.png", "gfx/gwiazdki/3.png", "gfx/gwiazdki/gradball.png",
    "gfx/gwiazdki/stone.png", "gfx/gwiazdki/volum04.png", "gfx/gwiazdki/volum05.png",
    "gfx/info/ok.png",
    "gfx/mapa/k1.png", "gfx/mapa/k1b.png", "gfx/mapa/k1c.png", "gfx/mapa/k2.png", "gfx/mapa/k2b.png",
    "gfx/mapa/k2c.png", "gfx/mapa/k3.png", "gfx/mapa/k3b.png", "gfx/mapa/k3c.png", "gfx/mapa/level.png",
    "gfx/mapa/mapa.jpg", "gfx/mapa/of.png",
    "gfx/puzzle/b-hint.png", "gfx/puzzle/b-menu.png", "gfx/puzzle/cienie_d.png", "gfx/puzzle/cienie_g.png",
    "gfx/puzzle/cienie_l.png", "gfx/puzzle/cienie_ld.png", "gfx/puzzle/cienie_lg.png", "gfx/puzzle/cienie_p.png",
    "gfx/puzzle/cienie_pd.png", "gfx/puzzle/cienie_pg.png", "gfx/puzzle/game-puzle.jpg", "gfx/puzzle/ramka-puzle.png",
    "gfx/puzzle/ramka3.png",
    "gfx/ramka/1a-p.png", "gfx/ramka/1a.png", "gfx/ramka/1b-ld.png", "gfx/ramka/1b-ld_v2.png",
    "gfx/ramka/1b-ld_v3.png", "gfx/ramka/1b-lg.png", "gfx/ramka/1b-lg_v2.png", "gfx/ramka/1b-lg_v3.png",
    "gfx/ramka/1b-p.png", "gfx/ramka/1b-rd.png", "gfx/ramka/1b-rd_v2.png", "gfx/ramka/1b-rd_v3.png",
    "gfx/ramka/1b-rg.png", "gfx/ramka/1b-rg_v2.png", "gfx/ramka/1b-rg_v3.png", "gfx/ramka/1b.png",
    "gfx/ramka/2a-p.png", "gfx/ramka/2a.png", "gfx/ramka/2b-p.png", "gfx/ramka/2b.png", "gfx/ramka/3a-p.png",
    "gfx/ramka/3a.png", "gfx/ramka/3b-p.png", "gfx/ramka/3b.png", "gfx/ramka/3c-p.png", "gfx/ramka/3c.png",
    "gfx/ramka/dialog-dol.png", "gfx/ramka/dialog-gora.png", "gfx/ramka/dialog-ld.png", "gfx/ramka/dialog-lewo.png",
    "gfx/ramka/dialog-lg.png", "gfx/ramka/dialog-pd.png", "gfx/ramka/dialog-pg.png", "gfx/ramka/dialog-prawo.png",
    "gfx/ramka/dialog-srodek.png",
    "gfx/ramka-40x40/1a.png",
    "gfx/ring/k-05.png", "gfx/ring/k-14.png", "gfx/ring/k-black.png", "gfx/ring/kulki.png", "gfx/ring/s-05.png",
    "gfx/ring/s-14.png",
    "gfx/ring-game/bar.png", "gfx/ring-game/game-ring3.jpg", "gfx/ring-game/papirus1.png",
    "gfx/ring-game/ring0000.png", "gfx/ring-game/runy-kula.png", "gfx/ring-game/runy-papier.png",
    "gfx/ring-game/switelko.png", "gfx/ring-game/wahadlo-c.png",
    "gfx/runy/ghost.png",
    "gfx/runy-40x40/ghost.png",
    "gfx/slides/1-2a.jpg",
    "gfx/story/bottom.jp2", "gfx/story/next-g.png", "gfx/story/skip-g.png", "gfx/story/top.png",
    "gfx/timer/timer.png",
    "gfx/title/Tolvenk.png", "gfx/title/credits.jpg", "gfx/title/galeria.jp2", "gfx/title/hiscores.jpg",
    "gfx/title/load1.png", "gfx/title/load2.png", "gfx/title/loading.png", "gfx/title/velmora-bg.jpg",
    "gfx/title/velmora-title.jpg",
    "sfx/game-song-1.ogg", "sfx/help2.ogg", "sfx/levelEnd-music.ogg", "sfx/playgame-explodebooskloc1.ogg",
    "sfx/razod-lost-in-ostrel.ogg", "sfx/velmora-help.ogg", "sfx/velmora-map.ogg", "sfx/velmora-puzzle.ogg",
    "sfx/velmora-song.ogg",
    "sfx/fx/playgame-bonus-4-boxs.ogg", "sfx/fx/playgame-combo-x3.ogg", "sfx/fx/playgame-combo-x4-and-maxmega.ogg",
    "sfx/fx/playgame-endlevellopik1.ogg", "sfx/fx/playgame-endlevellopik1a.ogg",
    "sfx/fx/playgame-expl-klocstoned.ogg", "sfx/fx/playgame-explosion2-biger.ogg", "sfx/fx/playgame-magic-1-fire.ogg",
    "sfx/fx/playgame-magic-2-removecolor.ogg", "sfx/fx/playgame-magic-3-rndcolor.ogg",
    "sfx/fx/playgame-magic-4-removeblocks.ogg", "sfx/fx/playgame-magic-5-firebomb.ogg",
    "sfx/fx/playgame-magic-5-firebomb2.ogg", "sfx/fx/playgame-magic-5-firebomb3.ogg",
    "sfx/fx/playgame-magic-7-swirlcolor.ogg", "sfx/fx/playgame-niemozna-postawic1.ogg",
    "sfx/fx/playgame-nomoves-timesup.ogg", "sfx/fx/playgame-put-new1.ogg", "sfx/fx/playgame-stonemode.ogg",
    "sfx/fx/playgame-szur1.ogg", "sfx/fx/playgamering-czarbad.ogg", "sfx/fx/playgamering-czargeted.ogg",
    "sfx/fx/playgamering-czargood.ogg", "sfx/fx/playgamering-czarwkuli.ogg", "sfx/fx/playgamering-mouseover.ogg",
    "sfx/fx/playgamering-wjazd.ogg",
    "sfx/fx-puzzle/playgamepuzzle-all.ogg", "sfx/fx-puzzle/playgamepuzzle-myszkafirst1.ogg",
    "sfx/fx-puzzle/playgamepuzzle-odkrycie1.ogg", "sfx/fx-puzzle/playgamepuzzle-odkrycie2.ogg",
    "sfx/fx-puzzle/playgamepuzzle-zamiana1.ogg",
    "sfx/fx4/playgame-colorget.ogg", "sfx/fx4/playgame-enter.ogg", "sfx/fx4/playgame-info-clickout.ogg",
    "sfx/fx4/playgame-info-show.ogg", "sfx/fx4/playgame-mouseover.ogg", "sfx/fx4/playgame-podlicz-out.ogg",
    "sfx/fx4/playgame-podlicz-show.ogg", "sfx/fx4/playgame-podlicz.ogg", "sfx/fx4/playgame-policz.ogg",
    "sfx/fx4/playgame-ring-out.ogg", "sfx/fx4/playgame-ring-show.ogg", "sfx/fx4/playgamepuzzle-gethint.ogg",
    "sfx/fx4/playgamepuzzle-podlicz-out.ogg",
    "sfx/nelt/v-1mgo.ogg", "sfx/nelt/v-curage.ogg", "sfx/nelt/v-exelent.ogg", "sfx/nelt/v-great2.ogg",
    "sfx/nelt/v-growslls.ogg", "sfx/nelt/v-imprestes.ogg", "sfx/nelt/v-j2m.ogg", "sfx/nelt/v-neltwell.ogg",
    "sfx/nelt/v-perfect2.ogg", "sfx/nelt/v-wdone.ogg",
};

// Formats one int into a printf pattern that must hold exactly one int conversion, such as
// Num("%04d.png", 3) giving "0003.png".
std::string Num(const char* fmt, int n) {
    // snprintf cuts a longer result to 95 characters and always ends it with a null, so the
    // returned string never runs past the buffer; every pattern used here is far shorter.
    char b[96];
    std::snprintf(b, sizeof b, fmt, n);
    return b;
}

// Named as families: a folder or stem and a numbered or listed ending.
std::vector<std::string> Families() {
    // Collects every family path in the order the loops below build them; some paths, such as
    // gfx/ring/k-05.png and gfx/ring/k-black.png, also appear in kNamed and are simply checked a
    // second time.
    std::vector<std::string> v;
    // The ring game's six spell counters, five frames each.
    for (int k = 1; k <= 6; ++k)
        for (int f = 0; f <= 4; ++f) v.push_back(Num("gfx/ring-game/s%d_", k) + Num("%04d.png", f));
    // The spheres' balls and symbols by picture number, and the empty ball.
    for (int n = 1; n <= 15; ++n) {
        // %02d pads to two digits, so n = 5 gives "gfx/ring/k-05.png" and n = 15 gives
        // "gfx/ring/k-15.png", matching how kNamed spells the same files.
        v.push_back(Num("gfx/ring/k-%02d.png", n));
        v.push_back(Num("gfx/ring/s-%02d.png", n));
    }
    // The empty ball has no number, so it is added outside the numbered loop.
    v.push_back("gfx/ring/k-black.png");
    // Timer frames are not padded: n = 7 gives "gfx/timer/frame7.png" and n = 30 gives
    // "frame30.png".
    for (int n = 1; n <= 30; ++n) v.push_back(Num("gfx/timer/frame%d.png", n));
    // Sixteen frames, 0 through 15, for each of the two boss effect sets, 32 paths in all.
    for (int i = 0; i <= 15; ++i) {
        // %04d pads to four digits, so i = 12 gives "gfx/boss/boss-ef0012.png".
        v.push_back(Num("gfx/boss/boss-ef%04d.png", i));
        v.push_back(Num("gfx/boss/boss-efm%04d.png", i));
    }
    // These boards are .jpg files, while kNamed lists deska-1 as a .png, so both the .png and the
    // .jpg file of board 1 must exist.
    for (int n = 1; n <= 9; ++n) v.push_back(Num("gfx/bg/deski/deska-%d.jpg", n));
    // The board frame's tiles, one set a cell size under the same names.
    for (const char* dir : {"gfx/ramka/", "gfx/ramka-40x40/"}) {
        // Seven tile stems, each with a plain file and a "-p" file, give 14 paths per folder and
        // 28 across the two folders.
        for (const char* n : {"1a", "1b", "2a", "2b", "3a", "3b", "3c"}) {
            // dir already ends in '/', so the stem is joined straight on, giving for example
            // "gfx/ramka-40x40/3c.png".
            v.push_back(std::string(dir) + n + ".png");
            v.push_back(std::string(dir) + n + "-p.png");
        }
        // Four corners times three variants give 12 paths per folder; the empty variant yields the
        // plain name, such as "gfx/ramka/1b-lg.png", and "_v2" yields "gfx/ramka/1b-lg_v2.png".
        for (const char* c : {"lg", "rg", "ld", "rd"})
            for (const char* variant : {"", "_v2", "_v3"}) v.push_back(std::string(dir) + "1b-" + c + variant + ".png");
    }
    // The menu window's caption bank, every entry it loads.
    for (const char* c : {"playQ_07", "menu-exit", "menu-resume", "menu-new-game", "menu-main", "menu-options",
                          "menu-quit-game", "menu-restart", "menu-next", "menu-prev", "menu-yes", "menu-no",
                          "menu-quit-q", "menu-gallery", "menu-options-big", "menu-resume-small", "menu-back2game",
                          "menu-music-vol", "menu-sound-vol", "menu-fullscreen", "menu-easy", "menu-normal",
                          "menu-hard", "playQ_03", "menu-timeattack", "menu-endless", "menu-combat",
                          "menu-play-puzzles", "menu-hiscores", "menu-credits", "menu-quest-lvl", "menu-timed-lvl",
                          "menu-endless-lvl", "help", "menu-play", "menu-back"})
        v.push_back(std::string("gfx/fonts/") + c + ".png");
    // The families come to 220 paths: 30 spell frames, 30 balls and symbols, the empty ball, 30
    // timer frames, 32 boss frames, 9 boards, 52 frame tiles and 36 captions.
    return v;
}

// Decides how a path is checked: pictures go through the game's loader, and everything else only
// has to exist.
bool IsPicture(const std::string& p) {
    // All three extensions are four characters long, so a single comparison of the last four
    // characters covers each one; ".jpeg" or ".PNG" would not match and would fall to the plain
    // existence check.
    for (const char* ext : {".png", ".jpg", ".jp2"})
        if (p.size() > 4 && p.compare(p.size() - 4, 4, ext) == 0) return true;
    // Fonts, sounds and archives (.ttf, .ogg, .bca) end up here.
    return false;
}

TEST(FixedPaths, TheAssetToolMakesEveryFileTheGameNamesByAFixedPath) {
    // The platform's test state is reset before the directory change and before any picture is
    // loaded through plat::LoadPixmap.
    plat::testing::Reset();
    // Every path in both lists is relative, so they all resolve against the game folder; the
    // change of directory holds for the rest of the process.
    fs::current_path(QUILL_GAME_DIR);
    std::vector<std::string> all(std::begin(kNamed), std::end(kNamed));
    // Families() is built once and then appended to the named list, so a path found in both lists
    // is checked twice.
    const std::vector<std::string> families = Families();
    all.insert(all.end(), families.begin(), families.end());
    // The families alone give 220 paths, so this bound also needs kNamed to supply more than 280
    // entries; it fails if either list has been cut short by mistake.
    ASSERT_GT(all.size(), 500u);
    // Each absent path is added on its own indented line, so a single failure reports every
    // missing file instead of stopping at the first one.
    std::string missing;
    for (const std::string& path : all) {
        // A picture counts as present only if the loader returns a pixmap, which lets a ".jp2"
        // name be met by its PNG; any other file must be a regular file, so a directory of that
        // name does not count.
        const bool there = IsPicture(path) ? plat::LoadPixmap(path) != nullptr : fs::is_regular_file(path);
        if (!there) missing += "\n  " + path;
    }
    // Comparing against the empty string makes gtest print the whole collected list when the check
    // fails.
    EXPECT_EQ(missing, "") << "named by a fixed path but not made:";
}

}  // namespace
