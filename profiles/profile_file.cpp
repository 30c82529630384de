// Index: scrambling · in-place scrambling of a file · TProfile load and save ·
//        keys
#include "profiles/profile_file.h"

#include <cmath>
#include <utility>

#include "core/own_file.h"
#include "core/saved_numbers.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/text.h"

// ---- scrambling ----------------------------------------------------------------------------

std::string ScrambleProfileText(const std::string& clear) {
    std::string out;
    out.reserve(clear.size() * 4);
    int factor = 1;
    for (unsigned char b : clear) {
        const uint32_t v = static_cast<uint32_t>(b) * static_cast<uint32_t>(factor);
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>((v >> 16) & 0xFF);
        out += static_cast<char>((v >> 24) & 0xFF);
        factor = factor == 10 ? 1 : factor + 1;
    }
    return out;
}

namespace {

int32_t LittleInt(const std::string& bytes, size_t at) {
    const uint32_t u = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    return static_cast<int32_t>(u);
}

}  // namespace

bool UnscrambleProfileBytes(const std::string& scrambled, std::string& clear, std::string* problem) {
    clear.clear();
    auto fail = [&](const std::string& why) {
        clear.clear();
        if (problem) *problem = why;
        return false;
    };
    if (scrambled.size() % 4 != 0) return fail("its length is not a whole number of stored values");
    clear.reserve(scrambled.size() / 4);
    int factor = 1;
    for (size_t at = 0; at < scrambled.size(); at += 4) {
        const int32_t v = LittleInt(scrambled, at);
        // A value our writer never makes means the file is damaged (or not
        // a profile): loading it would hand the game guessed bytes.
        if (v < 0 || v > 255 * factor || v % factor != 0)
            return fail("the value at byte " + std::to_string(at) + " is not one the game writes");
        clear += static_cast<char>(v / factor);
        factor = factor == 10 ? 1 : factor + 1;
    }
    return true;
}

// ---- in-place scrambling of a file --------------------------------------------------------

namespace {

std::string DescrambleLoosely(const std::string& scrambled) {
    std::string clear;
    int factor = 1;
    // A last value cut short is not read.
    for (size_t at = 0; at + 4 <= scrambled.size(); at += 4) {
        const int32_t q = LittleInt(scrambled, at) / factor;
        clear += static_cast<char>(q & 0xFF);
        factor = factor == 10 ? 1 : factor + 1;
    }
    return clear;
}

int RewriteFile(const std::string& path, std::string (*transform)(const std::string&), const char* what) {
    std::string bytes;
    const OwnFileRead r = ReadOwnFile(path, bytes);
    if (r != OwnFileRead::Ok) {
        plat::Print(std::string(what) + ": " + OwnFileProblem(r, path));
        return 0;
    }
    if (!WriteOwnFileAtomically(path, transform(bytes)))
        plat::Print(std::string(what) + ": cannot write " + path + "; it was left as it was");
    return 0;
}

}  // namespace

int EncryptFile(const std::string& path) { return RewriteFile(path, ScrambleProfileText, "EncryptFile"); }
int DecryptFile(const std::string& path) { return RewriteFile(path, DescrambleLoosely, "DecryptFile"); }

// ---- TProfile load and save ----------------------------------------------------------------

TProfilePtr TProfile::Create(const std::string& path, std::string* problem) {
    std::string bytes;
    const OwnFileRead r = ReadOwnFile(path, bytes);
    if (r != OwnFileRead::Ok) {
        if (problem) *problem = OwnFileProblem(r, path);
        return nullptr;
    }
    return FromBytes(path, bytes, problem);
}

