// The mini-games' gallery entries (tools/gallery.d/minigame_*) run as the gallery runs them: from a
// fresh folder, with the runner's flags from NAME.args and NAME.script, and leave every screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MiniGameGallery, EveryEntryRunsToItsEndAndWritesItsScreenshots) {
    const fs::path entries = fs::path(BRINDLECOTE_ASSETS_DIR).parent_path() / "tools" / "gallery.d";
    int checked = 0;
    for (const auto& file : fs::directory_iterator(entries)) {
        const std::string name = file.path().stem().string();
        if (file.path().extension() != ".args" || !name.starts_with("minigame_")) continue;
        const fs::path dir = fs::temp_directory_path() / ("brindlecote-gallery-" + std::to_string(::getpid()) + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string args = Read(file.path());
        args.erase(args.find_last_not_of("\n") + 1);
        const fs::path script = entries / (name + ".script");
        const std::string cmd = "cd '" + dir.string() + "' && " + BRINDLECOTE_BINARY + " --headless " + args +
                                " --script '" + script.string() + "' --data-dir data > /dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        std::istringstream lines(Read(script));
        int shots = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("screenshot ")) continue;
            ++shots;
            EXPECT_TRUE(fs::exists(dir / line.substr(11))) << name << ": " << line.substr(11);
        }
        EXPECT_GT(shots, 0) << name;
        fs::remove_all(dir);
        ++checked;
    }
    EXPECT_GE(checked, 3) << "the catch game, the puzzle and the bar game have entries";
}

}  // namespace
