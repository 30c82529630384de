#include "core/options.h"

#include <string>
#include <vector>

#include "config/tsc_file.h"
#include "core/globals.h"
#include "core/own_file.h"
#include "core/prefs.h"
#include "core/saved_numbers.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/text.h"

// Made before main with the defaults, so a volume is read from it whenever a
// sound plays; start-up replaces it and Load fills it with the player's.
std::shared_ptr<TOptions> options = std::make_shared<TOptions>();
TOptionsLinks optionsLinks;

namespace {
const char* const kGroup = "Settings";

int ProfileCount() { return optionsLinks.profileCount ? optionsLinks.profileCount() : 0; }
int CurrentLevel() { return optionsLinks.currentLevel ? optionsLinks.currentLevel() : 0; }
std::string CurrentProfileName() {
    return optionsLinks.currentProfileName ? optionsLinks.currentProfileName() : std::string();
}
}  // namespace

std::string TOptions::Path() { return myDocsFolder + "/data/options.tsc"; }

namespace {
// The default file's settings, as a configuration.
TTSCFilePtr DefaultOptions() {
    TTSCFilePtr f = CreateTSCFile();
    CreateTSCGroup(f, "", kGroup);
    SetTSCNumberKey(f, kGroup, "screenMode", 0.0f, 0);
    SetTSCNumberKey(f, kGroup, "musicVol", 0.5f, 0);
    SetTSCNumberKey(f, kGroup, "soundVol", 0.7f, 0);
    SetTSCNumberKey(f, kGroup, "startingLevel", -1.0f, 0);
    SetTSCStringKey(f, kGroup, "lastProfile", "Tolvenk", 0);
    return f;
}

bool WriteOptionsFile(const TTSCFilePtr& f, const std::string& path) {
    if (WriteOwnFileAtomically(path, f->SaveToString())) return true;
    plat::Print("Options: cannot write " + path + "; it was left unchanged");
    return false;
}

// The settings, with the words the player reads for them.
struct Setting {
    const char* key;
    const char* words;
};
const Setting kSettings[] = {{"screenMode", "display mode"},
                             {"musicVol", "music volume"},
                             {"soundVol", "sound volume"},
                             {"startingLevel", "starting level"}};

const char* const kLastProfileWords = "the player last chosen";

// Whether a line of text begins with the key name (A-Z folded, as lookups
// fold it), whatever the rest of the line holds.
bool HoldsKeyLine(const std::string& text, const std::string& key) {
    const std::string name = plat::Lower(key);
    size_t at = 0;
    while (at < text.size()) {
        const size_t first = text.find_first_not_of(" \t\r", at);
        if (first == std::string::npos) break;
        if (plat::Lower(text.substr(first, name.size())) == name) {
            const size_t after = first + name.size();
            const size_t next = text.find_first_not_of(" \t", after);
            if (next != std::string::npos && text[next] == '=') return true;
        }
        const size_t end = text.find('\n', first);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

// What a text that does not read whole still holds of the settings. Each
// pass takes the keys the reader finished before its error, then the line
// that error names is taken out and the rest read again: one broken line
// costs only the settings written on it. A key is taken as written, from
// the first pass that finished it, and one cut short is not taken at all.
TTSCFilePtr SettingsStillReadable(std::string text) {
    TTSCFilePtr out = CreateTSCFile();
    CreateTSCGroup(out, "", kGroup);
    std::vector<std::string> keys = {"lastProfile"};
    for (const Setting& s : kSettings) keys.emplace_back(s.key);
    ReadPastBrokenLines(std::move(text), [&](const TTSCParser& parser, bool, const std::string&) {
        for (const std::string& key : keys) {
            TTSCKeyView found;
            if (out->ResolveKey(kGroup, key) || !parser.store->FindKey(kGroup, key, found) || found.Count() < 1)
                continue;
            SetTSCStringKey(out, kGroup, key, found.Value(0), 0);
        }
    });
    return out;
}

// What the notice of a damaged file says became of the settings: never that
// one was kept that was not.
std::string WhatWasKept(const std::vector<std::string>& kept, const std::vector<std::string>& lost) {
    auto join = [](const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
        return out;
    };
    if (kept.empty()) return "None of its settings could be read: all are back to their defaults.";
    if (lost.empty()) return "All its settings could still be read and are kept.";
    return "Kept from it: " + join(kept) + ".\nBack to their defaults: " + join(lost) + ".";
}
}  // namespace

int TOptions::Load() {
    loaded = false;
    fileLeftAlone = false;
    const std::string path = Path();
    std::string bytes;
    OwnFileRead got = ReadOwnFile(path, bytes);
    // Set when the first-start file could not be written: the game plays on
    // its values all the same.
    bool unsaved = false;
    if (got == OwnFileRead::Missing) {
        if (CreateOptionsFile() == 0) {
            got = ReadOwnFile(path, bytes);
        } else {
            bytes = DefaultOptions()->SaveToString();
            got = OwnFileRead::Ok;
            unsaved = true;
        }
    }
    // The first problem met, for the message; empty while the file reads well.
    std::string problem;
    // The bytes were read but do not make complete settings: only such a file
    // is rewritten, its old text kept beside it.
    bool damaged = false;
    // The settings read from it and those it did not give, for that message.
    std::vector<std::string> kept, lost;
    if (got != OwnFileRead::Ok) {
        // Whatever is there is not ours to replace: it may be the player's
        // good file behind a permission or a mistake.
        problem = OwnFileProblem(got, path);
        fileLeftAlone = true;
    }
    try {
        tscFile = CreateTSCFile();
        if (got == OwnFileRead::Ok) {
            try {
                LoadTSCFile(tscFile, plat::CreateMemoryStream(bytes));
            } catch (const TSCError& e) {
                problem = e.what();
                damaged = true;
                tscFile = SettingsStillReadable(bytes);
            }
            // Each setting stands alone: one the file lacks keeps the value
            // held now, and the others still read, each within its range.
            auto read = [&](const Setting& setting, auto store) {
                try {
                    store(static_cast<float>(
                        SaneSavedNumber(setting.key, GetTSCNumberKey(tscFile, kGroup, setting.key, 0))));
                    kept.emplace_back(setting.words);
                } catch (const TSCError& e) {
                    if (problem.empty()) problem = e.what();
                    damaged = true;
                    lost.emplace_back(setting.words);
                }
            };
            read(kSettings[0], [this](float v) { screenMode = plat::TruncToInt(v); });
            read(kSettings[1], [this](float v) { musicVol = v; });
            read(kSettings[2], [this](float v) { soundVol = v; });
            read(kSettings[3], [this](float v) { startingLevel = plat::TruncToInt(v); });
            // The player last chosen counts as a setting too, once the file
            // holds it: a broken line of it is no setting kept.
            if (tscFile->ResolveKey(kGroup, "lastProfile")) kept.emplace_back(kLastProfileWords);
            else if (HoldsKeyLine(bytes, "lastProfile")) lost.emplace_back(kLastProfileWords);
        }
        if (ProfileCount() > 0) {
            const std::string last = GetTSCStringKey(tscFile, kGroup, "lastProfile", 0);
            if (optionsLinks.selectProfile) optionsLinks.selectProfile(last);
        }
    } catch (const plat::EndRequested&) {
        throw;
    } catch (const plat::RuntimeErrorException&) {
        // A deliberate end of the program: it ends with the file untouched,
        // as Load has not finished.
        throw;
    } catch (const std::exception& e) {
        // Out of memory or the like: no fault of the file, which stays as it is.
        problem = OwnFileProblem(got, path);
        if (problem.empty()) problem = "The file " + path + " could not be read: " + e.what();
        damaged = false;
        unsaved = false;
        fileLeftAlone = true;
    }
    tscFile.reset();
    if (unsaved) {
        plat::Notify("The settings cannot be saved: the folder\n" + plat::ExtractDir(path) +
                         "\ncannot be written to. The game plays on its first-start settings.",
                     0);
    } else if (fileLeftAlone) {
        plat::Notify("The options file cannot be used:\n" + problem +
                         "\nThe game plays on its default settings and leaves the file as it is.",
                     0);
    } else if (damaged) {
        // The old text goes beside it first, never over a copy kept
        // earlier; without that copy the file stays.
        std::string why;
        const std::string copy = KeepOwnFileCopy(path, bytes, &why);
        const std::string told = "The options file could not be read whole:\n" + path + "\n" + problem + "\n" +
                                 WhatWasKept(kept, lost);
        if (!copy.empty()) {
            plat::Notify(told + "\nIts old text is kept as\n" + copy, 0);
            // Rewrite it whole now, so the next start reads a complete file.
            SaveOptionsOnly();
        } else {
            fileLeftAlone = true;
            plat::Notify(told + "\nThe file is left as it is, as no copy of it could be kept: " + why + ".", 0);
        }
    }
    loaded = true;
    return 0;
}

int TOptions::SaveOptionsOnly() {
    tscFile = CreateTSCFile();
    CreateTSCGroup(tscFile, "", kGroup);
    SetTSCNumberKey(tscFile, kGroup, "screenMode", static_cast<float>(screenMode), 0);
    SetTSCNumberKey(tscFile, kGroup, "musicVol", musicVol, 0);
    SetTSCNumberKey(tscFile, kGroup, "soundVol", soundVol, 0);
    SetTSCNumberKey(tscFile, kGroup, "startingLevel", static_cast<float>(CurrentLevel()), 0);
    if (ProfileCount() > 0) SetTSCStringKey(tscFile, kGroup, "lastProfile", CurrentProfileName(), 0);
    std::string why;
    if (!fileLeftAlone && !WriteOwnFileAtomically(Path(), tscFile->SaveToString(), &why))
        notices.Report("The settings could not be saved to " + Path() + ": " + why +
                       ".\nThe file on disk was left as it was.");
    tscFile.reset();
    return 0;
}

int TOptions::Save() {
    SaveOptionsOnly();
    // Board, held block, puzzles, profile, spells, level statistics and
    // spheres, even when the current level is a puzzle or a ring game.
    if (saveToProfile != 0 && optionsLinks.saveGame) optionsLinks.saveGame();
    return 0;
}

int TOptions::CreateOptionsFile() {
    tscFile = DefaultOptions();
    const bool written = WriteOptionsFile(tscFile, Path());
    tscFile.reset();
    return written ? 0 : -1;
}

int saveOptions() {
    options->Save();
    return 0;
}

void saveOnEnd(bool viaEnd) {
    // Until Load has finished, the fields hold the construction values, not
    // the player's: writing them would replace a good file.
    if (options->loaded) {
        if (viaEnd) saveOptions();
        else options->SaveOptionsOnly();
    }
    plat::ShowMouse();
}

float MusicVolume() { return options->musicVol; }
float SoundVolume() { return options->soundVol; }
