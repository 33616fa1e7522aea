// The executable finds its assets from where it is, not from where it was built: beside itself (a
// build tree), in ../share/brindlecote (an install), or where BRINDLECOTE_ASSETS says; without them
// it says where it looked, in one line, and exits 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/settings/test_support.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Starts the game from / so that a relative path cannot reach the assets by way of the test's
// working directory; `binary` and `dir` must therefore be absolute. `env -u` drops a
// BRINDLECOTE_ASSETS inherited from the caller, and an assignment passed in `env` is applied after
// that. With `env` empty the variable stays unset.
Outcome RunGame(const fs::path& binary, const std::string& env, const std::string& args,
                const fs::path& dir) {
    const std::string cmd = "cd / && env -u BRINDLECOTE_ASSETS " + env + " '" + binary.string() + "' " +
                            args + " > '" + (dir / "out.txt").string() + "' 2> '" +
                            (dir / "err.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::ReadFile(dir / "out.txt"),
            testsupport::ReadFile(dir / "err.txt")};
}

// A copy of the game at dir/bin/brindlecote (a symbolic link would lead back to the build tree).
fs::path CopyOfTheGame(const fs::path& dir) {
    // copy_file throws when its target exists, so this can be called once per folder.
    fs::create_directories(dir / "bin");
    fs::copy_file(testpaths::kGame, dir / "bin/brindlecote");
    return dir / "bin/brindlecote";
}

// One copy of the game serves all cases; only the folders around it and the variable change
// between runs.
TEST(Relocation, FindsItsAssetsWhereverTheGameIsPut) {
    const fs::path sources = testpaths::kAssets;
    struct Case {
        const char* name;
        const char* layout;  // "beside": bin/assets, "installed": share/brindlecote, "none"
        bool variable;       // BRINDLECOTE_ASSETS points at the sources' assets
        int status;
    };
    const Case cases[] = {
        {"beside the binary", "beside", false, 0},
        {"installed layout", "installed", false, 0},
        {"variable overrides", "none", true, 0},
        {"nothing anywhere", "none", false, 1},
    };
    testsupport::TempFolder tmp;
    const fs::path game = CopyOfTheGame(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Both calls delete the links and leave the sources' assets alone, as neither follows a
        // symbolic link. Clearing both places keeps one case's layout from satisfying the next:
        // the last two cases need them empty.
        fs::remove(tmp / "bin/assets", ec);
        fs::remove_all(tmp / "share", ec);
        if (std::string(c.layout) == "beside") fs::create_directory_symlink(sources, tmp / "bin/assets");
        if (std::string(c.layout) == "installed") {
            fs::create_directories(tmp / "share");
            fs::create_directory_symlink(sources, tmp / "share/brindlecote");
        }
        const std::string env = c.variable ? "BRINDLECOTE_ASSETS='" + sources.string() + "'" : "";
        const Outcome r = RunGame(
            game, env, "--headless --scene Demo --seconds 1 --data-dir '" + (tmp / "data").string() + "'",
            tmp.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 1) {
            // Comparing the whole of stderr makes an extra line fail too, and fixes the order of
            // the two places. The second is expected as share/brindlecote under the folder, with
            // no "bin/.." left in it.
            EXPECT_EQ(r.err, "brindlecote: the game's assets are missing (looked in " +
                                 (tmp / "bin/assets").string() + " and " +
                                 (tmp / "share/brindlecote").string() +
                                 "); set BRINDLECOTE_ASSETS to the assets folder\n");
        } else {
            EXPECT_EQ(r.err.find("Resources:"), std::string::npos) << r.err;
        }
    }
}

// The link beside the binary is enough to start the game when the variable is unset, as the first
// case above shows. Status 1 here thus means that a set variable rules out the other places, and
// the message lists its folder alone.
TEST(Relocation, AWrongVariableIsNamedAndNothingElseTried) {
    testsupport::TempFolder tmp;
    const fs::path game = CopyOfTheGame(tmp.path());
    fs::create_directory_symlink(testpaths::kAssets, tmp / "bin/assets");
    fs::create_directories(tmp / "empty");
    const Outcome r = RunGame(game, "BRINDLECOTE_ASSETS='" + (tmp / "empty").string() + "'",
                              "--headless --scene Demo", tmp.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "brindlecote: the game's assets are missing (looked in " + (tmp / "empty").string() +
                         "); BRINDLECOTE_ASSETS names a folder without them\n");
}

TEST(Relocation, VersionNeedsNoAssets) {
    testsupport::TempFolder tmp;
    // The copy has no assets around it and no variable, the same state that ends with status 1 in
    // "nothing anywhere".
    const Outcome r = RunGame(CopyOfTheGame(tmp.path()), "", "--version", tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // regex_match must cover the whole output: "brindlecote 1.12.0" and a newline pass, while
    // "brindlecote 1.2" or a second line fails.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("brindlecote [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
}

}  // namespace