TProfilePtr TProfile::FromBytes(const std::string& path, const std::string& scrambled, std::string* problem) {
    std::string clear, why;
    if (!UnscrambleProfileBytes(scrambled, clear, &why)) {
        if (problem) *problem = "The profile " + path + " is damaged: " + why + ".";
        return nullptr;
    }
    auto p = std::make_shared<TProfile>();
    p->path = path;
    p->onDisk_ = scrambled;
    p->name = plat::StripExt(plat::StripDir(path));
    p->config = CreateTSCFile();
    try {
        LoadTSCFile(p->config, plat::CreateMemoryStream(clear));
    } catch (const TSCError& e) {
        if (problem) *problem = "The profile " + path + " is damaged: " + e.Text();
        return nullptr;
    } catch (const plat::StreamReadError& e) {
        if (problem) *problem = "The profile " + path + " is damaged: " + e.what();
        return nullptr;
    }
    // Keys are written only under a group that exists: without it every
    // save would write an empty file, which the next listing deletes.
    bool hasGroup = false;
    for (const TTSCGroupPtr& g : *p->config->groups)
        if (g && g->parentPath.empty() && plat::Lower(g->name) == "profile") hasGroup = true;
    if (!hasGroup) CreateTSCGroup(p->config, "", kGroup);
    return p;
}

bool TProfile::CreateNew(const std::string& path, const std::string& portalName) {
    TProfile p;
    p.path = path;
    p.config = CreateTSCFile();
    CreateTSCGroup(p.config, "", kGroup);
    p.SetString("PortalName", portalName);
    return p.Save();
}

std::string TProfile::ClearText() const { return config ? config->SaveToString() : std::string(); }

bool TProfile::Save(std::string* why) {
    if (!config) return false;
    std::string cause;
    if (noticeUp_) {
        // Asked by the end of a close request made under the notice: what
        // memory holds may be half read, and the file stays as it is. No
        // fault to tell the player on the way out.
        plat::Print("The profile " + path + " was left as it was: the game ended while its damage was being told");
        return true;
    }
    if (damaged_) {
        // The damaged text is what the player might yet recover from: it
        // goes beside the file before anything is written over it.
        const std::string kept = KeepOwnFileCopy(path, onDisk_, &cause);
        if (kept.empty()) {
            cause = "no copy of its damaged text could be kept beside it: " + cause;
            plat::Print("The profile " + path + " was not written: " + cause);
            if (why) *why = cause;
            return false;
        }
        plat::Print("The damaged profile " + path + " is kept as it was in " + kept);
        damaged_ = false;
    }
    const std::string bytes = ScrambleProfileText(ClearText());
    if (!WriteOwnFileAtomically(path, bytes, &cause)) {
        plat::Print("The profile " + path + " could not be written (" + cause + "); the file on disk was left as it was");
        if (why) *why = cause;
        return false;
    }
    onDisk_ = bytes;
    return true;
}

// ---- keys -------------------------------------------------------------------------------------

int TProfile::SetNumber(const std::string& key, int32_t value) {
    SetTSCNumberKey(config, kGroup, key, static_cast<float>(value), 0);
    return 0;
}

namespace {

// What the player reads for the keys a damaged quest is told by.
std::string KeyWords(const std::string& key) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"level", "the quest's level"},
        {"gameState", "the quest's state"},
        {"pointsActual", "the points of the level in play"},
        {"pointsTotal", "the quest's points"},
        {"difficulty", "the difficulty"},
    };
    for (const auto& [k, words] : kWords)
        if (key == k) return words;
    return key;
}

std::string UsedWords(const std::string& key, int32_t used) {
    if (key == "gameState" && used == 2) return "the quest goes on from the map of its saved level";
    if (key == "difficulty") return "it is now " + std::string(used == 1 ? "easy" : used == 3 ? "hard" : "normal");
    return "it is now " + std::to_string(used);
}

bool HoldsAQuestKey(const TTSCFile& config) {
    for (const TTSCKeyPtr& k : *config.keys) {
        if (!k || plat::Lower(k->path) != "profile") continue;
        const TSavedNumberRange* r = SavedNumberRange(k->name);
        if (r && r->inEveryQuest) return true;
    }
    return false;
}

}  // namespace

