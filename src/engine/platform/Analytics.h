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
// Every event is also traced ("analytics" with its name and properties; the timestamp, the session and
// the duration stay out of the trace, which must be the same on every run).
// A line holds the name, the properties, a UTC timestamp and a random id of this run of the program;
// nothing that identifies the player or the device. The file keeps the newest maxEvents events; when
// older ones are dropped, its first line is a marker {"dropped": N} that counts all dropped so far
// (in the same file, so the count and the events are replaced together and always agree).
// Uploading is off unless the setting "AnalyticsUpload" is 1, and DO_NOT_TRACK (any value but empty
// or "0") always turns it off. Main thread only, apart from the writer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // Starts writing to dataFolder/analytics/events.jsonl (a new session). Before Open, events are
    // traced but not stored. Opening again closes the previous queue first.
    static void Open(const std::filesystem::path& dataFolder, std::size_t maxEvents = kDefaultMaxEvents);
    // Flushes and stops the writer (also done at program exit).
    static void Close();
    static bool isOpen();

    static void Record(std::string_view name, AnalyticsProperties properties = {});
    // The next event of that name carries the seconds since this call as "duration".
    static void StartTimer(std::string_view name);
    // Waits until every event recorded so far is written and flushed to disk; false (with a warning)
    // when that failed. Hands the queue to the uploader when uploads are allowed.
    static bool Flush();

    // Whether events may leave the machine: the setting is 1 and DO_NOT_TRACK is not set.
    static bool UploadAllowed();
    // Where an upload goes: called on the writer thread after a flush, when uploads are allowed, with
    // the events file. No uploader is installed by default, so nothing is sent anywhere.
    using Uploader = std::function<void(const std::filesystem::path& eventsFile)>;
    static void SetUploader(Uploader uploader);

    static std::filesystem::path eventsFile();
    static const std::string& sessionId();
};

}  // namespace engine
