/*
 * Drives the analytics client through its static interface and checks what reaches the queue file,
 * the trace, the log and a loopback HTTP server. A test opens the client on a temporary folder,
 * records events, flushes them to `analytics/events.jsonl` and parses that file back line by line.
 * The upload tests then wait for or interrupt the sending and compare the ids the server
 * acknowledged with those still queued. Client, settings, environment and log are process-wide
 * state, so the fixtures put upload overrides in place before Open and close the client before its
 * folder goes away.
 */
#include "engine/platform/Analytics.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/core/Random.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/Settings.h"
#include "engine/settings/test_support.h"
#include "loopback_server.h"

namespace fs = std::filesystem;
using engine::AnalyticsClient;
using nlohmann::json;
using testsupport::TempFolder;

namespace {

// Splits on newlines and drops them, so a last line without one is returned like the others and an
// empty file gives no lines. Tests that care about a cut-off tail read the raw text instead.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(testsupport::ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// SetUp opens the settings but leaves the client closed, because tests choose their own caps,
// folders and upload settings before calling Open.
class PlatformAnalytics : public ::testing::Test {
  protected:
    void SetUp() override { engine::Settings::Open(dir / "settings"); }
    // The client is closed first, while the settings and the folder it was opened with still
    // exist. Resetting the upload override keeps one test's endpoint out of the next, since the
    // client's state is static and outlives the fixture.
    void TearDown() override {
        AnalyticsClient::Close();
        AnalyticsClient::SetUploadSettingsForTesting(std::nullopt);
        engine::Settings::Close();
    }
    fs::path events() const { return dir / "analytics/events.jsonl"; }
    TempFolder dir;
    testsupport::CapturedLog log;
};

// One event with mixed property types, one without properties and one with a runtime string go
// through the whole path. The exact key set checked below means that a field added to the queue
// line fails this test.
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
    // Plain `json` sorts object keys, so this copy serves for comparing values. The check on
    // property order parses the line again with `ordered_json`, which keeps the order in the text.
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Attack");
    // Properties keep their order and their types.
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[0])["props"].dump(),
              R"({"enemy":"Bert","night":3,"time":15,"difficult":"Hard","Closet Closed":false})");
    EXPECT_EQ(json::parse(lines[1])["props"], json::object());
    EXPECT_EQ(json::parse(lines[2])["props"]["image"], "T-shirt");

    // UTC with exactly three digits of milliseconds, for example 2026-12-24T10:00:00.000Z.
    // `regex_match` has to cover the whole string, so extra digits or a zone offset would fail.
    const std::regex timestamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& text : lines) {
        const json line = json::parse(text);
        std::vector<std::string> keys;
        for (auto it = line.begin(); it != line.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"name", "props", "session", "ts", "uuid"})) << text;
        // The fixed 4 and the [89ab] are the version and variant digits of a random UUID, so an id
        // of another kind does not match.
        EXPECT_TRUE(std::regex_match(
            line["uuid"].get<std::string>(),
            std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << text;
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
    EXPECT_EQ(trace.text().find("\"uuid\""), std::string::npos);
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

// Closing and reopening within one process stands for two runs of the game. The first session id
// is read before Close, so that it can be compared with both lines afterwards.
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

// Recording without an open queue still reaches the trace, while Flush reports false because
// nothing was put on disk. No folder may be created as a side effect either.
TEST_F(PlatformAnalytics, BeforeOpenEventsAreOnlyTraced) {
    testsupport::CapturedTrace trace;
    AnalyticsClient::Record("Main Menu Open");
    EXPECT_FALSE(AnalyticsClient::Flush());
    EXPECT_EQ(trace.Events("analytics").size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "analytics"));
}

// The marker line comes first and is not counted against the cap: with a cap of 5 the file has 6
// lines. Of 12 events the last 5 stay, stars 8 to 12, and the marker says 12 - 5 = 7.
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
    // The 5 events left over and the new one make 6. A cap of 3 drops 3 more, so the marker goes
    // from 7 to 7 + 3 = 10 and stars 11, 12 and 13 remain.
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

// Builds a queue line by hand with the same five fields the client writes, so tests can prepare a
// file without recording. Doubled braces are literal braces for fmt, and `{:012}` pads the number
// so that the uuid keeps its length and differs per event: 7 ends in 000000000007.
std::string EventLine(int stars) {
    return fmt::format(
        R"({{"name":"Rate","props":{{"stars":{},"sent":false}},"ts":"2026-12-24T10:00:00.000Z",)"
        R"("session":"0123456789abcdef0123456789abcdef","uuid":"00000000-0000-4000-8000-{:012}"}})",
        stars, stars);
}

// What a run finds in the file is settled at Open, and its warnings are logged by Open itself: a
// line that is not an event is dropped and counted, a cut-off last line keeps the file aside first.
TEST_F(PlatformAnalytics, OpenDropsWhatIsNotAnEventAndKeepsACutOffFileAside) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> kept;  // the events' stars after Open
        const char* aside;      // the whole file kept under events.jsonl.<aside>-<date>, or nullptr
        std::uint64_t invalid;  // counted in the marker
    };
    // "torn" means that the text ends in an incomplete event, "corrupt" that whole lines are not
    // events. A complete event that merely lacks its newline is neither, and is kept. When both
    // happen the file is set aside once, as torn, and the bad whole line is still counted. The NUL
    // is appended as a `std::string` because a C string literal would end there; the damaged line
    // goes, but the event after it survives.
    const Case cases[] = {
        {"torn last line", EventLine(1) + "\n{\"name\":\"Wi", {1}, "torn", 0},
        {"no newline at all", "{\"name\":\"Wi", {}, "torn", 0},
        {"a whole event without its newline", EventLine(1) + "\n" + EventLine(2), {1, 2}, nullptr, 0},
        {"not events",
         EventLine(1) + "\n[1,2]\n{\"name\":\"x\"}\nnot json\n" + EventLine(2) + "\n" +
             R"({"name":"Rate","props":{"a":[1]},"ts":"t","session":"s","uuid":"u"})" + "\n",
         {1, 2},
         "corrupt",
         4},
        {"an extra field",
         EventLine(1).substr(0, EventLine(1).size() - 1) + ",\"email\":\"a@b\"}\n",
         {},
         "corrupt",
         1},
        {"a NUL in an event",
         EventLine(1) + "\n" + EventLine(2) + std::string(1, '\0') + "x\n" + EventLine(3) + "\n",
         {1, 3},
         "corrupt",
         1},
        {"not events and torn", EventLine(1) + "\nnot json\n{\"name\":\"Wi", {1}, "torn", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directories(folder / "analytics");
        testsupport::WriteFile(folder / "analytics/events.jsonl", c.text);
        // The log is shared by the cases, so it is emptied just before Open. Open then owes one
        // warning for a torn tail and one for invalid lines: the last case expects 2, the case
        // without a final newline 0.
        log.warnings.clear();
        AnalyticsClient::Open(folder.path());
        // Reported by Open, before anything else happens.
        EXPECT_EQ(log.warnings.size(),
                  std::size_t(c.aside && std::string(c.aside) == "torn") + std::size_t(c.invalid > 0))
            << log.all();
        // Closing before the read means the file is in the state a finished run leaves behind, and
        // releases the folder before this case's TempFolder goes out of scope.
        AnalyticsClient::Close();

        std::vector<int> kept;
        std::uint64_t invalid = 0;
        for (const auto& line : Lines(folder / "analytics/events.jsonl")) {
            const json j = json::parse(line);
            // The marker is told apart from an event by its `dropped` key. Its `invalid` count may
            // be absent, which reads as 0, the same as a file without a marker.
            if (j.contains("dropped"))
                invalid = j.value("invalid", 0);
            else
                kept.push_back(j["props"]["stars"]);
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(invalid, c.invalid);
        std::vector<std::string> aside;
        // `rfind(prefix, 0) == 0` is a starts-with test. The prefix includes the trailing dot, so
        // it matches the files put aside and not the queue itself.
        for (const auto& name : testsupport::FilesIn(folder / "analytics"))
            if (name.rfind("events.jsonl.", 0) == 0 && name != "events.jsonl") aside.push_back(name);
        // An ASSERT rather than an EXPECT, because `aside[0]` is read next and must exist.
        ASSERT_EQ(aside.size(), std::size_t(c.aside != nullptr)) << testing::PrintToString(aside);
        if (c.aside) {
            EXPECT_EQ(aside[0].rfind(std::string("events.jsonl.") + c.aside + "-", 0), 0u) << aside[0];
            // The copy has to equal the original text byte for byte, including the parts that were
            // dropped from the queue.
            EXPECT_EQ(testsupport::ReadFile(folder / "analytics" / aside[0]), c.text);
        }
    }
}

// The event cap of 1000 is out of reach here, so the byte cap alone causes the dropping.
TEST_F(PlatformAnalytics, TheQueueIsBoundInBytesAsWellAsInEvents) {
    // Stars 101 to 107 have three digits like the 100 measured here, so the recorded lines are as
    // long as this sample. The 1 is for the newline.
    const std::size_t line = EventLine(100).size() + 1;
    // Room for three events plus 100 bytes, which is enough for the marker but less than a fourth
    // event.
    AnalyticsClient::Open(dir.path(), 1000, 3 * line + 100);
    for (int i = 1; i <= 7; ++i) AnalyticsClient::Record("Rate", {{"stars", 100 + i}, {"sent", false}});
    ASSERT_TRUE(AnalyticsClient::Flush());
    const auto lines = Lines(events());
    ASSERT_FALSE(lines.empty());
    // The size may go over the cap by at most 20 bytes. How many events stay is left open; what
    // must hold is that the newest is among them and that none is missing from the count.
    EXPECT_LE(testsupport::ReadFile(events()).size(), 3 * line + 100 + 20);
    EXPECT_EQ(json::parse(lines.back())["props"]["stars"], 107);
    const json marker = json::parse(lines[0]);
    // Dropped and kept events must add up to the 7 recorded. `lines.size() - 1` leaves out the
    // marker: with 3 events kept, 4 + 4 - 1 = 7.
    EXPECT_EQ(marker["dropped"].get<std::size_t>() + lines.size() - 1, 7u);
}

// Function-local static storage, because the sync hook below captures nothing and needs somewhere
// to write that outlasts the call. It persists across tests, so a user clears it first.
std::vector<fs::path>& SyncedFolders() {
    static std::vector<fs::path> synced;
    return synced;
}

// The queue's folder and file are made on a first start; both are flushed into their folders, so a
// flushed event cannot vanish with a name that never reached the disk.
TEST_F(PlatformAnalytics, ANewQueueFolderAndFileAreFlushedIntoTheirParents) {
    SyncedFolders().clear();
    // Replaces the real folder sync with a recorder. The hook receives only a descriptor, and the
    // link under /proc/self/fd gives back the path it was opened on; returning 0 reports success,
    // so Flush can still succeed.
    engine::SetFolderSyncForTesting([](int fd) {
        SyncedFolders().push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)));
        return 0;
    });
    AnalyticsClient::Open(dir.path());
    AnalyticsClient::Record("Main Menu Open");
    EXPECT_TRUE(AnalyticsClient::Flush());
    AnalyticsClient::Close();
    // The hook is process-wide, so it is taken out before the checks and cannot record the folders
    // of later tests.
    engine::SetFolderSyncForTesting(nullptr);
    // The links under /proc show resolved paths, so the temporary folder must be made canonical or
    // a symlink in its path would break the comparison. The order matters too: the root holds the
    // new name `analytics`, and that folder then holds the new file.
    const fs::path root = fs::canonical(dir.path());
    EXPECT_EQ(SyncedFolders(), (std::vector<fs::path>{root, root / "analytics"}));
}

