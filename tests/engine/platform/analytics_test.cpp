#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/settings/Settings.h"
#include "engine/settings/test_support.h"

namespace fs = std::filesystem;
using engine::AnalyticsClient;
using nlohmann::json;
using testsupport::TempFolder;

namespace {

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(testsupport::ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PlatformAnalytics : public ::testing::Test {
  protected:
    void SetUp() override { engine::Settings::Open(dir / "settings"); }
    void TearDown() override {
        AnalyticsClient::SetUploader(nullptr);
        AnalyticsClient::Close();
        engine::Settings::Close();
    }
    fs::path events() const { return dir / "analytics/events.jsonl"; }
    TempFolder dir;
    testsupport::CapturedLog log;
};

TEST_F(PlatformAnalytics, EventsLandAsJsonLinesWithoutPersonalData) {
    testsupport::CapturedTrace trace;
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record(
        "Attack",
        {{"enemy", "Bert"}, {"night", 3}, {"time", 15}, {"difficult", "Hard"}, {"Closet Closed", false}});
    AnalyticsClient::Record("Main Menu Open");
    AnalyticsClient::Record("Merch Click", {{"image", std::string("T-shirt")}});
    ASSERT_TRUE(AnalyticsClient::Flush());

    const auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 3u);
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Attack");
    // Properties keep their order and their types.
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[0])["props"].dump(),
              R"({"enemy":"Bert","night":3,"time":15,"difficult":"Hard","Closet Closed":false})");
    EXPECT_EQ(json::parse(lines[1])["props"], json::object());
    EXPECT_EQ(json::parse(lines[2])["props"]["image"], "T-shirt");

    const std::regex timestamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& text : lines) {
        const json line = json::parse(text);
        std::vector<std::string> keys;
        for (auto it = line.begin(); it != line.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"name", "props", "session", "ts"})) << text;
        EXPECT_TRUE(std::regex_match(line["ts"].get<std::string>(), timestamp)) << text;
        EXPECT_EQ(line["session"], AnalyticsClient::sessionId());
    }
    EXPECT_TRUE(std::regex_match(AnalyticsClient::sessionId(), std::regex("[0-9a-f]{32}")));

    // The trace carries what the game decided, nothing that changes from run to run.
    const auto traced = trace.Events("analytics");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["name"], "Attack");
    EXPECT_EQ(traced[0]["props"], first["props"]);
    EXPECT_EQ(trace.text().find(AnalyticsClient::sessionId()), std::string::npos);
    EXPECT_EQ(trace.text().find("\"ts\""), std::string::npos);
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

TEST_F(PlatformAnalytics, ANewRunAppendsWithANewSession) {
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record("Main Menu Open");
    const std::string firstSession = AnalyticsClient::sessionId();
    AnalyticsClient::Close();
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record("Main Menu Open");
    AnalyticsClient::Flush();
    const auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["session"], firstSession);
    EXPECT_NE(json::parse(lines[1])["session"], firstSession);
}

TEST_F(PlatformAnalytics, BeforeOpenEventsAreOnlyTraced) {
    testsupport::CapturedTrace trace;
    AnalyticsClient::Record("Main Menu Open");
    EXPECT_FALSE(AnalyticsClient::Flush());
    EXPECT_EQ(trace.Events("analytics").size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "analytics"));
}

