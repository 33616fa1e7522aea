#pragma once
// The analytics client: named usage events with string, int and bool properties, recorded fire and
// forget into a capped queue of JSON lines in the data folder (analytics/events.jsonl).
//
//   AnalyticsClient::Open(engine::DataFolder());                 // program start
//   AnalyticsClient::Record("Win", {{"night", 3}, {"difficult", "Hard"}, {"time", 6}});
//   AnalyticsClient::StartTimer("Mini Game Completed");          // the next such event carries "duration"
//   AnalyticsClient::Flush();                                    // when it returns, the queue is on disk
//
// Record returns at once: the line is handed to a writer thread, so no file work happens on the frame.
// Every event is also traced ("analytics" with its name and properties; the timestamp, the session,
// the event's id and the duration stay out of the trace, which must be the same on every run).
// A line holds the name, the properties, a UTC timestamp, a random id of this run of the program and
// a random id of the event; nothing that identifies the player or the device. The file keeps the
// newest events within maxEvents and maxBytes; when older ones are dropped, its first line is a marker
// {"dropped": N} that counts all dropped so far (in the same file, so the count and the events are
// replaced together and always agree); lines found in the file that are not events are dropped at
// Open, counted there as "invalid", warned about and never uploaded, the file as it was kept aside
// first (events.jsonl.corrupt-<date>). A file whose last line was cut short is kept aside the same
// way (events.jsonl.torn-<date>) before the queue goes on without that line. An event larger than
// kMaxEventBytes (or the byte cap) is not queued, with a warning, rather than push older ones out.
// Problems the writer finds when it opens the file are reported by Open itself.
//
// Uploads (AnalyticsUpload.h) go to the build's endpoint (BRINDLECOTE_ANALYTICS_ENDPOINT; empty: none)
// on a thread of their own, started by Flush; a frame never waits for them. They are off unless the
// setting "AnalyticsUpload" is 1, and DO_NOT_TRACK (any value but empty or "0"), or in a browser its
// Do Not Track, always turns them off; a Flush that finds them no longer allowed cancels the upload
// going on. Main thread only, apart from the writer and the uploader.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/AnalyticsUpload.h"

namespace engine {

using AnalyticsValue = std::variant<std::string, int, bool>;
struct AnalyticsProperty {
    std::string key;
    AnalyticsValue value;
};
using AnalyticsProperties = std::vector<AnalyticsProperty>;

class AnalyticsClient {
  public:
    static constexpr const char* kUploadSetting = "AnalyticsUpload";
    static constexpr std::size_t kDefaultMaxEvents = 5000;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(2) << 20;
    static constexpr std::size_t kMaxEventBytes = std::size_t(64) << 10;

    // Starts writing to dataFolder/analytics/events.jsonl (a new session). Before Open, events are
    // traced but not stored. Opening again closes the previous queue first.
    static void Open(const std::filesystem::path& dataFolder, std::size_t maxEvents = kDefaultMaxEvents,
                     std::size_t maxBytes = kDefaultMaxBytes);
    // Stops the uploads, flushes and stops the writer (also done at program exit).
    static void Close();
    static bool isOpen();

    static void Record(std::string_view name, AnalyticsProperties properties = {});
    // The next event of that name carries the seconds since this call as "duration".
    static void StartTimer(std::string_view name);
    // Waits until every event recorded so far is written and flushed to disk; false (with a warning)
    // when that failed. Then starts an upload of the queue when uploads are allowed, without waiting.
    static bool Flush();

    // Whether events may leave the machine: the setting is 1, DO_NOT_TRACK is not set (nor the
    // browser's Do Not Track) and uploads were not forbidden.
    static bool UploadAllowed();
    // Turns uploads off for the rest of the program whatever the settings say (a replay plays so);
    // the next Flush cancels one going on. Tests turn them back on with false.
    static void ForbidUploads(bool forbidden = true);
    // Whether this build (or test) has an endpoint to upload to, since the last Open.
    static bool uploadsConfigured();
    // Tests: the upload settings the next Open uses (nullopt: the build's).
    static void SetUploadSettingsForTesting(std::optional<UploadSettings> settings);
    // Tests: waits until the upload that is going on has ended.
    static void WaitForUploads();

    static std::filesystem::path eventsFile();
    static const std::string& sessionId();
};

}  // namespace engine
