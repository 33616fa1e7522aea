/*
 * Checks that a recorded run can be written, read back and applied without loss, and that a file
 * which is damaged or asks for too much is refused. Most tests go through one path: feeds handed
 * to the engine are gathered by an open recorder, EndFrame() closes each frame with its delta, and
 * the reader turns the text back into a Replay. Parsing returns an empty optional on success and a
 * message on failure. Input, platform focus, settings and environment variables belong to the
 * whole process, so tests that change them put them back.
 */
#include "engine/app/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/app/FrontEnd.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Input.h"

namespace {

namespace fs = std::filesystem;
using engine::InputFeed;
using engine::Replay;

// Gives each test its own file and a way to fill it. Feed() works on process-wide state rather
// than on the fixture, which is why TearDown() resets the input and the platform as well as
// removing the file.
class ReplayFile : public ::testing::Test {
  protected:
    // The random suffix keeps test processes running side by side from writing over each other's
    // recording.
    fs::path file =
        fs::temp_directory_path() / ("brindlecote-replay-" + std::to_string(std::random_device{}()));
    void TearDown() override {
        fs::remove(file);
        engine::Input::Reset();
        engine::Platform::Reset();
    }

    // A short recording made through the front end's own path: Feed() while recording.
    std::string Record(std::vector<std::string> flags = {"--scene", "Game", "--night=3", "--bot",
                                                         "a \"quoted\" bot"}) {
        Replay header;
        // This seed is above the largest signed 32-bit value (2147483647) but below the unsigned
        // limit (4294967295), so a reader that went through a signed int would lose it. The
        // refusal cases use 5000000000, which fits neither.
        header.seed = 4000000000u;
        header.flags = std::move(flags);
        header.environment = {{"LANG", "de_DE.UTF-8"}};
        header.settings = "{\n  \"MaxCompletedNight\": 7\n}\n";
        engine::ReplayRecorder recorder;
        EXPECT_TRUE(recorder.Open(file.string(), header));
        // Feeds belong to the frame whose EndFrame() comes next. The four frames therefore hold 1,
        // 4, 0 and 2 feeds, and the tests below rely on those counts and on the exact numbers
        // given here.
        engine::Feed({InputFeed::Kind::Size, 1280, 720});
        recorder.EndFrame(0.016666668f);
        engine::Feed({InputFeed::Kind::Move, 100.25f, -3.5f});
        engine::Feed({InputFeed::Kind::Down});
        engine::Feed({InputFeed::Kind::Up});
        engine::Feed({InputFeed::Kind::KeyDown, 0, 0, "LeftShift"});
        recorder.EndFrame(0.1f);
        recorder.EndFrame(1e-7f);
        engine::Feed({InputFeed::Kind::Focus, 0, 0, {}, false});
        engine::Feed({InputFeed::Kind::KeyUp, 0, 0, "LeftShift"});
        recorder.EndFrame(0.033333335f);
        // No EndFrame() follows, so this press has no frame to belong to: the file still reads
        // back as four frames, with two feeds in the last.
        engine::Feed({InputFeed::Kind::Down});  // after the last frame: the window was closing
        // The file has to be finished before it is read: the refusal cases cut and edit the end
        // line in the returned text.
        recorder.Close();
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ReplayFile, ARecordingReadsBackExactly) {
    Record();
    Replay r;
    ASSERT_EQ(engine::ReadReplay(file.string(), r), std::nullopt);
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.flags,
              (std::vector<std::string>{"--scene", "Game", "--night=3", "--bot", "a \"quoted\" bot"}));
    ASSERT_EQ(r.environment.size(), 1u);
    EXPECT_EQ(r.environment[0].second, "de_DE.UTF-8");
    EXPECT_EQ(r.settings, "{\n  \"MaxCompletedNight\": 7\n}\n");
    ASSERT_EQ(r.frames.size(), 4u);
    // Deltas come back to the bit, so the game's clock runs the same.
    EXPECT_EQ(r.frames[0].delta, 0.016666668f);
    // A delta this small is lost if it is written with a fixed number of decimals: six places
    // would turn 1e-7 into 0.
    EXPECT_EQ(r.frames[2].delta, 1e-7f);
    EXPECT_EQ(r.frames[3].delta, 0.033333335f);
    ASSERT_EQ(r.frames[0].feeds.size(), 1u);
    EXPECT_EQ(r.frames[0].feeds[0].kind, InputFeed::Kind::Size);
    EXPECT_EQ(r.frames[0].feeds[0].x, 1280);
    // Move, Down, Up and KeyDown must keep the order they were fed in, since a release read before
    // its press would play differently. 100.25 and -3.5 are exact in binary, so plain equality is
    // enough.
    ASSERT_EQ(r.frames[1].feeds.size(), 4u);
    EXPECT_EQ(r.frames[1].feeds[0].x, 100.25f);
    EXPECT_EQ(r.frames[1].feeds[0].y, -3.5f);
    EXPECT_EQ(r.frames[1].feeds[3].key, "LeftShift");
    EXPECT_TRUE(r.frames[2].feeds.empty());
    ASSERT_EQ(r.frames[3].feeds.size(), 2u);
    EXPECT_EQ(r.frames[3].feeds[0].kind, InputFeed::Kind::Focus);
    EXPECT_FALSE(r.frames[3].feeds[0].focused);
}

TEST_F(ReplayFile, DamagedOrForeignFilesAreRefusedWithOneLine) {
    const std::string good = Record();
    // Edits a copy at the first match only. A pattern that has vanished from the recording is
    // reported first, and then replace() throws std::out_of_range because the position is npos, so
    // a stale case cannot pass unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // Searching from the back finds the closing line. Cutting here removes that line whole, while
    // the case that drops one character removes only its final newline; both must count as cut
    // short.
    const auto endAt = good.rfind("end ");
    // The edits leave the old checksum in place, so a malformed record must be reported for what
    // it is before the checksum is compared. Changing 100.25 to 100.5 leaves a valid record, and
    // there only the checksum can tell. Patterns such as "\nd\n" include the newlines so that they
    // match a whole record and not a letter inside another one.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "not a replay file"},
        {"{\"frame\":0,\"event\":\"scene\"}\n", "not a replay file"},
        {"brindlecote-replayX 1\n", "not a replay file"},
        {replaced("brindlecote-replay 1", "brindlecote-replay 2"), "made by a newer game (replay version 2"},
        {replaced("brindlecote-replay 1", "brindlecote-replay one"), "no version"},
        {good.substr(0, endAt), "cut short: it has no end line (the recording stopped at frame 4)"},
        {good.substr(0, good.size() - 1), "cut short"},
        {replaced("m 100.25 -3.5", "m 100.5 -3.5"), "checksum does not match"},
        {replaced("end 4 ", "end 5 "), "counts 5 frames, the file holds 4"},
        {replaced("end 4 ", "end 4 zz"), "expected 'end FRAMES CHECKSUM'"},
        {good + "f 0.1\n", "nothing may follow the end line"},
        {replaced("\nd\n", "\nfly\n"), "unknown record 'fly'"},
        {replaced("f 0.1\n", "f 7\n"), "0 to 1 seconds"},
        {replaced("f 0.1\n", "f nan\n"), "0 to 1 seconds"},
        {replaced("k LeftShift", "k Left/Shift"), "key name"},
        {replaced("s 1280 720", "s 0 720"), "whole pixels"},
        {replaced("m 100.25 -3.5", "m 1e30 0"), "far off the canvas"},
        {replaced("env \"LANG\"", "env \"LD_PRELOAD\""), "'LD_PRELOAD' is not a variable a replay sets"},
        {replaced("seed 4000000000", "seed 5000000000"), "expected 'seed N'"},
        {replaced("flag \"--scene\"", "flag --scene"), "expected 'flag \"TEXT\"'"},
        // Records cut down to their first word, which were read past their end.
        {"brindlecote-replay 1\nflag\n", "expected 'flag \"TEXT\"'"},
        {"brindlecote-replay 1\nenv\n", "expected 'env \"NAME\" \"VALUE\"'"},
        {"brindlecote-replay 1\nsettings\n", "expected 'settings \"JSON\"'"},
        {"brindlecote-replay 1\nenv \"LANG\"\n", "expected 'env \"NAME\" \"VALUE\"'"},
        {"brindlecote-replay 1\nflag \"\\\n", "expected 'flag \"TEXT\"'"},
    };
    for (const auto& [text, message] : cases) {
        Replay r;
        const auto error = engine::ParseReplay(text, r);
        ASSERT_TRUE(error.has_value()) << "accepted: " << message;
        // The expected text is only a part of the message, so wording around it may change. The
        // message must also stay on one line.
        EXPECT_NE(error->find(message), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    }

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "x";
    // Growing a one-byte file to one byte over the limit tests the exact boundary without building
    // the contents in memory. This goes through ReadReplay() because the case is about a file's
    // size on disk.
    fs::resize_file(file, Replay::kMaxFileBytes + 1);
    Replay r;
    const auto error = engine::ReadReplay(file.string(), r);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("too large"), std::string::npos) << *error;
}