TEST_F(PlatformAnalytics, TheCapDropsTheOldestAndCountsThem) {
    AnalyticsClient::Open(dir.path(), 5);
    for (int i = 1; i <= 12; ++i) {
        AnalyticsClient::Record("Rate", {{"stars", i}, {"sent", false}});
        if (i % 4 == 0) AnalyticsClient::Flush();  // batches of different sizes meet the cap
    }
    AnalyticsClient::Flush();
    auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(json::parse(lines[0]), json({{"dropped", 7}}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(json::parse(lines[std::size_t(i) + 1])["props"]["stars"], 8 + i);

    // The count carries over to the next run, and a smaller cap there trims at once.
    AnalyticsClient::Close();
    AnalyticsClient::Open(dir.path(), 3);
    AnalyticsClient::Record("Rate", {{"stars", 13}, {"sent", true}});
    AnalyticsClient::Flush();
    lines = Lines(events());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(json::parse(lines[0]), json({{"dropped", 10}}));
    EXPECT_EQ(json::parse(lines[1])["props"]["stars"], 11);
    EXPECT_EQ(json::parse(lines[3])["props"]["stars"], 13);
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

TEST_F(PlatformAnalytics, ATornLastLineIsCutOffAtOpen) {
    fs::create_directories(dir / "analytics");
    testsupport::WriteFile(events(), "{\"name\":\"Main Menu Open\",\"props\":{}}\n{\"name\":\"Wi");
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record("Win", {{"night", 2}, {"difficult", "Easy"}, {"time", 6}});
    ASSERT_TRUE(AnalyticsClient::Flush());
    const auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_NO_THROW(json::parse(line)) << line;
    EXPECT_EQ(json::parse(lines[1])["name"], "Win");
}

TEST_F(PlatformAnalytics, ATimedEventCarriesItsDurationOutsideTheTrace) {
    testsupport::CapturedTrace trace;
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record("Mini Game Started", {{"game", 2}});
    AnalyticsClient::StartTimer("Mini Game Completed");
    AnalyticsClient::Record("Mini Game Completed", {{"game", 2}});
    AnalyticsClient::Record("Mini Game Completed", {{"game", 2}});
    AnalyticsClient::Flush();
    const auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(json::parse(lines[0]).contains("duration"));
    EXPECT_GE(json::parse(lines[1])["duration"].get<double>(), 0.0);
    EXPECT_FALSE(json::parse(lines[2]).contains("duration")) << "a timer serves one event";
    EXPECT_EQ(trace.text().find("duration"), std::string::npos);
}

// Flush is the promise that what was recorded is on disk: a process killed right after it keeps
// every event, each on a whole line.
TEST_F(PlatformAnalytics, FlushedEventsSurviveAKill) {
    AnalyticsClient::Close();
    engine::Random::Seed(7);
    for (int round = 0; round < 5; ++round) {
        TempFolder folder;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int flushes = engine::Random::Range(1, 20);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            engine::Log::SetListener(nullptr);
            AnalyticsClient::Open(folder.path(), 100);
            for (int i = 0;; ++i) {
                for (int k = 0; k < 10; ++k)
                    AnalyticsClient::Record("Rate", {{"stars", i * 10 + k}, {"sent", true}});
                if (!AnalyticsClient::Flush()) _exit(3);
                const char tick = 1;
                if (write(fds[1], &tick, 1) != 1) _exit(4);
            }
        }
        close(fds[1]);
        for (int n = 0; n < flushes; ++n) {
            char tick;
            ASSERT_EQ(read(fds[0], &tick, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = testsupport::ReadFile(folder / "analytics/events.jsonl");
        std::vector<std::string> whole;
        std::size_t pos = 0;
        for (std::size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
            whole.push_back(text.substr(pos, nl - pos));
        // Up to the cap (plus the marker), the newest flushed event is there, and the events run on
        // without a gap.
        ASSERT_FALSE(whole.empty());
        std::optional<int> previous;
        for (const auto& line : whole) {
            const json j = json::parse(line);
            if (j.contains("dropped")) continue;
            const int stars = j["props"]["stars"];
            if (previous) {
                EXPECT_EQ(stars, *previous + 1);
            }
            previous = stars;
        }
        ASSERT_TRUE(previous);
        EXPECT_GE(*previous, flushes * 10 - 1);
    }
}

TEST_F(PlatformAnalytics, UploadsNeedTheSettingAndDoNotTrackAlwaysWins) {
    struct Case {
        const char* name;
        std::optional<int> setting;
        std::optional<std::string> doNotTrack;
        bool uploads;
    };
    const Case cases[] = {
        {"default", std::nullopt, std::nullopt, false},  {"opted in", 1, std::nullopt, true},
        {"opted out", 0, std::nullopt, false},           {"opted in, DO_NOT_TRACK=1", 1, "1", false},
        {"opted in, DO_NOT_TRACK=yes", 1, "yes", false}, {"opted in, DO_NOT_TRACK=0", 1, "0", true},
        {"opted in, DO_NOT_TRACK empty", 1, "", true},   {"other value", 2, std::nullopt, false},
    };
    const char* old = std::getenv("DO_NOT_TRACK");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::DeleteKey(AnalyticsClient::kUploadSetting);
        if (c.setting) engine::Settings::SetInt(AnalyticsClient::kUploadSetting, *c.setting);
        if (c.doNotTrack)
            setenv("DO_NOT_TRACK", c.doNotTrack->c_str(), 1);
        else
            unsetenv("DO_NOT_TRACK");
        std::atomic<int> uploads{0};
        AnalyticsClient::SetUploader([&](const fs::path& file) {
            EXPECT_TRUE(fs::exists(file));
            ++uploads;
        });
        AnalyticsClient::Open(dir.path());
        EXPECT_EQ(AnalyticsClient::UploadAllowed(), c.uploads);
        AnalyticsClient::Record("Main Menu Open");
        AnalyticsClient::Flush();
        AnalyticsClient::Close();
        EXPECT_EQ(uploads.load(), c.uploads ? 1 : 0);
        AnalyticsClient::SetUploader(nullptr);
    }
    if (saved)
        setenv("DO_NOT_TRACK", saved->c_str(), 1);
    else
        unsetenv("DO_NOT_TRACK");
}

}  // namespace
