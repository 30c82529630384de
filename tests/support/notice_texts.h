// The notices the game raises, in the shapes it builds them: a path on a
// line of its own after the sentence that leads to it, a path inside a
// sentence (or leading it), spaces in the home folder and in a file's name, a path wider
// than any line, a Windows path. Each with the paths it names, in the order
// they stand in the text.
#pragma once
#include <string>
#include <vector>

namespace quill_notices {

struct NoticeCase {
    std::string text;
    std::vector<std::string> paths;
};

inline std::vector<NoticeCase> GameNoticeTexts() {
    const std::string home = "/home/Ada O'Neil-1990/Library/Preferences/.Velmora";
    const std::string options = home + "/data/options.tsc";
    const std::string hiscores = home + "/data/hiscores.tsc";
    const std::string profile = home + "/profiles/Ada Lovelace.dat";
    const std::string huge = "/home/ada/" + std::string(90, 'n') + "/options.tsc";
    const std::string windows = "C:\\Users\\Ada O'Neil\\Saved Games\\Velmora\\options.tsc";
    return {
        {"The options file could not be read whole:\n" + options +
             "\nThe line 'musicVol=0.25%%' is not a setting the game knows.\nIts old text is kept as\n" + options +
             ".damaged-0001",
         {options, options + ".damaged-0001"}},
        {"The file " + options + " does not exist.", {options}},
        {options + " is not a file the game can read.", {options}},
        {"The file " + options + " cannot be read: the game is not allowed to open it.", {options}},
        {"The profile " + profile + " could not be deleted.", {profile}},
        {"Your progress could not be saved to " + profile +
             ": No space left on device.\nThe file on disk was left as it was.",
         {profile}},
        {"all 5 names for copies beside it (" + options + ".bad to " + options +
             ".bad5) hold copies kept earlier; move or delete the old ones",
         {options + ".bad", options + ".bad5"}},
        {"A copy of the damaged hiscore file is kept as " + home + "/data/hiscores.tsc.bad.",
         {home + "/data/hiscores.tsc.bad"}},
        {"The settings cannot be saved: the folder\n" + home + "/data\ncannot be written to.", {home + "/data"}},
        {"The file " + huge + " does not exist.", {huge}},
        {"The file " + windows + " does not exist.", {windows}},
        {"The game cannot create its preferences folder:\n" + home +
             "\nCheck that your home folder can be written to. The game will close.",
         {home}},
        {"The hiscore file is damaged and could not be read whole:\n" + hiscores +
             "\nERROR: line 4, position 12: '=' expected\n3 entries could still be read and are kept; what the "
             "broken lines held is left out.",
         {hiscores}},
        {"The hiscore file held 2 damaged entries, left out:\n" + hiscores +
             "\nThe file is kept beside it as " + hiscores + ".damaged-0002.",
         {hiscores, hiscores + ".damaged-0002"}},
        {"The options file cannot be used:\n" + windows + "\n\nThe game plays on its default settings.", {windows}},
    };
}

}  // namespace quill_notices