// A replay is a file from a stranger: it carries only the flags that shape the game. Anything else
// (where output goes, what else is read, what is done instead of playing) refuses the whole file.
TEST_F(ReplayFile, OnlyTheFlagsThatShapeTheGameMayBeCarried) {
    // A flag can be refused for its name, as a stray word, or for its value. In "--scene --trace
    // victim.txt" the word after --scene is itself a flag, so it must not be swallowed as the
    // scene's name, which would hide --trace from the check.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases{
        {{"--trace", "victim.txt"}, "the flag \"--trace\", which a replay may not set"},
        {{"--trace=victim.txt"}, "the flag \"--trace=victim.txt\""},
        {{"--data-dir", "/tmp/x"}, "\"--data-dir\""},
        {{"--script", "shots.txt"}, "\"--script\""},
        {{"--runs", "r.txt"}, "\"--runs\""},
        {{"--record", "r.replay"}, "\"--record\""},
        {{"--replay", "other.replay"}, "\"--replay\""},
        {{"--help"}, "\"--help\""},
        {{"--version"}, "\"--version\""},
        {{"--scenes", "Game"}, "\"--scenes\""},
        {{"--scene", "Game", "stray"}, "\"stray\""},
        {{"--night"}, "the flag \"--night\" without its value"},
        {{"--scene", "--trace", "victim.txt"}, "the flag \"--scene\" without its value"},
        {{"--seed", "-1"}, "the flag \"--seed\" without its value"},
    };
    for (const auto& [flags, message] : cases) {
        // The recorder writes whatever flags it is handed, so these files are well formed with a
        // matching checksum, and the refusal has to come from the parser's look at the flags.
        const std::string text = Record(flags);
        Replay r;
        const auto error = engine::ParseReplay(text, r);
        ASSERT_TRUE(error.has_value()) << "accepted: " << flags[0];
        EXPECT_NE(error->find(message), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    }
    // Both spellings, "--night 3" and "--difficulty=Hard", must pass and come back as they were
    // written, and so must a recording without flags.
    for (const std::vector<std::string>& flags :
         std::vector<std::vector<std::string>>{{"--scene", "Game", "--night", "3", "--difficulty=Hard",
                                                "--seed", "7", "--fps", "30", "--bot", "keeper"},
                                               {}}) {
        Replay r;
        EXPECT_EQ(engine::ParseReplay(Record(flags), r), std::nullopt);
        EXPECT_EQ(r.flags, flags);
    }
}

