// A windowed night driven by real X input events under a virtual display, recorded, then replayed
// headless: the replay writes the trace the window wrote, byte for byte.
#include <algorithm>
#include <cstdlib>

#include "app/child_run.h"
#include "engine/app/Replay.h"
#include "test_paths.h"

namespace {

using childrun::ChildRun;
namespace fs = std::filesystem;

bool Have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST_F(ChildRun, AWindowedNightRecordedWithRealInputReplaysToTheSameTrace) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool (tools/deps.sh)";
    // The player's own settings: the replay carries them to the folder it plays in.
    fs::create_directories(dir / "data");
    Write("data/settings.json", "{\"MaxCompletedNight\": 7, \"SelectedLanguage\": 0}\n");
    const std::string driver = std::string(testpaths::kSources) + "/tests/app/replay_window.sh";
    const childrun::Result window = Shell("xvfb-run -a -s '-screen 0 1280x800x24' " + driver + " " +
                                          testpaths::kGame + " " + dir.string());
    ASSERT_EQ(window.status, 0) << window.err << Read(dir / "window.err");
    const std::string trace = Read(dir / "window.jsonl");
    // The clicks and keys reached the game.
    EXPECT_NE(trace.find("\"event\":\"camera\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"hide\",\"hidden\":true"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"hide\",\"hidden\":false"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"object\":\"PauseMenu\",\"active\":true"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"end\""), std::string::npos) << trace;

    const childrun::Result replay =
        Game("--replay " + Path("night.replay") + " --trace " + Path("replay.jsonl"));
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(Read(dir / "replay.jsonl"), trace);

    // The same replay, again, with a script taking a screenshot beside it, a few frames in (on a
    // busy machine the window may have drawn few frames).
    const std::string script = Write("shot.txt", "wait 0.05\nscreenshot " + Path("shot.png") + "\n");
    ASSERT_EQ(
        Game("--replay " + Path("night.replay") + " --script " + script + " --trace " + Path("again.jsonl"))
            .status,
        0);
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(ChildRun, ADamagedReplayGetsOneLineAndStatusTwo) {
    const std::string cut = Write("cut.replay", "brindlecote-replay 1\nseed 3\nf 0.016\n");
    const childrun::Result r = Game("--replay " + cut + " --trace " + Path("t.jsonl"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brindlecote: --replay: " + cut +
                         ": cut short: it has no end line (the recording stopped at frame 1)\n");
    EXPECT_FALSE(fs::exists(dir / "t.jsonl")) << "nothing was played";

    // A sound replay never writes over settings that are there already.
    {
        engine::ReplayRecorder recorder;
        engine::Replay header;
        header.flags = {"--scene", "Demo"};
        header.settings = "{\"MaxCompletedNight\": 7}";
        ASSERT_TRUE(recorder.Open(Path("ok.replay"), header));
        for (int i = 0; i < 30; ++i) recorder.EndFrame(1.0f / 60);
    }
    EXPECT_EQ(Game("--replay " + Path("ok.replay")).status, 0);
    fs::create_directories(dir / "mine");
    const std::string mine = Write("mine/settings.json", "{\"SelectedLanguage\": 2}");
    const childrun::Result kept = Game("--replay " + Path("ok.replay") + " --data-dir " + Path("mine"));
    EXPECT_EQ(kept.status, 2);
    EXPECT_NE(kept.err.find("--data-dir"), std::string::npos) << kept.err;
    EXPECT_EQ(Read(mine), "{\"SelectedLanguage\": 2}");

    const childrun::Result headless = Game("--headless --scene Demo --record " + Path("r.replay"));
    EXPECT_EQ(headless.status, 2);
    EXPECT_NE(headless.err.find("--record"), std::string::npos) << headless.err;
}

// Replays are sent from player to player: a crafted one gets one line and status 2, never an abort,
// and never writes, reads or makes anything it names.
TEST_F(ChildRun, CraftedReplaysAreRefusedWithOneLineAndTouchNothing) {
    const std::string victim = Write("victim.txt", "the player's own file\n");
    const std::string script = Write("shots.txt", "screenshot " + Path("shot.png") + "\n");
    auto recorded = [&](const std::string& name, std::vector<std::string> flags) {
        engine::ReplayRecorder recorder;
        engine::Replay header;
        header.flags = std::move(flags);
        EXPECT_TRUE(recorder.Open(Path(name), header));
        for (int i = 0; i < 30; ++i) recorder.EndFrame(1.0f / 60);
        return Path(name);
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {Write("flag.replay", "brindlecote-replay 1\nflag\n"), "damaged: line 2: expected 'flag \"TEXT\"'"},
        {Write("env.replay", "brindlecote-replay 1\nenv\n"), "damaged: line 2"},
        {Write("settings.replay", "brindlecote-replay 1\nsettings\n"), "damaged: line 2"},
        {recorded("trace.replay", {"--scene", "Demo", "--trace", victim}),
         "the flag \"--trace\", which a replay may not set"},
        {recorded("data.replay", {"--data-dir", Path("made")}), "the flag \"--data-dir\""},
        {recorded("script.replay", {"--script", script}), "the flag \"--script\""},
        {recorded("help.replay", {"--help"}), "the flag \"--help\""},
    };
    for (const auto& [file, message] : cases) {
        const childrun::Result r = Game("--replay " + file);
        EXPECT_EQ(r.status, 2) << file << ": " << r.err;
        EXPECT_NE(r.err.find("brindlecote: --replay: " + file + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(Read(victim), "the player's own file\n");
    EXPECT_FALSE(fs::exists(dir / "made"));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

}  // namespace
