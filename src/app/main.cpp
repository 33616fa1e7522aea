// brindlecote: the game. With --headless it runs a scene with no window (see docs/headless.md).
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/app/Replay.h"
#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Notice.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/resources/AssetsFolder.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/bots/Batch.h"
#include "game/bots/Bots.h"
#include "game/bots/NightWatch.h"
#include "game/menus/LanguageSettings.h"
#include "game/profile/Parameters.h"
#include "game/profile/PlayerSettings.h"
#include "game/scenes/Scenes.h"

namespace {

int Fail(const std::string& flag, const std::string& message) {
    std::fprintf(stderr, "brindlecote: %s: %s\n", flag.c_str(), message.c_str());
    return 2;
}

// CLI11's check of a value, with the game's own message when it fails: "expected a night from 1 to 9,
// got '0'" (CLI11 puts the flag's name before it). An empty value never passes.
CLI::Validator Expect(CLI::Validator check, const std::string& what) {
    return CLI::Validator(
        [check, what](std::string& text) {
            const std::string given = text;
            if (!text.empty() && check(text).empty()) return std::string();
            text = given;
            return "expected " + what + ", got '" + given + "'";
        },
        check.get_description());
}

// A whole number in decimal digits within [min, max]. CLI11 alone would also read "0x10" and take
// "010" for octal; a seed typed with a leading zero must stay the seed it says.
template <class T>
CLI::Validator WholeIn(T min, T max, const std::string& what) {
    const CLI::Validator decimal(
        [](std::string& text) {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc() || ptr != end) return std::string("not a whole number");
            text = std::to_string(value);  // "010" is ten, as written, not CLI11's octal eight
            return std::string();
        },
        "");
    CLI::Validator v = Expect(decimal & CLI::Range(min, max), what);
    v.description(fmt::format("[{} - {}]", min, max));
    return v;
}

// A number within [min, max] (CLI11's Range lets a NaN through, which no bound here means).
CLI::Validator NumberIn(double min, double max, const std::string& what) {
    const CLI::Validator finite(
        [](std::string& text) {
            double d = 0;
            return CLI::detail::lexical_cast(text, d) && std::isfinite(d) ? std::string()
                                                                          : std::string("not finite");
        },
        "");
    CLI::Validator v = Expect(finite & CLI::Range(min, max), what);
    v.description(fmt::format("[{} - {}]", min, max));
    return v;
}