void TProfile::NoteDamage(const std::string& key, const std::string* found, int32_t used) {
    damaged_ = true;
    untold_.push_back(KeyWords(key) + (found ? " read \"" + *found + "\"" : " was missing") + "; " +
                      UsedWords(key, used) + ".");
    plat::Print("Profile " + name + ": " + key +
                (found ? "=\"" + *found + "\" is not what the game writes" : " is missing beside the rest of the quest") +
                "; " + std::to_string(used) + " is used");
    // Whatever saves this profile next writes what the game used.
    SetNumber(key, used);
}

int32_t TProfile::GetNumber(const std::string& key, bool* damaged) {
    if (damaged) *damaged = false;
    const TSavedNumberRange* range = SavedNumberRange(key);
    const TTSCKeyPtr k = config->ResolveKey(kGroup, key);
    if (!k) {
        // A file that holds any key of the quest holds them all: one of them
        // gone is damage, never a quest that was not there. A file without
        // any (the bare one a new profile starts as) is a new player.
        if (!range || !range->inEveryQuest || !HoldsAQuestKey(*config))
            return plat::TruncToInt(GetTSCNumberKey(config, kGroup, key, 0));
        const int32_t used = plat::TruncToInt(range->fallback);
        NoteDamage(key, nullptr, used);
        if (damaged) *damaged = true;
        return used;
    }
    // Every saved number passes here: whatever the file says, the game only
    // ever meets one it could have written itself.
    const std::string text = k->Value(0);
    const double number = TSCTextToNumber(text);
    if (!range) return plat::TruncToInt(SaneSavedNumber(key, number));
    // A text without digits reads as 0, which may be a real choice ("no
    // quest saved"): it is damage, and the key's fallback decides.
    const double raw = TSCTextHasNumber(text) ? number : std::nan("");
    const double sane = SaneSavedNumber(key, raw, [this](const std::string& other) {
        const TTSCKeyPtr held = config->ResolveKey(kGroup, other);
        return held && !held->Value(0).empty();
    });
    const int32_t value = plat::TruncToInt(sane);
    if (sane == raw) return value;
    if (damaged) *damaged = true;
    NoteDamage(key, &text, value);
    return value;
}

std::string TProfile::TakeDamageNotice() {
    if (untold_.empty()) return {};
    std::string text = "The profile " + name + " was damaged; the game goes on with what it could read:";
    for (const std::string& line : untold_) text += "\n- " + line;
    text += "\nA copy of the file as it was is kept beside it when the game next saves it.";
    untold_.clear();
    return text;
}

int TProfile::SetString(const std::string& key, const std::string& value) {
    SetTSCStringKey(config, kGroup, key, value, 0);
    return 0;
}

std::string TProfile::GetString(const std::string& key) { return GetTSCStringKey(config, kGroup, key, 0); }

namespace {

bool InProfileGroup(const TTSCKey& k) { return plat::Lower(k.path) == "profile"; }

}  // namespace

int TProfile::SetList(const std::string& key, const std::vector<std::string>& list) {
    TTSCKeyPtr old;
    for (const TTSCKeyPtr& k : *config->keys)
        if (k && k->name == key && InProfileGroup(*k)) {
            old = k;
            break;
        }
    if (old) config->keys->Remove(old);
    size_t n = list.size();
    if (n > static_cast<size_t>(TTSCKey::kMaxValues)) {
        // A key holds 100 values; writing more would make a file that does
        // not load again.
        plat::Print("Profile list " + key + " holds " + std::to_string(n) + " entries; only the first " +
                    std::to_string(TTSCKey::kMaxValues) + " are kept");
        n = TTSCKey::kMaxValues;
    }
    for (size_t i = 0; i < n; ++i) SetTSCStringKey(config, kGroup, key, list[i], static_cast<int>(i));
    return 0;
}

std::vector<std::string> TProfile::GetList(const std::string& key) {
    std::vector<std::string> out;
    for (const TTSCKeyPtr& k : *config->keys)
        if (k && k->name == key && InProfileGroup(*k)) {
            for (int i = 0; i < k->valueCount && i < TTSCKey::kMaxValues; ++i) out.push_back(k->Value(i));
            break;
        }
    return out;
}
