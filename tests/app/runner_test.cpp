// The brindlecote executable in headless mode, run as a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string err;
};

class HeadlessRunner : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brindlecote-runner-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with the given arguments (plus a private data folder); stderr is kept.
    Result Run(const std::string& args) {
        return RunBare("--headless --data-dir '" + (dir / "data").string() + "' " + args);
    }
    // The game with exactly these arguments; `before` goes in front of the command (a timeout).
    Result RunBare(const std::string& args, const std::string& before = "") {
        const fs::path errFile = dir / "stderr.txt";
        const std::string cmd = before + std::string(testpaths::kGame) + " " + args + " > /dev/null 2> '" +
                                errFile.string() + "'";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        r.err = s.str();
        return r;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(HeadlessRunner, ARunIsDeterministicAndItsTraceIsJsonLines) {
    const std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
    ASSERT_EQ(Run("--scene Demo --seconds 6 --seed 9 --trace " + a).status, 0);
    ASSERT_EQ(Run("--scene Demo --seconds 6 --seed 9 --trace " + b).status, 0);
    const std::string traceA = Read(a);
    EXPECT_EQ(traceA, Read(b));

    std::istringstream lines(traceA);
    std::string line;
    int positions = 0, scenes = 0;
    long lastFrame = -1;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.contains("frame") && j.contains("t") && j.contains("event")) << line;
        EXPECT_GE(j["frame"].get<long>(), lastFrame);
        lastFrame = j["frame"].get<long>();
        positions += j["event"] == "position";
        scenes += j["event"] == "scene";
    }
    EXPECT_EQ(scenes, 1);
    EXPECT_GE(positions, 3);  // a step every 1 to 2 s
    EXPECT_EQ(lastFrame, 360);

    // Another seed walks differently.
    const std::string c = (dir / "c.jsonl").string();
    ASSERT_EQ(Run("--scene Demo --seconds 6 --seed 10 --trace " + c).status, 0);
    EXPECT_NE(traceA, Read(c));
}

TEST_F(HeadlessRunner, BadFlagValuesGetOneLineNamingTheFlag) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"--night 0", "--night: expected a night from 1 to 9, got '0'"},
        {"--night ten", "--night: expected a night from 1 to 9, got 'ten'"},
        {"--night 0x3", "--night: expected a night from 1 to 9, got '0x3'"},
        {"--difficulty Medium",
         "--difficulty: expected ExtraEasy, Easy, Normal, Hard or ExtraHard, got 'Medium'"},
        {"--seed -1", "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        {"--seed 4294967296", "--seed: expected a whole number from 0 to 4294967295"},
        {"--fps 0", "--fps: expected a whole number from 1 to 1000, got '0'"},
        {"--seconds -1", "--seconds: expected a number of seconds, got '-1'"},
        {"--seconds soon", "--seconds"},
        {"--seconds nan", "--seconds"},
        {"--scene Nowhere", "--scene: no scene named 'Nowhere'"},
        {"--script /no/such/script.txt", "--script"},
        {"--bot sleepwalker", "--bot: expected idle, keeper"},
        // Empty values and numbers out of any sense, which used to play on with a default.
        {"--night ''", "--night: expected a night from 1 to 9, got ''"},
        {"--seconds ''", "--seconds"},
        {"--bot ''", "--bot"},
        {"--difficulty ''", "--difficulty"},
        {"--data-dir ''", "--data-dir: expected a folder, got ''"},
        {"--trace ''", "--trace"},
        {"--frames -5", "--frames: expected a whole number of frames"},
        {"--frames 1e20", "--frames"},
    };
    for (const auto& [args, message] : cases) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    // A data folder that cannot hold the player's data: a headless run stops before it plays.
    const std::vector<std::pair<std::string, std::string>> folders{
        {Write("a-file", "x"), "--data-dir: '" + (dir / "a-file").string() + "' is a file, not a folder"},
        {(dir / "a-file/below").string(), "is a file, so the folder"},
        {"/proc/brindlecote-data", "--data-dir: cannot write in '/proc'"},
    };
    for (const auto& [folder, message] : folders) {
        const Result r = RunBare("--headless --scene Demo --data-dir " + folder);
        EXPECT_EQ(r.status, 2) << folder;
        EXPECT_NE(r.err.find(message), std::string::npos) << folder << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << folder << ": " << r.err;
    }
    // A seed with a leading zero is the number it says (CLI11 alone reads it as octal).
    const std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
    ASSERT_EQ(Run("--scene Demo --seconds 2 --seed 010 --trace " + a).status, 0);
    ASSERT_EQ(Run("--scene Demo --seconds 2 --seed 10 --trace " + b).status, 0);
    EXPECT_EQ(Read(a), Read(b));
}