std::string OneOf(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// Why a --data-dir cannot hold the player's data: a file in its place, or a folder the game may not
// write in; empty when it can (a folder that does not exist yet is made).
std::string DataDirProblem(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path whole = fs::absolute(dir, ec);
    fs::path probe = whole;
    // The nearest part of the path that exists is where the folder would be made.
    while (!fs::exists(probe, ec) && probe.has_parent_path() && probe.parent_path() != probe)
        probe = probe.parent_path();
    if (fs::exists(probe, ec) && !fs::is_directory(probe, ec))
        return probe == whole ? "'" + dir.string() + "' is a file, not a folder"
                              : "'" + probe.string() + "' is a file, so the folder '" + dir.string() +
                                    "' cannot be made";
    if (!fs::exists(probe, ec)) return {};
    // Asked by making a file, not by the permission bits, which say yes to root on a read-only disk.
    int fd = ::open(probe.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (probe / ".brindlecote-probe-XXXXXX").string();
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) return "cannot write in '" + probe.string() + "': " + std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page's loop goes on after main has returned, so the web page's engine is never ended.
    static engine::Engine& program = *new engine::Engine;
    (void)program;
#else
    engine::Engine program;  // the program's services, from here until main returns
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    // A replay plays with the flags it was recorded with, then the ones given now.
    engine::Replay replay;
    const std::string replayPath = engine::FlagValue(args, "--replay");
    if (!replayPath.empty()) {
        if (auto error = engine::ReadReplay(replayPath, replay))
            return Fail("--replay", replayPath + ": " + *error);
        replay.ApplyToThisRun();
        args.insert(args.begin(), replay.flags.begin(), replay.flags.end());
        if (std::find(args.begin(), args.end(), "--headless") == args.end())
            args.insert(args.begin(), "--headless");
    }

    // Every flag of the game, in one place: its type, its range and its message.
    CLI::App app{"Brindlecote: survive six hours of the night shift.", "brindlecote"};
    bool headless = false, stopAtNightEnd = false, labelsOnly = false;
    std::string scene = "MainMenu", difficulty, script, trace, dataDir, bot, runs, record, replayOption;
    int night = 0, fps = 60;
    std::uint32_t seed = 0;
    double seconds = 0;
    long frames = 0;
    const std::vector<std::string> difficulties{"ExtraEasy", "Easy", "Normal", "Hard", "ExtraHard"};
    const auto path = [](const std::string& what) { return Expect(CLI::Validator(), what).description(""); };
    app.add_flag("--headless", headless, "Run with no window and no sound, at a fixed frame rate");
    app.add_option("--scene", scene, "Scene to start in (default MainMenu)")
        ->type_name("NAME")
        ->check(path("a scene's name"));
    app.add_option("--night", night, "Night to play (8 Endless, 9 Custom Nightmare)")
        ->transform(WholeIn(1, 9, "a night from 1 to 9"));
    app.add_option("--difficulty", difficulty, "Difficulty of the night")
        ->check(Expect(CLI::IsMember(difficulties), OneOf(difficulties)));
    app.add_option("--seed", seed, "Seed of the random source (default 0)")
        ->transform(WholeIn<std::uint32_t>(0, 4294967295u, "a whole number from 0 to 4294967295"));
    app.add_option("--script", script, "Input script for the headless run")
        ->type_name("FILE")
        ->check(path("a script file"));
    app.add_option("--trace", trace, "Write the trace to FILE ('-' for standard output)")
        ->type_name("FILE")
        ->check(path("a file name or '-'"));
    app.add_option("--seconds", seconds, "Stop after this many seconds of frames")
        ->check(NumberIn(0, 1e7, "a number of seconds"));
    app.add_option("--fps", fps, "Frames per second of game time (default 60)")
        ->transform(WholeIn(1, 1000, "a whole number from 1 to 1000"));
    app.add_option("--bot", bot, "Let a bot play the run (see docs/headless.md)")
        ->check(Expect(CLI::IsMember(BotNames()), OneOf(BotNames())));
    app.add_option("--frames", frames, "Close the window after this many frames (benchmarks)")
        ->transform(WholeIn(1L, 2147483647L, "a whole number of frames from 1 to 2147483647"));
    app.add_flag(
        "--labels-only", labelsOnly,
        "Screenshot lines only fit the frame's labels, warning of one that does not fit, and write no file");
    app.add_flag("--stop-at-night-end", stopAtNightEnd,
                 "End the headless run in the frame the night is won or lost");
    app.add_option("--runs", runs, "Play the nights listed in FILE one after another (see docs/headless.md)")
        ->type_name("FILE")
        ->check(path("a file of runs"));
    app.add_option("--record", record, "Record the windowed game into FILE, to be played again with --replay")
        ->type_name("FILE")
        ->check(path("a file name"));
    app.add_option("--replay", replayOption, "Play a recording headless, writing the trace the window wrote")
        ->type_name("FILE")
        ->check(path("a replay file"));
    app.add_option("--data-dir", dataDir, "Folder for settings and analytics instead of the user's one")
        ->type_name("DIR")
        ->check(path("a folder"));
    bool quiet = false, verbose = false;
    app.add_flag("--quiet", quiet, "Print only warnings and errors");
    app.add_flag("--verbose", verbose,
                 "Print every line of the log, where files were found and what was loaded too");
    app.set_version_flag("--version", "brindlecote " BRINDLECOTE_VERSION);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlecote: %s\n", e.what());
        return 2;
    }
    const auto given = [&](const char* name) { return app.count(name) > 0; };

    // A window needs SDL, which the dynamic loader takes a while to bind: it does that meanwhile.
    if (!headless) engine::LoadSdlAside();
    if (quiet && verbose) return Fail("--quiet", "and --verbose ask for opposite things; give one of them");
    if (quiet) engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
    if (verbose) engine::Log::SetVerbosity(engine::LogVerbosity::Verbose);

    engine::HeadlessOptions options;
    options.scene = scene;
    if (given("--night")) Parameters::CurrentNight = night;
    if (given("--difficulty")) Parameters::SelectedDifficulty = *ParseDifficulty(difficulty);
    if (given("--seed")) options.seed = seed;
    options.fps = fps;
    options.labelsOnlyScreenshots = labelsOnly;
    if (given("--seconds")) options.seconds = seconds;
    if (given("--bot")) options.beforeFrame = MakeBot(bot);
    NightWatch watch;
    if (stopAtNightEnd) options.stopAfterFrame = [&] { return watch.Over(); };
    if (!runs.empty() && (!headless || dataDir.empty()))
        return Fail("--runs",
                    "plays headless nights in a data folder of their own; add --headless and --data-dir");
    if (!record.empty() && headless)
        return Fail("--record", "records windowed games; a headless run is replayed by its flags");
    options.scriptPath = script;
    options.tracePath = trace;
    // A folder the game cannot keep the player's data in: a headless run stops here, the window
    // plays and says on screen that nothing will be saved.
    std::string dataDirProblem = dataDir.empty() ? std::string() : DataDirProblem(dataDir);
    if (!dataDirProblem.empty() && headless) return Fail("--data-dir", dataDirProblem);

    const engine::AssetsLookup assets = engine::FindAssetsFolder(engine::ExecutableFolder());
    if (assets.folder.empty()) {
        std::fprintf(stderr, "%s\n", engine::MissingAssetsMessage(assets).c_str());
        return 1;
    }
    engine::Resources::SetAssetsFolder(assets.folder);
    engine::Log::Debug("Assets from {}", assets.folder.string());

    RegisterScenes();
    if (!engine::SceneManager::Has(scene)) return Fail("--scene", "no scene named '" + scene + "'");

    engine::ReplayFolder replayFolder;
    if (!replayPath.empty()) {
        options.replay = &replay;
        options.seed = replay.seed;
        dataDir = replayFolder.Prepare(replay, dataDir);
        if (dataDir.empty())
            return Fail("--data-dir", "the replay needs a folder with no settings.json for its own");
    }
    // The warnings of the start (settings, analytics) come before the runner opens its trace.
    engine::Log::HoldForListener();
    if (!dataDir.empty()) engine::SetDataFolderOverride(dataDir);
    const auto folder = engine::DataFolder();
    if (folder.empty()) return Fail("--data-dir", "no folder to keep settings in");
    engine::Log::Debug("Data folder {}", folder.string());
    engine::Settings::Open(folder);
    PlayerSettings::ApplyAll();  // volumes and fullscreen as the player left them
    engine::AnalyticsClient::Open(folder);
    engine::Localization::Initialize();
    LanguageSettings::ApplyChosenLanguage();

    if (!headless) {
        if (!dataDirProblem.empty()) {
            engine::Log::Warning("Data folder: {}; nothing is saved this time", dataDirProblem);
            engine::Notice::Show(engine::Localization::GetString("General", "data_not_saved", dataDir));
        }
        engine::WindowOptions window;
        window.startScene = scene;
        if (given("--seed")) window.seed = options.seed;
        window.tracePath = trace;
        window.recordPath = record;
        window.flags = engine::FlagsToRecord(args);
        window.maxFrames = frames;
        window.beforeFrame = options.beforeFrame;  // a bot in the window: the memory benchmark
        const int status = engine::RunWindow(window);
        engine::AnalyticsClient::Close();
        return status;
    }
    const int status = runs.empty() ? engine::RunHeadless(options) : RunBatch(runs, folder, RegisterScenes);
    engine::AnalyticsClient::Close();
    return status;
}
