/*
 * Checks where engine::DataFolder and engine::CacheFolder place their folders, what they create on
 * disk, and how they treat what older layouts left behind. The tests steer them through HOME, the
 * XDG variables and SetDataFolderOverride, with temporary folders standing in for the real ones.
 * The override and the environment belong to the whole process, so each test sets the override it
 * needs and restores variables through ScopedEnv. Files are laid out before the folder call,
 * because that call does the moving and deleting that the checks then look for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/settings/test_support.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, with nullopt) and puts the old value back afterwards.
class ScopedEnv {
  public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive the change. Only the name pointer is kept, so it must outlive the object; the
    // tests pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // An unset variable and an empty one are restored differently: old_ without a value means the
    // variable did not exist, so it is removed rather than set to "".
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlatformDataFolder, OverrideWinsUntilCleared) {
    testsupport::TempFolder home;
    ScopedEnv h("HOME", home.path().string());
    ScopedEnv x("XDG_DATA_HOME", std::nullopt);
    engine::SetDataFolderOverride(home / "portable");
    EXPECT_EQ(engine::DataFolder(), home / "portable");
    // An empty path clears the override. With XDG_DATA_HOME unset, the folder is then worked out
    // from HOME.
    engine::SetDataFolderOverride({});
    EXPECT_EQ(engine::DataFolder(), home.path() / ".local/share/brindlecote");
}

TEST(PlatformDataFolder, ResolvesUnderXdgOrHomeAndNeverAtTheRoot) {
    testsupport::TempFolder home, xdg;
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;
        fs::path expected;
    };
    // Only an absolute XDG value counts. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"xdg set", xdg.path().string(), xdg.path() / "brindlecote"},
        {"xdg unset", std::nullopt, home.path() / ".local/share/brindlecote"},
        {"xdg empty", std::string(), home.path() / ".local/share/brindlecote"},
        {"xdg relative", std::string("relative/dir"), home.path() / ".local/share/brindlecote"},
    };
    // An override left set would win over the environment in every case below.
    engine::SetDataFolderOverride({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv h("HOME", home.path().string());
        ScopedEnv x("XDG_DATA_HOME", c.xdgValue);
        const fs::path folder = engine::DataFolder();
        EXPECT_EQ(folder, c.expected);
        // The call creates the folder as well as naming it; nothing in this test makes it
        // beforehand.
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // Plain string joining of an empty base with "/brindlecote" would give a folder at the root,
    // which is what the "xdg empty" case could leave behind.
    EXPECT_FALSE(fs::exists("/brindlecote"));
}

// The data of earlier versions, in .../Brindlecote/Brindlecote, moves to .../brindlecote once, whole.
TEST(PlatformDataFolder, MovesTheOldDoubledFolderOverOnce) {
    using testsupport::ReadFile;
    using testsupport::WriteFile;
    struct Case {
        const char* name;
        bool newExists;        // .../brindlecote exists before the start
        bool newHasData;       // ... and holds a file of its own
        bool oldParentShared;  // .../Brindlecote holds something besides the old folder
        bool interrupted;      // an earlier move stopped after its first rename
        bool moved;            // the old data ends up in the new folder
    };
    const Case cases[] = {
        {"only the old folder", false, false, false, false, true},
        {"old folder, new one empty", true, false, false, false, true},
        {"old parent holds more", false, false, true, false, true},
        {"an interrupted move", false, false, false, true, true},
        {"both hold data", true, true, false, false, false},
    };
    engine::SetDataFolderOverride({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so a move made by one case cannot feed the next. It is
        // declared before the ScopedEnv, so the variable is restored before the folder object
        // goes.
        testsupport::TempFolder xdg;
        ScopedEnv x("XDG_DATA_HOME", xdg.path().string());
        const fs::path old = xdg / "Brindlecote/Brindlecote";
        // An interrupted move is staged by putting the data under .brindlecote-moving only, with
        // neither the old nor the new folder present. DataFolder has to pick it up from there.
        const fs::path from = c.interrupted ? xdg / ".brindlecote-moving" : old;
        fs::create_directories(from / "analytics");
        WriteFile(from / "settings.json", "{\"MaxCompletedNight\": 5}");
        WriteFile(from / "analytics/queue.jsonl", "{\"event\":\"a\"}\n");
        if (c.oldParentShared) WriteFile(xdg / "Brindlecote/notes.txt", "mine");
        if (c.newExists) fs::create_directories(xdg / "brindlecote");
        if (c.newHasData) WriteFile(xdg / "brindlecote/settings.json", "{\"MaxCompletedNight\": 2}");

        testsupport::CapturedLog log;
        const fs::path folder = engine::DataFolder();
        EXPECT_EQ(folder, xdg / "brindlecote");
        if (c.moved) {
            EXPECT_EQ(ReadFile(folder / "settings.json"), "{\"MaxCompletedNight\": 5}");
            EXPECT_EQ(ReadFile(folder / "analytics/queue.jsonl"), "{\"event\":\"a\"}\n");
            EXPECT_FALSE(fs::exists(old));
            EXPECT_FALSE(fs::exists(xdg / ".brindlecote-moving"));
            // The old parent goes only when nothing else is in it. With notes.txt inside it stays;
            // in the interrupted case it never existed, which also matches oldParentShared being
            // false.
            EXPECT_EQ(fs::exists(xdg / "Brindlecote"), c.oldParentShared);
        } else {
            // With data on both sides neither is overwritten: the new folder keeps 2, the old one
            // keeps 5, and a single warning is logged.
            EXPECT_EQ(ReadFile(folder / "settings.json"), "{\"MaxCompletedNight\": 2}");
            EXPECT_EQ(ReadFile(old / "settings.json"), "{\"MaxCompletedNight\": 5}");
            EXPECT_EQ(log.warnings.size(), 1u);
        }
        if (c.oldParentShared) {
            EXPECT_EQ(ReadFile(xdg / "Brindlecote/notes.txt"), "mine");
        }

        // A second start changes nothing.
        WriteFile(folder / "settings.json", "{\"MaxCompletedNight\": 6}");
        // Where both folders hold data, the old one is still there on this call, so the value 6
        // also shows that it does not replace newer settings later.
        EXPECT_EQ(engine::DataFolder(), folder);
        EXPECT_EQ(ReadFile(folder / "settings.json"), "{\"MaxCompletedNight\": 6}");
    }
}

}  // namespace

TEST(PlatformDataFolder, CachesLiveApartFromTheDataAndOldRastersGo) {
    testsupport::TempFolder home, cache;
    ScopedEnv h("HOME", home.path().string());
    ScopedEnv d("XDG_DATA_HOME", std::nullopt);
    engine::SetDataFolderOverride({});
    struct Case {
        const char* name;
        std::optional<std::string> xdgCache;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg cache set", cache.path().string(), cache.path() / "brindlecote"},
        {"xdg cache unset", std::nullopt, home.path() / ".cache/brindlecote"},
        {"xdg cache relative", std::string("relative"), home.path() / ".cache/brindlecote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier version left: its rasters beside the player's settings.
        const fs::path data = home.path() / ".local/share/brindlecote";
        // Laid out again in each pass, because the CacheFolder call of the pass before has removed
        // the rasters folder.
        fs::create_directories(data / "rasters");
        testsupport::WriteFile(data / "rasters/0123456789abcdef-10x10.raster", "raster");
        testsupport::WriteFile(data / "settings.json", "{\"MaxCompletedNight\": 3}");
        ScopedEnv x("XDG_CACHE_HOME", c.xdgCache);
        // This call both creates the cache folder and clears the old rasters out of the data
        // folder, so the checks on either must follow it.
        EXPECT_EQ(engine::CacheFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_FALSE(fs::exists(data / "rasters"));
        EXPECT_TRUE(fs::exists(data / "settings.json"));
    }
    // A data folder of its own (tests, portable installs) keeps its cache inside it.
    engine::SetDataFolderOverride(home / "portable");
    EXPECT_EQ(engine::CacheFolder(), home / "portable" / "cache");
    // The override points into a temporary folder owned by this test; left set, it would send
    // later callers there.
    engine::SetDataFolderOverride({});
}