TEST_F(HeadlessRunner, TheHelpNamesTheProgramAndTheTypesOfItsValues) {
    const std::string out = (dir / "help.txt").string();
    ASSERT_EQ(std::system((std::string(testpaths::kGame) + " --help > " + out).c_str()), 0);
    const std::string help = Read(out);
    EXPECT_NE(help.find("Usage: brindlecote [OPTIONS]"), std::string::npos) << help;
    EXPECT_NE(help.find("--night INT:[1 - 9]"), std::string::npos) << help;
    EXPECT_NE(help.find("--seconds FLOAT"), std::string::npos) << help;
    EXPECT_NE(help.find("--trace FILE"), std::string::npos) << help;
}

// Readers ask what a path is before they read it: a FIFO would hold the game for ever, a folder
// would read as nothing to do. Each gets one line and status 2.
TEST_F(HeadlessRunner, FifosAndFoldersGivenAsFilesAreRefusedAtOnce) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    const std::string folder = (dir / "folder").string();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"--scene Demo --script " + fifo, "--script: '" + fifo + "' is a FIFO, not a script"},
        {"--scene Demo --script " + folder, "is a folder, not a script"},
        {"--runs " + fifo, "--runs: '" + fifo + "' is a FIFO, not a list of runs"},
        {"--runs " + folder, "--runs: '" + folder + "' is a folder, not a list of runs"},
        {"--replay " + fifo, "--replay: " + fifo + ": it is a FIFO, not a replay file"},
        {"--replay " + folder, "it is a folder, not a replay file"},
    };
    for (const auto& [args, message] : cases) {
        // timeout: a hang fails the case instead of the whole suite.
        const Result r =
            RunBare("--headless --data-dir '" + (dir / "data").string() + "' " + args, "timeout 20 ");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
    }
}

TEST_F(HeadlessRunner, ScriptErrorsStopTheRunWithTheLineNumber) {
    const std::string bad = Write("bad.txt", "wait 1\n\nfly away\n");
    Result r = Run("--scene Demo --script " + bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.txt:3: unknown command 'fly'"), std::string::npos) << r.err;

    const std::string missing = Write("missing.txt", "wait 0.5\ntap NoSuchButton\nwait 5\n");
    const std::string trace = (dir / "t.jsonl").string();
    r = Run("--scene Demo --script " + missing + " --trace " + trace);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("missing.txt:2: no control named 'NoSuchButton'"), std::string::npos) << r.err;
    // The run stopped at that line: half a second in, not after the last wait.
    const std::string t = Read(trace);
    EXPECT_NE(t.find("\"event\":\"error\""), std::string::npos);
    EXPECT_EQ(t.find("\"frame\":100,"), std::string::npos);
}

