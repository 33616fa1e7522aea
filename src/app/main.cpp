// brindlecote: the game. With --headless it runs a scene with no window (see docs/headless.md).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/app/Replay.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/resources/AssetsFolder.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/bots/Batch.h"
#include "game/bots/Bots.h"
#include "game/bots/NightWatch.h"
#include "game/menus/LanguageSettings.h"
#include "game/menus/PlayerSettings.h"
#include "game/night/Parameters.h"
#include "game/scenes/Scenes.h"

namespace {

int Fail(const std::string& flag, const std::string& message) {
    std::fprintf(stderr, "brindlecote: %s: %s\n", flag.c_str(), message.c_str());
    return 2;
}

// long long: a seed reaches 2^32 - 1, past a 32-bit long (the web build's, and 32-bit phones').
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= min && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A replay plays with the flags it was recorded with, then the ones given now.
    engine::Replay replay;
    const std::string replayPath = engine::FlagValue(args, "--replay");
    if (!replayPath.empty()) {
        if (auto error = engine::ReadReplay(replayPath, replay)) return Fail("--replay", replayPath + ": " + *error);
        replay.ApplyEnvironment();
        args.insert(args.begin(), replay.flags.begin(), replay.flags.end());
        if (std::find(args.begin(), args.end(), "--headless") == args.end()) args.insert(args.begin(), "--headless");
    }
    CLI::App app{"Brindlecote: survive six hours of the night shift."};
    bool headless = false, stopAtNightEnd = false;
    std::string replayOption;
    std::string scene = "MainMenu", night, difficulty, seed, script, trace, seconds, fps, dataDir, bot, runs, record;
    app.add_flag("--headless", headless, "Run with no window and no sound, at a fixed frame rate");
    app.add_option("--scene", scene, "Scene to start in (default MainMenu)");
    app.add_option("--night", night, "Night to play, 1 to 9 (8 Endless, 9 Custom Nightmare)");
    app.add_option("--difficulty", difficulty, "ExtraEasy, Easy, Normal, Hard or ExtraHard");
    app.add_option("--seed", seed, "Seed of the random source (default 0)");
    app.add_option("--script", script, "Input script for the headless run");
    app.add_option("--trace", trace, "Write the trace to FILE ('-' for standard output)");
    app.add_option("--seconds", seconds, "Stop after this many seconds of frames");
    app.add_option("--fps", fps, "Frames per second of game time (default 60)");
    app.add_option("--bot", bot, "Let a bot play the run (see docs/headless.md)");
    long frames = 0;
    app.add_option("--frames", frames, "Close the window after this many frames (benchmarks)");
    app.add_flag("--stop-at-night-end", stopAtNightEnd, "End the headless run in the frame the night is won or lost");
    app.add_option("--runs", runs, "Play the nights listed in FILE one after another (see docs/headless.md)");
    app.add_option("--record", record, "Record the windowed game into FILE, to be played again with --replay");
    app.add_option("--replay", replayOption, "Play a recording headless, writing the trace the window wrote");
    app.add_option("--data-dir", dataDir, "Folder for settings and analytics instead of the user's one");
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

    engine::HeadlessOptions options;
    options.scene = scene;
    long long value = 0;
    if (!night.empty()) {
        if (!ParseInt(night, 1, 9, value)) return Fail("--night", "expected a night from 1 to 9, got '" + night + "'");
        Parameters::CurrentNight = int(value);
    }
    if (!difficulty.empty()) {
        auto d = ParseDifficulty(difficulty);
        if (!d) return Fail("--difficulty", "expected ExtraEasy, Easy, Normal, Hard or ExtraHard, got '" + difficulty + "'");
        Parameters::SelectedDifficulty = *d;
    }
    if (!seed.empty()) {
        if (!ParseInt(seed, 0, 4294967295LL, value)) return Fail("--seed", "expected a whole number from 0 to 4294967295, got '" + seed + "'");
        options.seed = std::uint32_t(value);
    }
    if (!fps.empty()) {
        if (!ParseInt(fps, 1, 1000, value)) return Fail("--fps", "expected a whole number from 1 to 1000, got '" + fps + "'");
        options.fps = int(value);
    }
    if (!seconds.empty()) {
        char* end = nullptr;
        const double s = std::strtod(seconds.c_str(), &end);
        if (*end != '\0' || !(s >= 0) || s > 1e7) return Fail("--seconds", "expected a number of seconds, got '" + seconds + "'");
        options.seconds = s;
    }
    if (!bot.empty()) {
        options.beforeFrame = MakeBot(bot);
        if (!options.beforeFrame) {
            std::string known;
            for (const auto& name : BotNames()) known += (known.empty() ? "" : " or ") + name;
            return Fail("--bot", "expected " + known + ", got '" + bot + "'");
        }
    }
    NightWatch watch;
    if (stopAtNightEnd) options.stopAfterFrame = [&] { return watch.Over(); };
    if (!runs.empty() && (!headless || dataDir.empty()))
        return Fail("--runs", "plays headless nights in a data folder of their own; add --headless and --data-dir");
    if (!record.empty() && headless) return Fail("--record", "records windowed games; a headless run is replayed by its flags");
    options.scriptPath = script;
    options.tracePath = trace;

    const engine::AssetsLookup assets = engine::FindAssetsFolder(engine::ExecutableFolder());
    if (assets.folder.empty()) {
        std::fprintf(stderr, "%s\n", engine::MissingAssetsMessage(assets).c_str());
        return 1;
    }
    engine::Resources::SetAssetsFolder(assets.folder);

    RegisterScenes();
    if (!engine::SceneManager::Has(scene)) return Fail("--scene", "no scene named '" + scene + "'");

    engine::ReplayFolder replayFolder;
    if (!replayPath.empty()) {
        options.replay = &replay;
        options.seed = replay.seed;
        dataDir = replayFolder.Prepare(replay, dataDir);
        if (dataDir.empty()) return Fail("--data-dir", "the replay needs a folder with no settings.json for its own");
    }
    // The warnings of the start (settings, analytics) come before the runner opens its trace.
    engine::Log::HoldForListener();
    if (!dataDir.empty()) engine::SetDataFolderOverride(dataDir);
    const auto folder = engine::DataFolder();
    if (folder.empty()) return Fail("--data-dir", "no folder to keep settings in");
    engine::Settings::Open(folder);
    PlayerSettings::ApplyAll();  // volumes and fullscreen as the player left them
    engine::AnalyticsClient::Open(folder);
    engine::Localization::Initialize();
    LanguageSettings::ApplyChosenLanguage();

    if (!headless) {
        engine::WindowOptions window;
        window.startScene = scene;
        if (!seed.empty()) window.seed = options.seed;
        window.tracePath = trace;
        window.recordPath = record;
        window.flags = engine::FlagsToRecord(args);
        window.maxFrames = std::max(frames, 0L);
        window.beforeFrame = options.beforeFrame;  // a bot in the window: the memory benchmark
        const int status = engine::RunWindow(window);
        engine::AnalyticsClient::Close();
        return status;
    }
    const int status = runs.empty() ? engine::RunHeadless(options) : RunBatch(runs, folder);
    engine::AnalyticsClient::Close();
    return status;
}