// Playing a replay switches on nothing the player has off: their DO_NOT_TRACK stays, the
// recording's is added, and uploads stay off whatever the recorded settings say.
TEST(ReplayEnvironment, DoNotTrackIsNeverClearedAndUploadsStayOff) {
    struct Case {
        const char* name;
        const char* mine;      // the player's DO_NOT_TRACK (nullptr: unset)
        const char* recorded;  // the recording's
        const char* after;
    };
    // Taken before the first change to the environment, so that the end of the test can restore
    // what the process started with.
    const auto saved = Replay::CaptureEnvironment();
    const Case cases[] = {
        {"mine kept, the recording had none", "1", nullptr, "1"},
        {"mine kept over the recording's", "1", "0", "1"},
        {"the recording's added", nullptr, "1", "1"},
        {"neither", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mine)
            setenv("DO_NOT_TRACK", c.mine, 1);
        else
            unsetenv("DO_NOT_TRACK");
        // LANG is set to something other than the recorded value to show the contrast: the replay
        // overwrites the language, but it may not overwrite a DO_NOT_TRACK that is already set.
        setenv("LANG", "fr_FR.UTF-8", 1);
        Replay replay;
        replay.environment = {{"LANG", "de_DE.UTF-8"}};
        if (c.recorded) replay.environment.emplace_back("DO_NOT_TRACK", c.recorded);
        // Lifts the ban left by the previous round, so each round proves that ApplyToThisRun()
        // sets it anew.
        engine::AnalyticsClient::ForbidUploads(false);
        replay.ApplyToThisRun();
        const char* dnt = std::getenv("DO_NOT_TRACK");
        // Null stands for an unset variable here, and building a std::string from null is
        // undefined, so both sides are mapped to a word first.
        EXPECT_EQ(dnt ? std::string(dnt) : "(unset)", c.after ? std::string(c.after) : "(unset)");
        EXPECT_STREQ(std::getenv("LANG"), "de_DE.UTF-8");
        // With the setting switched on and DO_NOT_TRACK removed, neither of them can be what holds
        // uploads back, so the refusal has to come from the ban made by ApplyToThisRun().
        engine::Settings::SetInt(engine::AnalyticsClient::kUploadSetting, 1);
        unsetenv("DO_NOT_TRACK");
        EXPECT_FALSE(engine::AnalyticsClient::UploadAllowed());
    }
    engine::Settings::DeleteKey(engine::AnalyticsClient::kUploadSetting);
    engine::AnalyticsClient::ForbidUploads(false);
    // Everything is unset before the saved values return, because a variable that was absent at
    // the start has no entry in saved and would otherwise keep its test value.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "DO_NOT_TRACK"}) unsetenv(name);
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

// What the window's front end hands the engine is what gets recorded: its focus goes to the platform
// (the night pauses on it), its keys and clicks to the input, each once.
TEST_F(ReplayFile, TheWindowsInputIsRecordedAsTheEngineGetsIt) {
    // Starts as true, so finding it false later proves that the subscriber was called with the
    // lost focus.
    bool told = true;
    auto focus = engine::Platform::OnFocusChanged.Subscribe([&](bool focused) { told = focused; });
    {
        // Close() is not called in this block: the recorder going out of scope has to finish the
        // file before ReadReplay() opens it.
        engine::ReplayRecorder recorder;
        ASSERT_TRUE(recorder.Open(file.string(), Replay{}));
        engine::FrontEndInput input(nullptr, nullptr);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        input.Handle(e);
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_SPACE;
        input.Handle(e);
        e.key.repeat = 1;  // held down: no second press
        input.Handle(e);
        e = {};
        // One mouse press becomes two feeds, a Move to the place of the click and then the Down,
        // so on replay the pointer is already there when the button goes down.
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 300;
        e.button.y = 200;
        input.Handle(e);
        recorder.EndFrame(0.02f);
    }
    EXPECT_FALSE(engine::Platform::hasFocus());
    EXPECT_FALSE(told);
    Replay r;
    ASSERT_EQ(engine::ReadReplay(file.string(), r), std::nullopt);
    ASSERT_EQ(r.frames.size(), 1u);
    const auto& feeds = r.frames[0].feeds;
    // Five events' worth of input would be one too many: focus, one KeyDown, Move and Down make
    // four, and the held key's repeat adds nothing.
    ASSERT_EQ(feeds.size(), 4u);
    EXPECT_EQ(feeds[0].kind, InputFeed::Kind::Focus);
    EXPECT_EQ(feeds[1].kind, InputFeed::Kind::KeyDown);
    EXPECT_EQ(feeds[1].key, "Space");
    EXPECT_EQ(feeds[2].kind, InputFeed::Kind::Move);
    EXPECT_EQ(feeds[2].x, 300);
    EXPECT_EQ(feeds[3].kind, InputFeed::Kind::Down);
}

TEST(ReplayFlags, ARecordingKeepsTheGameFlagsButNotWhereItsOutputGoes) {
    const std::vector<std::string> args{
        "--scene",  "Game",       "--record",      "r.replay",   "--trace=t.jsonl", "--night",
        "3",        "--data-dir", "/home/someone", "--replay=x", "--seed",          "5",
        "--script", "s.txt",      "--frames",      "100",        "--bot=keeper"};
    // A dropped flag takes its value with it, whether that is the next word ("--record",
    // "r.replay") or part of the same one ("--trace=t.jsonl"). Leaving "r.replay" behind would
    // make it a stray word.
    EXPECT_EQ(engine::FlagsToRecord(args),
              (std::vector<std::string>{"--scene", "Game", "--night", "3", "--seed", "5", "--bot=keeper"}));
    // The filter used when recording and the check used when reading must agree, or the game would
    // write recordings that it then refuses.
    EXPECT_EQ(engine::CheckReplayFlags(engine::FlagsToRecord(args)), std::nullopt);
    EXPECT_EQ(engine::FlagValue(args, "--trace"), "t.jsonl");
    EXPECT_EQ(engine::FlagValue(args, "--record"), "r.replay");
    EXPECT_EQ(engine::FlagValue(args, "--replay"), "x");
    EXPECT_EQ(engine::FlagValue(args, "--bot"), "keeper");
    // An absent flag gives an empty string, not an error.
    EXPECT_EQ(engine::FlagValue(args, "--fps"), "");
    EXPECT_EQ(engine::FlagValue({"--tracer", "a"}, "--trace"), "") << "a longer flag is another flag";
}

}  // namespace
