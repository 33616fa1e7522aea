#pragma once
// Runs the gallery's entries (tools/gallery.d/PREFIX*) as tools/gallery does: each from a fresh
// folder with its NAME.settings and NAME.env, the runner's flags from NAME.args and NAME.script, and
// checks that the run ends well and leaves every screenshot its script names (with labelsOnly, that
// it leaves none: its screenshots only fit the labels). The entries run side by side, one per core the
// tests may use.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_paths.h"

namespace gallerytest {

inline std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Options {
    int language = -1;        // the SelectedLanguage of every run; -1: each entry's own
    bool labelsOnly = false;  // the runner's --labels-only: every frame and label, no picture drawn
    // Called with each entry's name and the run's log.
    std::function<void(const std::string& name, const std::string& log)> checkLog;
};

// Runs the commands, as many at once as this process may use cores (each is a game process of its
// own, in a folder of its own), and gives each one's status from std::system.
inline std::vector<int> RunAll(const std::vector<std::string>& commands) {
    cpu_set_t cores;
    const int usable = sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 1;
    const int workers = std::clamp(usable, 1, static_cast<int>(std::max<size_t>(commands.size(), 1)));
    std::vector<int> status(commands.size(), -1);
    std::atomic<size_t> next = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i = next++; i < commands.size(); i = next++)
                status[i] = std::system(commands[i].c_str());
        });
    for (std::thread& t : threads) t.join();
    return status;
}

// The number of entries run.
inline int RunEntries(const std::string& prefix, const Options& options = {}) {
    namespace fs = std::filesystem;
    const fs::path entries = fs::path(testpaths::kAssets).parent_path() / "tools" / "gallery.d";
    struct Run {
        std::string name;
        fs::path dir, script;
    };
    std::vector<Run> runs;
    std::vector<std::string> commands;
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
        commands.push_back("cd '" + dir.string() + "' && env " + env + testpaths::kGame + " --headless " +
                           args + (options.labelsOnly ? " --labels-only" : "") + " --script '" +
                           script.string() + "' --data-dir data > log.txt 2>&1");
        runs.push_back({name, dir, script});
    }
    const std::vector<int> status = RunAll(commands);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0) << run.name;
        if (options.checkLog) options.checkLog(run.name, Read(run.dir / "log.txt"));
        std::istringstream lines(Read(run.script));
        int shots = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("screenshot ")) continue;
            ++shots;
            EXPECT_NE(fs::exists(run.dir / line.substr(11)), options.labelsOnly)
                << run.name << ": " << line.substr(11);
        }
        EXPECT_GT(shots, 0) << run.name;
        fs::remove_all(run.dir);
    }
    return static_cast<int>(runs.size());
}

}  // namespace gallerytest
