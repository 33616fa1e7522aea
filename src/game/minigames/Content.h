#pragma once
// Reading the mini-games' content data (assets/data/catch.json, puzzle.json, bar.json): the shared
// steps of their loaders. A problem is one line naming the file and the entry; the loaders skip what
// is wrong, keep the rest, and log every problem as a warning.
//
//   minigames::ContentFile file = minigames::ReadContent("catch.json");
//   if (file.root.is_object()) { float s; if (!file.Number(file.root, "spawnInterval", s, 0.1f, 60)) ... }
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace minigames {

// The most entries a list of a content file may have: the shipped ones have a dozen. More are
// not read, with a warning (they cost the scene's build and unload, not the game).
inline constexpr std::size_t kMaxListEntries = 1000;

struct ContentFile {
    std::string file;     // the file's name, for the problems
    nlohmann::json root;  // the parsed object; null when the file is missing or not an object
    std::vector<std::string> problems;

    void Problem(std::string_view where, std::string_view what);
    // An optional number at `key`: true when absent (out untouched) or a number within [min, max];
    // otherwise a problem and false.
    bool Number(const nlohmann::json& object, std::string_view where, const char* key, float& out, float min,
                float max);
    // A required, non-empty "name".
    bool Name(const nlohmann::json& object, std::string_view where, std::string& out);
    // How many entries of `list` are read: all of them, or kMaxListEntries with a problem.
    std::size_t Entries(const nlohmann::json& list, std::string_view where);
    // A required resource path at `key` that starts with `prefix` and stays inside the assets folder.
    bool Path(const nlohmann::json& object, std::string_view where, const char* key, std::string_view prefix,
              std::string& out);
    // A required picture under "Images/": a Path that, in a file read from the assets folder, also
    // loads, so that nothing invisible falls, waits at the bar or lies on the board.
    bool Picture(const nlohmann::json& object, std::string_view where, const char* key, std::string& out);

    bool checkPictures = false;  // set for the game's own files; text parsed on its own has no folder
};

// Reads and parses assets/data/<name> (under the resources' assets folder); its pictures are checked.
ContentFile ReadContent(std::string_view name);
// Parses text that came from `name`. Text that nests deeper than any content does is refused (a
// copy of it would recurse past the stack); a NUL byte ends the text, with a problem.
ContentFile ParseContent(std::string_view text, std::string_view name);

void LogProblems(const std::vector<std::string>& problems);

// Reads assets/data/<name> into a game's content with its reader, and logs the problems found.
template <class Content>
Content LoadContent(std::string_view name, Content (*read)(ContentFile)) {
    Content content = read(ReadContent(name));
    LogProblems(content.problems);
    return content;
}

}  // namespace minigames
