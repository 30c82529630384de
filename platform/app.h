// Process life: the title, the end of the program, fatal errors, messages.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace plat {

// A fatal error raised by RuntimeError (or by the platform itself). When
// nothing catches it, RunGame writes its text to standard error and the
// process ends with status -1.
class RuntimeErrorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The player was already shown the text (Notify): the end of the run
    // does not print it a second time.
    bool told = false;
};

// Thrown by End() under the headless backend so a test can see the game
// asked to finish; the real backend exits the process instead.
class EndRequested : public std::exception {
public:
    const char* what() const noexcept override { return "End"; }
};

void SetAppTitle(const std::string& title);
const std::string& AppTitle();
// Full path of the running executable.
std::string AppFile();
// The folder that holds the executable; RunGame makes it the working folder.
std::string AppDir();

// Handlers run once at every end of the program. The argument is true when
// the program ends through End(), false when an uncaught error ends it.
void OnEnd(std::function<void(bool viaEnd)> handler);

[[noreturn]] void End();
[[noreturn]] void RuntimeError(const std::string& text);

// A modal alert with the application title and one "OK" button, its text
// wrapped to kNoticeColumns. When the system cannot show its box, the text
// also goes to standard error and the game shows it in its own window, with
// an OK, waited for the same way; before the window opens it waits and is
// shown as soon as the window opens. With the environment variable
// QUILL_NOTIFY_STDERR set (tests) the text goes to standard error only. A
// close request while the notice is up ends the program as End() does,
// without waiting for a system box; while the end handlers run (the end's
// saves), it answers the notice instead, and the handlers go on.
void Notify(const std::string& text, int serious = 0);
// Wide enough for a sentence, narrow enough that a box of it fits the
// smallest screen the game runs on.
constexpr size_t kNoticeColumns = 72;
// text with each line broken at spaces to at most columns characters (a
// longer word cut across lines); its own line breaks stay. A file path in
// it ("/…", "~/…", "C:\…") is never broken at a space inside it: one wider
// than a line breaks after a separator, and inside a folder or name only
// when that alone is wider.
std::string WrapNoticeText(const std::string& text, size_t columns);
// The same with the width of a line measured by width (pixels of a font,
// say) against limit.
std::string WrapText(const std::string& text, int limit, const std::function<int(const std::string&)>& width);
// A diagnostic line on standard output.
void Print(const std::string& text);

// Runs the game's entry: sets the working folder to AppDir(), calls body, and
// turns an uncaught error into "text on stderr, OnEnd handlers, exit -1";
// a normal return behaves as End(). Returns the exit status under the
// headless backend (where nothing exits the process).
int RunGame(int argc, char** argv, const std::function<void()>& body);

namespace detail {
// Runs the OnEnd handlers once (later calls do nothing).
void RunEndHandlers(bool viaEnd);
// Whether line is one file path and nothing more ("/home/…/options.tsc",
// spaces in its folders and all): a notice sets such a line apart.
bool IsPathLine(const std::string& line);
// The character that starts at byte at of a UTF-8 text, and how many bytes
// it takes: a byte that starts no valid sequence is a character of its own,
// its Latin-1 letter (a name written in another encoding still shows).
char32_t CharacterAt(const std::string& text, size_t at, size_t& length);
// Where the character after the one at byte at begins.
size_t NextCharacter(const std::string& text, size_t at);
}  // namespace detail

}  // namespace plat
