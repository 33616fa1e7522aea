#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFolder = "brindlecote";
// The folder of earlier builds: an organisation folder with the game's folder inside, both named
// Brindlecote.
constexpr const char* kOldParent = "Brindlecote";
constexpr const char* kOldFolder = "Brindlecote";
// A move in progress: the old folder is renamed here first, so that on a file system that ignores
// case (where "Brindlecote" and "brindlecote" are one name) the parent can be removed before the
// folder takes its new name. A start that finds it finishes the move.
constexpr const char* kMoving = ".brindlecote-moving";

fs::path& Override() {
    static fs::path folder;
    return folder;
}

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    std::string p = value;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// An XDG base folder: the variable when it names an absolute path, else that folder under the home
// ($HOME, or the account's home from the password database).
fs::path XdgHome(const char* variable, const char* underHome) {
    if (std::string xdg = AbsoluteVariable(variable); !xdg.empty()) return xdg;
    if (std::string home = AbsoluteVariable("HOME"); !home.empty()) return fs::path(home) / underHome;
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return fs::path(pw->pw_dir) / underHome;
    return {};
}

fs::path DataHome() {
    return XdgHome("XDG_DATA_HOME", ".local/share");
}
fs::path CacheHome() {
    return XdgHome("XDG_CACHE_HOME", ".cache");
}

// Earlier versions kept the window's rasters in data/rasters: only files they wrote there go.
void RemoveOldRasters(const fs::path& data) {
    const fs::path old = data / "rasters";
    std::error_code ec;
    if (!fs::is_directory(old, ec)) return;
    for (const auto& e : fs::directory_iterator(old, ec))
        if (e.path().extension() == ".raster") fs::remove(e.path(), ec);
    if (fs::is_empty(old, ec) && !ec) fs::remove(old, ec);
}

bool IsEmptyFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && fs::is_empty(p, ec) && !ec;
}

// Moves base/Brindlecote/Brindlecote to base/brindlecote when only the old one holds data. Returns
// the folder to use: the new one, or the old one when it could not be moved.
fs::path MoveOldFolder(const fs::path& base) {
    const fs::path folder = base / kFolder;
    const fs::path oldParent = base / kOldParent;
    const fs::path old = oldParent / kOldFolder;
    const fs::path moving = base / kMoving;
    std::error_code ec;
    const bool hasOld = fs::is_directory(old, ec);
    const bool hasMoving = fs::is_directory(moving, ec);
    if (!hasOld && !hasMoving) return folder;
    // On a case-blind file system the new name is the old parent itself, which is not data of its own.
    const bool newIsOldParent = fs::equivalent(folder, oldParent, ec);
    if (!newIsOldParent && fs::exists(folder, ec) && !IsEmptyFolder(folder)) {
        if (hasOld)
            Log::Warning(
                "Data folder: {} and the older {} both exist; using {} and leaving the older one as it is",
                folder.string(), old.string(), folder.string());
        return folder;
    }
    if (hasOld) {
        if (fs::exists(moving, ec)) {
            Log::Warning("Data folder: cannot move {} over: {} is in the way", old.string(), moving.string());
            return old;
        }
        fs::rename(old, moving, ec);
        if (ec) {
            Log::Warning("Data folder: cannot move {} to {}: {}; using it where it is", old.string(),
                         folder.string(), ec.message());
            return old;
        }
        if (IsEmptyFolder(oldParent)) fs::remove(oldParent, ec);
    }
    if (IsEmptyFolder(folder)) fs::remove(folder, ec);
    fs::rename(moving, folder, ec);
    if (ec) {
        Log::Warning("Data folder: cannot move {} to {}: {}; using it where it is", moving.string(),
                     folder.string(), ec.message());
        return moving;
    }
    Log::Info("Data folder: moved the data of earlier versions to {}", folder.string());
    return folder;
}
}  // namespace

void SetDataFolderOverride(const fs::path& folder) {
    Override() = folder;
}

fs::path DataFolder() {
    if (!Override().empty()) return Override();
    const fs::path base = DataHome();
    fs::path folder = base.empty() ? fs::current_path() / "brindlecote-data" : MoveOldFolder(base);
    if (std::string error; !CreateFoldersDurably(folder, error))
        Log::Warning("Cannot create the data folder: {}", error);
    return folder;
}

fs::path CacheFolder() {
    fs::path folder;
    if (!Override().empty()) {
        folder = Override() / "cache";
        RemoveOldRasters(Override());
    } else {
        const fs::path base = CacheHome();
        if (base.empty()) return {};
        folder = base / kFolder;
        if (const fs::path data = DataHome(); !data.empty()) RemoveOldRasters(data / kFolder);
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Warning("Cannot create the cache folder {}: {}", folder.string(), ec.message());
        return {};
    }
    return folder;
}

}  // namespace engine