// One huge event (a property filled by mistake) is refused with a warning instead of pushing the
// older events out of the byte cap.
TEST_F(PlatformAnalytics, AnOversizedEventIsRefusedAndTheOlderOnesKept) {
    AnalyticsClient::Open(dir.path());
    for (int i = 1; i <= 10; ++i) AnalyticsClient::Record("Rate", {{"stars", i}, {"sent", false}});
    // 5 << 20 is 5 MiB of text in a single property. The ten small events before it must all still
    // be there, with stars 1 in front, and no marker line may appear.
    AnalyticsClient::Record("Rate", {{"comment", std::string(5 << 20, 'x')}});
    ASSERT_TRUE(AnalyticsClient::Flush());
    const auto lines = Lines(events());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(json::parse(lines.front())["props"]["stars"], 1);
    ASSERT_EQ(log.warnings.size(), 1u) << log.all();
    EXPECT_NE(log.warnings[0].find("more than an event may have"), std::string::npos) << log.all();
}

// The timer is matched to an event by name and used up by the first event of that name. Of the
// three lines only the second has a duration, which is kept out of the trace because it differs
// from run to run.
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
    // fork copies only the calling thread into the child, so the client has to be closed
    // beforehand and opened afresh on the child's side.
    AnalyticsClient::Close();
    // A fixed seed makes the number of flushes before each kill the same in every run of the test.
    engine::Random::Seed(7);
    for (int round = 0; round < 5; ++round) {
        TempFolder folder;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int flushes = engine::Random::Range(1, 20);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must leave through `_exit` or the signal. A normal return would carry on with
        // the rest of the test program in a second process.
        if (child == 0) {
            close(fds[0]);
            engine::Log::SetListener(nullptr);
            AnalyticsClient::Open(folder.path(), 100);
            for (int i = 0;; ++i) {
                for (int k = 0; k < 10; ++k)
                    AnalyticsClient::Record("Rate", {{"stars", i * 10 + k}, {"sent", true}});
                if (!AnalyticsClient::Flush()) _exit(3);
                const char tick = 1;
                // The byte is written after Flush has returned true, so one byte in the pipe
                // stands for ten more events on disk.
                if (write(fds[1], &tick, 1) != 1) _exit(4);
            }
        }
        // With the parent's own write end closed, a child that dies early makes `read` return 0
        // and the assertion fail. Left open, it would keep the parent waiting forever.
        close(fds[1]);
        for (int n = 0; n < flushes; ++n) {
            char tick;
            ASSERT_EQ(read(fds[0], &tick, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        // Proves that the kill ended the child and not one of its own exits, 3 for a failed flush
        // or 4 for a failed write.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = testsupport::ReadFile(folder / "analytics/events.jsonl");
        std::vector<std::string> whole;
        std::size_t pos = 0;
        // Collects only text that ends in a newline. The kill may have hit the child in the middle
        // of a later write, so a partial tail is allowed and left out.
        for (std::size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
            whole.push_back(text.substr(pos, nl - pos));
        // Up to the cap (plus the marker), the newest flushed event is there, and the events run on
        // without a gap.
        ASSERT_FALSE(whole.empty());
        // Empty until the first event is seen, because the cap of 100 may have removed the oldest
        // ones and the run need not begin at 0.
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
        // After n bytes the events 0 to 10n - 1 are flushed: 3 bytes promise at least stars 29.
        // The child may have got further before the signal arrived, hence at least and not equal.
        EXPECT_GE(*previous, flushes * 10 - 1);
    }
}

// Uploads, against a server of the test's own on the loopback address.
class AnalyticsUploads : public PlatformAnalytics {
  protected:
    void SetUp() override {
        // The base class opens the settings store, which must happen before the upload setting is
        // written to it.
        PlatformAnalytics::SetUp();
        // A DO_NOT_TRACK set in the environment of the test run would otherwise turn the uploads
        // off.
        unsetenv("DO_NOT_TRACK");
        engine::Settings::SetInt(AnalyticsClient::kUploadSetting, 1);
        settings.endpoint = server.url();
        settings.apiKey = "test-project-key";
        // Short waits keep the failure cases quick, and the half-second timeout turns a slow
        // answer into a failed attempt. Batches of 4 split 6 events into 4 and 2.
        settings.firstRetrySeconds = 0.01;
        settings.requestTimeoutSeconds = 0.5;
        settings.attempts = 3;
        settings.batchEvents = 4;
    }
    void Start() {
        AnalyticsClient::SetUploadSettingsForTesting(settings);
        AnalyticsClient::Open(dir.path());
    }
    // Records n events, flushes and waits for the upload that starts.
    void RecordSome(int n) {
        for (int i = 0; i < n; ++i) AnalyticsClient::Record("Rate", {{"stars", i}, {"sent", true}});
        EXPECT_TRUE(AnalyticsClient::Flush());
        AnalyticsClient::WaitForUploads();
    }
    // The marker line has no uuid and is skipped, so this returns the ids of the events still
    // waiting to be sent.
    std::vector<std::string> QueuedIds() {
        std::vector<std::string> ids;
        for (const auto& line : Lines(events())) {
            const json j = json::parse(line);
            if (j.contains("uuid")) ids.push_back(j["uuid"]);
        }
        return ids;
    }
    std::vector<std::string> AcknowledgedIds() {
        std::vector<std::string> ids;
        for (const auto& body : server.acknowledged())
            for (const auto& e : body["batch"]) ids.push_back(e["uuid"]);
        return ids;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    testsupport::LoopbackServer server;
    engine::UploadSettings settings;
};

// The upload setting is changed while the client is open, so it has to be read when flushing and
// not just once at Open. Events recorded while it was 0 wait in the queue and go out together
// after it becomes 1.
TEST_F(AnalyticsUploads, AcknowledgedBatchesLeaveTheQueueInTheServicesBatchForm) {
    Start();
    // Queued while not opted in, then sent at the flush after opting in.
    engine::Settings::SetInt(AnalyticsClient::kUploadSetting, 0);
    AnalyticsClient::StartTimer("Mini Game Completed");
    AnalyticsClient::Record("Mini Game Completed", {{"game", 2}});
    AnalyticsClient::Record("Attack", {{"enemy", "Bert"}, {"Closet Closed", false}});
    AnalyticsClient::Flush();
    const auto recorded = QueuedIds();
    ASSERT_EQ(recorded.size(), 2u);
    engine::Settings::SetInt(AnalyticsClient::kUploadSetting, 1);
    AnalyticsClient::Flush();
    AnalyticsClient::WaitForUploads();
    ASSERT_EQ(server.acknowledged().size(), 1u);
    const json body = server.acknowledged()[0];
    EXPECT_EQ(body["api_key"], "test-project-key");
    ASSERT_EQ(body["batch"].size(), 2u);
    const json& e = body["batch"][0];
    EXPECT_EQ(e["event"], "Mini Game Completed");
    EXPECT_EQ(e["properties"]["game"], 2);
    // In the queue the duration sits beside `props`; in the request it is one of the event's
    // properties.
    EXPECT_TRUE(e["properties"]["duration"].is_number());
    EXPECT_EQ(e["properties"]["$process_person_profile"], false);
    EXPECT_EQ(e["distinct_id"], AnalyticsClient::sessionId());
    EXPECT_TRUE(std::regex_match(e["timestamp"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT.*Z)")));
    EXPECT_EQ(body["batch"][1]["properties"]["Closet Closed"], false);
    EXPECT_EQ(Sorted(AcknowledgedIds()), Sorted(recorded));
    EXPECT_NE(server.headers()[0].find("Content-Type: application/json"), std::string::npos);
    EXPECT_TRUE(QueuedIds().empty());
    // Nothing is sent twice: a later flush finds an empty queue.
    AnalyticsClient::Flush();
    AnalyticsClient::WaitForUploads();
    EXPECT_EQ(server.received().size(), 1u);
    // The key is never logged.
    EXPECT_EQ(log.all().find("test-project-key"), std::string::npos);
}

// Whatever the server does, every event ends either acknowledged exactly once or still queued, and
// an event is never acknowledged twice.
TEST_F(AnalyticsUploads, RefusedSlowAndDroppedConnectionsLoseNothingAndSendNothingTwice) {
    using R = testsupport::LoopbackServer::Reply;
    struct Case {
        const char* name;
        std::vector<R> replies;
        std::size_t acknowledged;  // events acknowledged of the 6 recorded (batches of 4)
        bool warned;
    };
    // A batch gets 3 attempts, and requests beyond the script are expected to be acknowledged. Two
    // failures therefore still end in 6 without a warning. In the fifth case the first batch of 4
    // gets through, then Fail, Drop and Slow use up the attempts of the other 2, which stay queued
    // with a warning.
    const Case cases[] = {
        {"all acknowledged", {}, 6, false},
        {"dropped, then acknowledged", {R::Drop}, 6, false},
        {"slow, then acknowledged", {R::Slow}, 6, false},
        {"server errors, then acknowledged", {R::Fail, R::Fail}, 6, false},
        {"second batch fails every attempt", {R::Ack, R::Fail, R::Drop, R::Slow}, 4, true},
        {"refused", {R::Refuse}, 0, true},
        {"refused after one batch", {R::Ack, R::Refuse}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Hides the fixture's server, so that every case starts with its own script and empty
        // lists; the endpoint has to be set again for it.
        testsupport::LoopbackServer server;
        server.Script(c.replies);
        settings.endpoint = server.url();
        AnalyticsClient::SetUploadSettingsForTesting(settings);
        AnalyticsClient::Open(folder.path());
        log.warnings.clear();
        for (int i = 0; i < 6; ++i) AnalyticsClient::Record("Rate", {{"stars", i}, {"sent", true}});
        AnalyticsClient::Flush();
        AnalyticsClient::WaitForUploads();
        AnalyticsClient::Close();

        std::vector<std::string> acknowledged, queued;
        for (const auto& body : server.acknowledged())
            for (const auto& e : body["batch"]) acknowledged.push_back(e["uuid"]);
        for (const auto& line : Lines(folder / "analytics/events.jsonl"))
            if (json j = json::parse(line); j.contains("uuid")) queued.push_back(j["uuid"]);
        EXPECT_EQ(acknowledged.size(), c.acknowledged);
        std::vector<std::string> all = acknowledged;
        all.insert(all.end(), queued.begin(), queued.end());
        std::sort(all.begin(), all.end());
        // Six ids in total and no two equal neighbours after sorting mean that each event is in
        // exactly one place, acknowledged or queued.
        EXPECT_EQ(all.size(), 6u);
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an event both sent and kept";
        EXPECT_EQ(!log.warnings.empty(), c.warned) << log.all();
        // A resent batch is the same batch: the same events under the same ids.
        for (const auto& body : server.received()) EXPECT_LE(body["batch"].size(), 4u);
    }
}

// The service has a batch once it answered 2xx: a large body or an answer that comes while the
// game closes is still an acknowledgement, so nothing arrives twice over two starts (events keep
// their uuids, so a duplicate is seen).
TEST_F(AnalyticsUploads, AnAcknowledgementIsKeptWhateverItsBodyAndWhenItComes) {
    using R = testsupport::LoopbackServer::Reply;
    struct Case {
        const char* name;
        R reply;
        bool closeAtOnce;  // close the game while the request is in flight
    };
    const Case cases[] = {
        {"a 200 with a large body", R::AckLarge, false},
        {"a 200 that arrives while the game closes", R::AckLate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        testsupport::LoopbackServer server;
        server.Script({c.reply});
        settings.endpoint = server.url();
        AnalyticsClient::SetUploadSettingsForTesting(settings);
        for (int start = 0; start < 2; ++start) {
            AnalyticsClient::Open(folder.path());
            for (int i = 0; i < 3; ++i) AnalyticsClient::Record("Rate", {{"stars", i}, {"start", start}});
            AnalyticsClient::Flush();
            // Waits until the server has the request and then closes, so that Close meets an
            // upload whose answer is still to come. The second start waits normally and would
            // resend whatever the first had wrongly kept.
            if (c.closeAtOnce && start == 0) {
                while (server.received().empty()) std::this_thread::yield();
            } else {
                AnalyticsClient::WaitForUploads();
            }
            AnalyticsClient::Close();
        }
        std::vector<std::string> received;
        for (const auto& body : server.received())
            for (const auto& e : body["batch"]) received.push_back(e["uuid"]);
        std::sort(received.begin(), received.end());
        // `std::unique` moves the distinct ids to the front without shrinking the vector, so the
        // size checked next is still the total: 2 starts of 3 events each make 6.
        const auto duplicates =
            received.size() - std::size_t(std::unique(received.begin(), received.end()) - received.begin());
        EXPECT_EQ(duplicates, 0u);
        EXPECT_EQ(received.size(), 6u);
        EXPECT_TRUE(Lines(folder / "analytics/events.jsonl").empty());
    }
}

// 20 events in batches of 4 need more than the 3000 bytes allowed, so some must remain queued.
// Sent and queued events still have to add up to 20.
TEST_F(AnalyticsUploads, EachStartSendsAtMostItsBudgetOfBytes) {
    settings.bytesPerStart = 3000;
    Start();
    RecordSome(20);
    const auto bodies = server.received();
    ASSERT_FALSE(bodies.empty());
    std::size_t sent = 0;
    for (const auto& b : bodies) sent += b.dump().size();
    EXPECT_LE(sent, 3000u);
    const std::size_t queued = QueuedIds().size();
    EXPECT_GT(queued, 0u);
    EXPECT_EQ(queued + AcknowledgedIds().size(), 20u);
    // The budget is spent for this start: another flush sends nothing more.
    RecordSome(1);
    EXPECT_EQ(server.received().size(), bodies.size());
    // The next start goes on.
    AnalyticsClient::Close();
    Start();
    // Records nothing and only flushes, so whatever the server receives now comes from the queue
    // the earlier start left.
    RecordSome(0);
    EXPECT_GT(server.received().size(), bodies.size());
}

TEST_F(AnalyticsUploads, NothingIsSentWithoutTheSettingOrWithDoNotTrack) {
    struct Case {
        const char* name;
        std::optional<int> setting;
        std::optional<std::string> doNotTrack;
        bool uploads;
    };
    // Only the value 1 opts in; a missing key, 0 and 2 do not. DO_NOT_TRACK overrides the opt-in
    // unless it is empty or "0".
    const Case cases[] = {
        {"default", std::nullopt, std::nullopt, false},  {"opted in", 1, std::nullopt, true},
        {"opted out", 0, std::nullopt, false},           {"opted in, DO_NOT_TRACK=1", 1, "1", false},
        {"opted in, DO_NOT_TRACK=yes", 1, "yes", false}, {"opted in, DO_NOT_TRACK=0", 1, "0", true},
        {"opted in, DO_NOT_TRACK empty", 1, "", true},   {"other value", 2, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        testsupport::LoopbackServer server;
        settings.endpoint = server.url();
        // SetUp has stored a 1, which must be removed for the default case to see a missing key.
        engine::Settings::DeleteKey(AnalyticsClient::kUploadSetting);
        if (c.setting) engine::Settings::SetInt(AnalyticsClient::kUploadSetting, *c.setting);
        if (c.doNotTrack)
            setenv("DO_NOT_TRACK", c.doNotTrack->c_str(), 1);
        else
            unsetenv("DO_NOT_TRACK");
        AnalyticsClient::SetUploadSettingsForTesting(settings);
        AnalyticsClient::Open(folder.path());
        EXPECT_EQ(AnalyticsClient::UploadAllowed(), c.uploads);
        AnalyticsClient::Record("Main Menu Open");
        AnalyticsClient::Flush();
        AnalyticsClient::WaitForUploads();
        AnalyticsClient::Close();
        EXPECT_EQ(server.received().size(), c.uploads ? 1u : 0u);
    }
    // The environment belongs to the process, so the last case's value must not reach later tests.
    unsetenv("DO_NOT_TRACK");
}

// libcurl (and the two dozen libraries behind it) is loaded for the first upload, not when a build
// with an endpoint opens its queue; an address that is not one to upload to is found out then, and
// nothing is sent.
TEST_F(AnalyticsUploads, TheUploadersLibraryLoadsAtTheFirstUploadAndABadAddressStopsIt) {
    // RTLD_NOLOAD loads nothing and returns a handle only if the library is already in the
    // process. An earlier upload test may have brought it in, in which case there is no first load
    // left to observe.
    if (dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "libcurl is loaded already in this process";
    engine::Settings::SetInt(AnalyticsClient::kUploadSetting, 0);
    Start();
    AnalyticsClient::Record("Main Menu Open");
    AnalyticsClient::Flush();
    EXPECT_TRUE(AnalyticsClient::uploadsConfigured());
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded with uploads off";
    engine::Settings::SetInt(AnalyticsClient::kUploadSetting, 1);
    RecordSome(1);
    EXPECT_NE(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
    // The event queued while uploads were off and the new one fit into one batch, so one request
    // is enough for both.
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(log.warnings.empty()) << log.all();
    AnalyticsClient::Close();

    // Two rounds of recording per start must give one warning, not two: the address is rejected
    // once and uploads stay off until the next start. The fixture's server count must remain at
    // the 1 from before.
    for (const char* bad :
         {"http://analytics.brindlecote.example/batch/", "http://127.0.0.1:80@evil.example/"}) {
        SCOPED_TRACE(bad);
        log.warnings.clear();
        settings.endpoint = bad;
        Start();
        RecordSome(1);
        RecordSome(1);
        AnalyticsClient::Close();
        ASSERT_EQ(log.warnings.size(), 1u) << log.all();
        EXPECT_NE(log.warnings[0].find("not an https address; uploads are off"), std::string::npos);
    }
    EXPECT_EQ(server.received().size(), 1u);
}

// Closing (program exit) cancels a request that hangs instead of waiting for its timeout.
TEST_F(AnalyticsUploads, CloseCancelsAHangingUpload) {
    // Both limits are raised to ten minutes, so neither the request timeout nor the time allowed
    // per start can end the hanging request before Close does.
    settings.requestTimeoutSeconds = 600;
    settings.secondsPerStart = 600;
    server.Script({testsupport::LoopbackServer::Reply::Slow});
    Start();
    AnalyticsClient::Record("Main Menu Open");
    AnalyticsClient::Flush();
    while (server.received().empty()) std::this_thread::yield();
    AnalyticsClient::Close();
    // The cancelled request was never acknowledged, so its event must still be in the queue for a
    // later start.
    EXPECT_EQ(QueuedIds().size(), 1u);
}

// Needs no fixture, since the check works on the address alone. Plain http passes only with a
// literal loopback address; `localhost` is a name that has to be resolved and is refused. An @ is
// refused even with https or in the path, as are a missing host and a space.
TEST(AnalyticsUploadEndpoint, OnlyHttpsOrTheLoopbackAddress) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://analytics.brindlecote.example/batch/", true},
        {"http://127.0.0.1:8000/batch/", true},
        {"http://[::1]:8000/batch/", true},
        {"http://analytics.brindlecote.example/batch/", false},
        {"http://127.0.0.1.evil.example/batch/", false},
        {"http://localhost:8000/batch/", false},
        {"https://key@analytics.brindlecote.example/", false},
        {"https://", false},
        {"ftp://analytics.brindlecote.example/", false},
        // Curl reads the host of these as evil.example, whatever their first letters say.
        {"http://127.0.0.1:80@evil.example/batch", false},
        {"http://127.0.0.1:@evil.example/batch", false},
        {"http://[::1]:@evil.example/batch", false},
        {"http://127.0.0.1#@evil.example/batch", false},
        {"http://127.0.0.1:8000/batch@x", false},
        {"https://a.example/ x", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsUploadEndpoint(c.url), c.allowed) << c.url;
}

}  // namespace
