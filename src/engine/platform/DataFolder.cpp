#include "engine/platform/DataFolder.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kOrg = "Brindlecote";
constexpr const char* kApp = "Brindlecote";

fs::path& Override() {
    static fs::path folder;
    return folder;
}

bool IsAbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/';
}

fs::path WithoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return fs::path(p);
}

fs::path FromPasswordDatabase() {
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return fs::path(pw->pw_dir) / ".local/share" / kOrg / kApp;
    return fs::current_path() / "brindlecote-data";
}
}  // namespace

void SetDataFolderOverride(const fs::path& folder) {
    Override() = folder;
}

fs::path DataFolder() {
    if (!Override().empty()) return Override();

    // SDL pastes these variables in front of the folder name without checking them.
    if (std::getenv("XDG_DATA_HOME") && !IsAbsoluteVariable("XDG_DATA_HOME")) ::unsetenv("XDG_DATA_HOME");
    if (IsAbsoluteVariable("XDG_DATA_HOME") || IsAbsoluteVariable("HOME")) {
        if (char* pref = SDL_GetPrefPath(kOrg, kApp)) {
            fs::path folder = WithoutTrailingSlash(pref);
            SDL_free(pref);
            return folder;
        }
        Log::Warning("No preference folder from SDL ({}); using the account's home folder", SDL_GetError());
    }
    fs::path folder = FromPasswordDatabase();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Warning("Cannot create the data folder {}: {}", folder.string(), ec.message());
    return folder;
}

}  // namespace engine