TEST_F(HeadlessRunner, AScriptRunsToItsEndWithoutSecondsAndACutOneSaysWhereItStopped) {
    const std::string script = Write("s.txt", "# two seconds\nwait 2\n");
    const std::string trace = (dir / "t.jsonl").string();
    ASSERT_EQ(Run("--scene Demo --script " + script + " --trace " + trace).status, 0);
    const std::string t = Read(trace);
    EXPECT_NE(t.find("{\"frame\":120,"), std::string::npos);
    EXPECT_EQ(t.find("{\"frame\":122,"), std::string::npos);

    // --seconds ends the run before the screenshot: it is said, the trace stays the plain run's.
    const std::string shot = Write("shot.txt", "wait 2\nscreenshot " + (dir / "s.png").string() + "\n");
    const std::string cutTrace = (dir / "cut.jsonl").string();
    const auto cut = Run("--scene Demo --seconds 1 --script " + shot + " --trace " + cutTrace);
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.err.find("The run ended before its script did: " + shot + ":2 "), std::string::npos)
        << cut.err;
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    EXPECT_EQ(Read(cutTrace).find("script did"), std::string::npos);
    // A last wait cut short leaves nothing unplayed.
    const std::string waits = Write("w.txt", "wait 0.5\nwait 5\n");
    const auto waited = Run("--scene Demo --seconds 1 --script " + waits);
    EXPECT_EQ(waited.status, 0);
    EXPECT_EQ(waited.err.find("script did"), std::string::npos) << waited.err;
}

TEST_F(HeadlessRunner, BotsPlayAWholeNightRepeatably) {
    const std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
    const std::string night =
        "--scene Game --night 1 --difficulty Normal --seed 4 --seconds 380 --bot keeper";
    ASSERT_EQ(Run(night + " --trace " + a).status, 0);
    fs::remove_all(dir / "data");  // the same data folder as the first run had: empty
    ASSERT_EQ(Run(night + " --trace " + b).status, 0);
    const std::string keeper = Read(a);
    EXPECT_EQ(keeper, Read(b));
    EXPECT_NE(keeper.find("\"event\":\"win\""), std::string::npos);
    EXPECT_EQ(keeper.find("\"event\":\"lose\""), std::string::npos);
    EXPECT_NE(keeper.find("\"event\":\"camera\""), std::string::npos) << "it watched the cameras";

    const std::string c = (dir / "c.jsonl").string();
    ASSERT_EQ(Run("--scene Game --night 1 --difficulty Normal --seed 4 --seconds 380 --bot idle --trace " + c)
                  .status,
              0);
    const std::string idle = Read(c);
    EXPECT_NE(idle.find("\"event\":\"lose\""), std::string::npos);
    EXPECT_EQ(idle.find("\"event\":\"win\""), std::string::npos);
}

}  // namespace

namespace {

// Outside bytes, a trace that cannot be written, and the warnings of the start: a run never aborts,
// says what went wrong, and keeps the progress that a damaged settings file still held.
TEST_F(HeadlessRunner, BadBytesNeverAbortAndStartUpWarningsReachTheTrace) {
    const std::string trace = (dir / "t.jsonl").string();
    const std::string script = Write("bytes.txt", "wait 0.1\ntap \xff\n");
    Result r = Run("--scene Demo --script " + script + " --trace " + trace);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("no control named '\xEF\xBF\xBD'"), std::string::npos) << r.err;
    std::istringstream lines(Read(trace));
    int parsed = 0;
    for (std::string line; std::getline(lines, line);)
        parsed += !nlohmann::json::parse(line, nullptr, false).is_discarded();
    EXPECT_GE(parsed, 3);  // the scene, the input, the error and the end

    r = Run("--scene Demo --seconds 1 --trace /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--trace: cannot write '/dev/full'"), std::string::npos) << r.err;

    fs::create_directories(dir / "data");
    Write("data/settings.json", R"({"MaxCompletedNight": 5, "SelectedLanguage": "de"})");
    ASSERT_EQ(Run("--scene Demo --seconds 0.1 --trace " + trace).status, 0);
    const std::string t = Read(trace);
    EXPECT_NE(t.find("SelectedLanguage\\\": expected an int or a float"), std::string::npos) << t;
    EXPECT_NE(t.find("moved it to"), std::string::npos) << t;
    // The good entry was written back at once, so the next start keeps the progress.
    EXPECT_NE(Read(dir / "data/settings.json").find("\"MaxCompletedNight\": 5"), std::string::npos);
}

}  // namespace
