// One player's profile file: a configuration of the single group "Profile",
// stored scrambled (each clear byte times a factor cycling 1..10, written as
// a 32-bit little-endian integer), and TProfile, which holds one profile's
// configuration in memory.
//
// Files are read and unscrambled in memory and written by scrambling in
// memory, then writing a temporary file beside the profile and renaming it
// over it: a profile never lies on disk in clear text, and a failed write
// leaves the old one as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "config/tsc_file.h"

// The scrambled bytes of a clear text: four bytes per clear byte.
std::string ScrambleProfileText(const std::string& clear);
// The clear text of scrambled bytes. False (clear emptied, problem set) when
// the bytes were not made by ScrambleProfileText: a length that is not a
// multiple of four, or a stored value that is not a byte times its factor.
bool UnscrambleProfileBytes(const std::string& scrambled, std::string& clear, std::string* problem = nullptr);

// Scramble or unscramble the file at path where it lies (the bytes replaced
// through a temporary file). Unscrambling divides each value by its factor,
// truncating, and keeps the low eight bits. A file that cannot be read or
// written is left as it was, with a printed line.
int EncryptFile(const std::string& path);
int DecryptFile(const std::string& path);

class TProfile;
using TProfilePtr = std::shared_ptr<TProfile>;

class TProfile {
public:
    static constexpr const char* kGroup = "Profile";

    std::string name;  // the file name without folder and extension
    std::string path;
    TTSCFilePtr config;

    // Reads, unscrambles and parses the file, never writing it. Null, with
    // problem set to a sentence for the player, when it cannot be.
    static TProfilePtr Create(const std::string& path, std::string* problem = nullptr);
    // The same from scrambled bytes already read.
    static TProfilePtr FromBytes(const std::string& path, const std::string& scrambled, std::string* problem = nullptr);
    // Writes a new file holding only "PortalName" (overwriting any file of
    // that path: callers check first). False when it could not be written.
    static bool CreateNew(const std::string& path, const std::string& portalName);

    int SetNumber(const std::string& key, int32_t value);
    // The leading decimal number of value 0 ("12abc" reads 12, a text
    // without one 0), truncated toward zero and held to the key's saved
    // range; a missing key raises TSCError. Only keys of the saved-number
    // table are ever damaged: a text without a number, a value the game never
    // writes, or a quest key missing beside other keys (a file holding only
    // its name is a new player, not damage). Such a key alone is replaced in
    // memory by the value used, so the next save repairs it; damaged, when
    // asked, says so, and the damage is kept for the player to be told
    // (TakeDamageNotice) and for the copy Save keeps. Reading any other key
    // changes nothing.
    int32_t GetNumber(const std::string& key, bool* damaged = nullptr);
    int SetString(const std::string& key, const std::string& value);
    // "" (and a printed line) for a missing key.
    std::string GetString(const std::string& key);
    // The key removed and set again at the end with the entries as its
    // values; an empty list leaves no key. Only the first 100 entries fit a
    // key: the rest are dropped with a printed line.
    int SetList(const std::string& key, const std::vector<std::string>& list);
    // The values of the key of exactly that name; empty when there is none.
    std::vector<std::string> GetList(const std::string& key);
    // The clear text Save scrambles.
    std::string ClearText() const;
    // False when the file could not be written (the old file stays); why
    // then holds the cause in words for the player. Before the first save
    // over a file in which a number was found damaged, the file as it was
    // is kept by KeepOwnFileCopy; without that copy nothing is written. While
    // a notice of its damage is up nothing is written either, and that is no
    // failure: a close request under it ends the game with the file as it
    // was, as the load it interrupted may be half done.
    bool Save(std::string* why = nullptr);

    // The damage found and not yet told, in one text for the player naming
    // the profile, what was damaged and what the game uses now; "" when
    // there is none. Taken once: the next call answers "".
    std::string TakeDamageNotice();
    // Set while a reader takes several numbers at once: their damage is
    // told in one notice when it is done, never with half of them read.
    bool holdDamageNotice = false;
    // Held up while the player reads the damage notice.
    class NoticeUp {
    public:
        explicit NoticeUp(TProfile& p) : p_(p) { p_.noticeUp_ = true; }
        ~NoticeUp() { p_.noticeUp_ = false; }
        NoticeUp(const NoticeUp&) = delete;
        NoticeUp& operator=(const NoticeUp&) = delete;

    private:
        TProfile& p_;
    };

private:
    std::string onDisk_;  // the scrambled bytes last read or written
    bool damaged_ = false;  // since onDisk_ was read; cleared once its copy is kept
    std::vector<std::string> untold_;  // a line for each damaged key not yet told
    bool noticeUp_ = false;
    // found: the text read, null when the key was missing.
    void NoteDamage(const std::string& key, const std::string* found, int32_t used);
};
