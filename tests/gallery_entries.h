#pragma once
// Runs the gallery's entries (tools/gallery.d/PREFIX*) as tools/gallery does: each from a fresh
// folder with its NAME.settings and NAME.env, the runner's flags from NAME.args and NAME.script, and
// checks that the run ends well and leaves every screenshot its script names.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace gallerytest {

inline std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Options {
    int language = -1;  // the SelectedLanguage of every run; -1: each entry's own
    // Called with each entry's name and the run's log.
    std::function<void(const std::string& name, const std::string& log)> checkLog;
};

// The number of entries run.
inline int RunEntries(const std::string& prefix, const Options& options = {}) {
    namespace fs = std::filesystem;
    const fs::path entries = fs::path(BRINDLECOTE_ASSETS_DIR).parent_path() / "tools" / "gallery.d";
    int checked = 0;
    for (const auto& file : fs::directory_iterator(entries)) {
        const std::string name = file.path().stem().string();
        if (file.path().extension() != ".args" || !name.starts_with(prefix)) continue;
        const fs::path dir =
            fs::temp_directory_path() / ("brindlecote-gallery-" + std::to_string(::getpid()) + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        if (options.language >= 0) {
            nlohmann::json settings = nlohmann::json::object();
            if (fs::exists(entries / (name + ".settings")))
                settings = nlohmann::json::parse(Read(entries / (name + ".settings")));
            settings["SelectedLanguage"] = options.language;
            std::ofstream(dir / "data" / "settings.json") << settings.dump();
        } else if (fs::exists(entries / (name + ".settings"))) {
            fs::copy_file(entries / (name + ".settings"), dir / "data" / "settings.json");
        }
        std::string env;
        std::istringstream envLines(fs::exists(entries / (name + ".env")) ? Read(entries / (name + ".env"))
                                                                          : "");
        for (std::string line; std::getline(envLines, line);)
            if (!line.empty()) env += "'" + line + "' ";
        std::string args = Read(file.path());
        args.erase(args.find_last_not_of("\n") + 1);
        const fs::path script = entries / (name + ".script");
        const std::string cmd = "cd '" + dir.string() + "' && env " + env + BRINDLECOTE_BINARY +
                                " --headless " + args + " --script '" + script.string() +
                                "' --data-dir data > log.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        if (options.checkLog) options.checkLog(name, Read(dir / "log.txt"));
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
    return checked;
}

}  // namespace gallerytest
