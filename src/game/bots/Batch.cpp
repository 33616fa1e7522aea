/*
 * Reads a list of nights, checks the whole of it, then plays the nights one after another and
 * prints a result line for each. ParseRun turns a line into a BatchRun or an error text, and
 * RunBatch plays nothing until every line has passed. The nights share one scratch folder and the
 * process-wide state (Parameters, settings, analytics, log), so each turn of the loop sets these
 * up again before RunHeadless.
 */
#include "game/bots/Batch.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/bots/Bots.h"
#include "game/bots/NightWatch.h"
#include "game/profile/Parameters.h"

namespace fs = std::filesystem;

namespace {

// ParseRun refuses a line without night, difficulty, seed or bot, so the defaults of those four
// never reach a game. The tag, settings and trace may stay empty.
struct BatchRun {
    std::string tag;
    int night = 0;
    Difficulty difficulty = Difficulty::Normal;
    std::uint32_t seed = 0;
    std::string bot;
    std::string settings;
    std::string trace;
};

// True only if the whole text is a number in range: "3x" stops at the x, so ptr is not end, and an
// empty text fails in from_chars. `out` may be written even when the answer is false, so use it
// only after true.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// The line's run, or the reason it is not one.
std::string ParseRun(const std::string& line, BatchRun& run) {
    std::istringstream words(line);
    bool night = false, difficulty = false, seed = false;
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) return fmt::format("expected KEY=VALUE, got '{}'", word);
        // Splits at the first '=', so a value may hold more of them: "trace=a=b" gives the value
        // "a=b". Words end at white space, so a path with a space cannot be given. When a key is
        // repeated, the last one wins.
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        long long n = 0;
        if (key == "tag") {
            // The tag is written unquoted as the first CSV field, where a comma would shift the
            // columns after it.
            if (value.find(',') != std::string::npos) return "a tag cannot hold a comma";
            run.tag = value;
        } else if (key == "night") {
            if (!ParseWhole(value, 1, 9, n))
                return fmt::format("expected a night from 1 to 9, got '{}'", value);
            run.night = int(n);
            night = true;
        } else if (key == "difficulty") {
            auto d = ParseDifficulty(value);
            if (!d)
                return fmt::format("expected ExtraEasy, Easy, Normal, Hard or ExtraHard, got '{}'", value);
            run.difficulty = *d;
            difficulty = true;
        } else if (key == "seed") {
            // The upper limit is the largest 32-bit unsigned value; checking it as a long long
            // first means the cast below cannot wrap.
            if (!ParseWhole(value, 0, 4294967295LL, n))
                return fmt::format("expected a seed from 0 to 4294967295, got '{}'", value);
            run.seed = std::uint32_t(n);
            seed = true;
        } else if (key == "bot") {
            // This bot is made only to test the name and is dropped at once; RunBatch makes
            // another for the night.
            if (!MakeBot(value)) return fmt::format("no bot named '{}'", value);
            run.bot = value;
        } else if (key == "settings") {
            // Tested while parsing, so that a mistyped path is reported before any night is
            // played.
            if (!fs::is_regular_file(value)) return fmt::format("cannot read the settings file '{}'", value);
            run.settings = value;
        } else if (key == "trace") {
            run.trace = value;
        } else {
            return fmt::format("unknown key '{}'", key);
        }
    }
    if (!night || !difficulty || !seed || run.bot.empty())
        return "a run needs night=, difficulty=, seed= and bot=";
    return {};
}

// A fresh data folder for the night, holding its settings.
bool PrepareFolder(const fs::path& folder, const std::string& settings) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) return false;
    // Without a settings file ec is still clear here, and the empty folder counts as success.
    if (!settings.empty()) fs::copy_file(settings, folder / "settings.json", ec);
    return !ec;
}

}  // namespace

int RunBatch(const std::string& runsFile, const fs::path& scratch, const std::function<void()>& start) {
    // Asked first: a FIFO would hold the read for ever, and a folder reads as a list of no nights.
    if (auto kind = engine::NotAFile(runsFile)) {
        std::fprintf(stderr, "brindlecote: --runs: '%s' is %s, not a list of runs\n", runsFile.c_str(),
                     std::string(*kind).c_str());
        return 2;
    }
    std::ifstream in(runsFile);
    if (!in) {
        std::fprintf(stderr, "brindlecote: --runs: cannot read '%s'\n", runsFile.c_str());
        return 2;
    }
    std::vector<BatchRun> runs;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so the number in a message is the line's place in
        // the file.
        ++number;
        // Cuts at the first '#' wherever it stands, even inside a value: "tag=a#1 night=3" keeps
        // only "tag=a" and is then refused for its missing keys.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        BatchRun run;
        if (const std::string error = ParseRun(line, run); !error.empty()) {
            std::fprintf(stderr, "brindlecote: %s:%d: %s\n", runsFile.c_str(), number, error.c_str());
            return 2;
        }
        runs.push_back(std::move(run));
    }

    const fs::path folder = scratch / "night";
    std::optional<engine::Engine> fresh;
    for (const BatchRun& run : runs) {
        // The last night's engine is destroyed before the next is built, so two never exist at
        // once.
        fresh.reset();
        fresh.emplace();
        start();
        // The night's own start-up lines (its settings, its analytics) are held for its trace, as in a
        // single run; what came before them (the batch's own start) is not the night's.
        engine::Log::SetListener([](engine::LogLevel, std::string_view) {});
        engine::Log::SetListener(nullptr);
        // Has to come before the settings and analytics are opened below, since theirs are the
        // lines to hold.
        engine::Log::HoldForListener();
        // Empties the folder the previous night used, so this must follow that night's
        // AnalyticsClient::Close and precede the Open calls.
        if (!PrepareFolder(folder, run.settings)) {
            std::fprintf(stderr, "brindlecote: --runs: cannot prepare the data folder %s\n", folder.c_str());
            return 2;
        }
        Parameters::CurrentNight = run.night;
        Parameters::SelectedDifficulty = run.difficulty;
        engine::SetDataFolderOverride(folder);
        engine::Settings::Open(folder);
        engine::AnalyticsClient::Open(folder);
        engine::Localization::Initialize();

        NightWatch watch;
        engine::HeadlessOptions options;
        options.scene = "Game";
        options.seed = run.seed;
        options.seconds = kBatchNightSeconds;
        options.tracePath = run.trace;
        options.beforeFrame = MakeBot(run.bot);
        // Holds `watch` by reference, which is sound because both live until the end of this turn
        // of the loop.
        options.stopAfterFrame = [&] { return watch.Over(); };
        const int status = engine::RunHeadless(options);
        // Closed before the status is looked at, so a failed night closes its analytics as well.
        engine::AnalyticsClient::Close();
        // A failed night ends the batch with its own status; the lines of the nights before it are
        // already out.
        if (status != 0) return status;

        const NightOutcome& o = watch.outcome();
        std::cout << fmt::format("{},{},{},{},{},{},{},{:.3f},{}\n", run.tag, run.night,
                                 ToString(run.difficulty), run.seed, run.bot, o.result, o.cause, o.time,
                                 o.minute);
        // Flushed each night, so a reader gets every finished result even if a later night stops
        // the process.
        std::cout.flush();
    }
    return 0;
}
