#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/AnalyticsUpload.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/WebPage.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

std::string NewSessionId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::string id;
    for (int i = 0; i < 16; ++i) id += fmt::format("{:02x}", byte(device));
    return id;
}

// A random (version 4) UUID, so the service can tell a batch sent again from new events.
std::string NewEventId() {
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        (std::uint64_t(std::random_device{}()) << 32)};
    const std::uint64_t a = random(), b = random();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", std::uint32_t(a >> 32),
                       std::uint32_t(a >> 16) & 0xffff, std::uint32_t(a) & 0xfff,
                       (std::uint32_t(b >> 48) & 0x3fff) | 0x8000, b & 0xffffffffffffULL);
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
}

ojson PropertiesJson(const AnalyticsProperties& properties) {
    ojson props = ojson::object();
    for (const auto& p : properties) std::visit([&](const auto& v) { props[p.key] = v; }, p.value);
    return props;
}

std::string Dump(const ojson& j) {
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// One line of the file, split: the marker's counts or an event.
constexpr std::string_view kMarkerPrefix = "{\"dropped\":";

struct QueueText {
    std::vector<std::string> events;  // complete lines that are events
    std::uint64_t dropped = 0, invalid = 0;
    std::size_t notEvents = 0;  // lines found that are not events
    bool torn = false;          // a last line without its newline that is not an event
};

// Splits the file's text. A last line without a newline is kept when it is a whole event. Once the
// writer has scanned the file, every line in it is its own, so later reads skip the check of each
// line (`check` false), apart from the uploader's, which never sends what is not an event.
QueueText SplitQueue(const std::string& text, bool check = true, std::size_t limit = SIZE_MAX) {
    QueueText q;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size() && q.events.size() < limit) {
        std::size_t nl = text.find('\n', pos);
        const bool complete = nl != std::string::npos;
        if (!complete) nl = text.size();
        const std::string_view line(text.data() + pos, nl - pos);
        if (first && line.starts_with(kMarkerPrefix)) {
            const auto marker = ojson::parse(line, nullptr, false);
            if (marker.is_object() && marker["dropped"].is_number_unsigned()) {
                q.dropped = marker["dropped"].get<std::uint64_t>();
                if (marker.contains("invalid") && marker["invalid"].is_number_unsigned())
                    q.invalid = marker["invalid"].get<std::uint64_t>();
            }
        } else if (!check ? complete && !line.empty() : IsEventLine(line)) {
            q.events.emplace_back(line);
        } else if (!complete) {
            q.torn = true;
        } else if (!line.empty()) {
            ++q.notEvents;
        }
        first = false;
        pos = nl + 1;
    }
    return q;
}

// The writer: owns the file; everything it learns that is worth a warning goes back to the main
// thread as text, because the log is not for other threads. Besides appending, it runs the
// uploader's requests (a snapshot of the oldest events, the removal of acknowledged ones) in order
// with its own writes, so the file has one owner.
class Writer {
  public:
    Writer(fs::path file, std::size_t maxEvents, std::size_t maxBytes)
        : file_(std::move(file)),
          maxEvents_(maxEvents ? maxEvents : 1),
          maxBytes_(std::max<std::size_t>(maxBytes, 256)) {
        // On the caller's thread, so that what it finds is reported at Open and never lost.
        Scan();
#ifndef __EMSCRIPTEN__
        thread_ = std::thread([this] { Run(); });
#endif
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Notify();
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    // False, and nothing queued, for a line the queue should not hold: one beyond kMaxEventBytes or
    // its byte cap would push out many valid older events.
    bool Push(std::string line) {
        if (line.size() + 1 > std::min(AnalyticsClient::kMaxEventBytes, maxBytes_)) return false;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(line));
            ++enqueued_;
        }
        Notify();
        return true;
    }

    // Blocks until everything pushed so far is on disk. Returns the problems met since the last call.
    bool Flush(std::vector<std::string>& problems) {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = enqueued_;
        flushWanted_ = std::max(flushWanted_, target);
#ifdef __EMSCRIPTEN__
        WorkWhileThereIs(lock);
#else
        wake_.notify_one();
#endif
        done_.wait(lock, [&] { return flushedUpTo_ >= target; });
        const bool ok = flushOk_;
        problems = TakeProblemsLocked();
        return ok;
    }

    std::vector<std::string> TakeProblems() {
        std::lock_guard lock(mutex_);
        return TakeProblemsLocked();
    }

    // For the uploader's thread: the oldest events on disk, within both bounds.
    std::vector<std::string> Snapshot(std::size_t maxEvents, std::size_t maxBytes) {
        std::vector<std::string> out;
        std::mutex m;
        std::condition_variable cv;
        bool ready = false;
        Task([&] {
            std::vector<std::string> lines = ReadEvents(true, maxEvents);
            std::size_t bytes = 0;
            for (auto& line : lines) {
                if (out.size() == maxEvents || bytes + line.size() + 1 > maxBytes) break;
                bytes += line.size() + 1;
                out.push_back(std::move(line));
            }
            std::lock_guard lock(m);
            ready = true;
            cv.notify_one();
        });
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return ready; });
        return out;
    }

    // For the uploader's thread: removes one copy of each of these lines (the service has them).
    void Acknowledge(std::vector<std::string> sent) {
        Task([this, sent = std::move(sent)] {
            std::vector<std::string> lines = ReadEvents();
            std::multiset<std::string_view> gone(sent.begin(), sent.end());
            std::vector<std::string> kept;
            for (auto& line : lines) {
                if (auto it = gone.find(line); it != gone.end()) {
                    gone.erase(it);
                    continue;
                }
                kept.push_back(std::move(line));
            }
            Rewrite(kept);
        });
    }

  private:
    void Task(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        Notify();
    }

    // Wakes the writer's thread. The browser's build has none: the work is done here and now.
    void Notify() {
#ifdef __EMSCRIPTEN__
        std::unique_lock lock(mutex_);
        WorkWhileThereIs(lock);
#else
        wake_.notify_all();
#endif
    }
    void WorkWhileThereIs(std::unique_lock<std::mutex>& lock) {
        while (HasWork() && !Work(lock)) {
        }
    }

    std::vector<std::string> TakeProblemsLocked() {
        std::vector<std::string> p;
        p.swap(problems_);
        return p;
    }
    void Problem(std::string text) {
        std::lock_guard lock(mutex_);
        problems_.push_back(std::move(text));
    }

    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return HasWork(); });
            if (Work(lock)) return;
        }
    }

    bool HasWork() const {
        return stop_ || !pending_.empty() || !tasks_.empty() || flushWanted_ > flushedUpTo_;
    }

    // One round of the writer's work: the lock is held on entry and on return, and let go while
    // the file is written. True once the writer is to stop.
    bool Work(std::unique_lock<std::mutex>& lock) {
        std::deque<std::string> batch;
        batch.swap(pending_);
        std::deque<std::function<void()>> tasks;
        tasks.swap(tasks_);
        const std::uint64_t upTo = written_ + batch.size();
        const std::uint64_t flushTarget = flushWanted_;
        const bool stopping = stop_;
        lock.unlock();

        bool ok = batch.empty() || Append(batch);
        const bool flushing = flushTarget > flushedUpTo_ || stopping;
        if (flushing) ok = Sync() && ok;
        for (auto& task : tasks) task();

        lock.lock();
        written_ = upTo;
        if (flushing) {
            flushOk_ = ok && appendOk_;
            appendOk_ = true;
            flushedUpTo_ = written_;
            done_.notify_all();
        } else if (!ok) {
            appendOk_ = false;
        }
        return stopping && pending_.empty() && tasks_.empty();
    }

    // The events of the file as it is now: the first `limit` ones, checked for the uploader (lines
    // that are not events never leave the machine), or all of them for a rewrite.
    std::vector<std::string> ReadEvents(bool check = false, std::size_t limit = SIZE_MAX) {
        std::string error;
        bool missing = false;
        const auto text = ReadWholeFile(file_, error, missing, kReadLimit);
        if (!text) {
            if (!missing) Problem(error);
            return {};
        }
        return SplitQueue(*text, check, limit).events;
    }

    // What the file holds when the writer starts: the counts, the events, and what is not an event
    // (dropped and counted, with a warning). A file whose last line has no newline (a write cut
    // short) is kept aside whole before the new file is written without that line.
    void Scan() {
        std::string error;
        bool missing = false;
        const auto text = ReadWholeFile(file_, error, missing, kReadLimit);
        if (!text) {
            if (missing) return;
            std::string moveError;
            const fs::path aside = MoveAsideDated(file_, ".corrupt", kKeptCopies, moveError);
            Problem(aside.empty()
                        ? fmt::format("{}; it could not be moved aside: {}", error, moveError)
                        : fmt::format("{}; moved it to {} and started a new file", error, aside.string()));
            return;
        }
        QueueText q = SplitQueue(*text);
        dropped_ = q.dropped;
        invalid_ = q.invalid + q.notEvents;
        // Whatever the queue will not keep is kept aside first, in the file as it was, as the settings
        // store keeps a damaged file: the queue then goes on with its events.
        if (q.torn || q.notEvents > 0) {
            std::string moveError;
            const fs::path aside =
                MoveAsideDated(file_, q.torn ? ".torn" : ".corrupt", kKeptCopies, moveError);
            if (aside.empty()) {
                Problem(fmt::format(
                    "{} {} and could not be kept aside ({}); it is left as it is", file_.string(),
                    q.torn ? "ends in a cut-off line" : "holds lines that are not events", moveError));
                readOnly_ = true;
                return;
            }
            if (q.notEvents > 0)
                Problem(
                    fmt::format("{}: {} lines are not events; kept the file as {} and went on without them "
                                "(they are never uploaded)",
                                file_.string(), q.notEvents, aside.string()));
            if (q.torn)
                Problem(fmt::format(
                    "{} ends in a cut-off line; kept the file as {} and went on with its {} events",
                    file_.string(), aside.string(), q.events.size()));
        }
        const bool clean = !q.torn && q.notEvents == 0 && !text->empty() && text->back() == '\n';
        events_ = q.events.size();
        bytes_ = 0;
        for (const auto& line : q.events) bytes_ += line.size() + 1;
        if (!clean || events_ > maxEvents_ || bytes_ > maxBytes_) {
            if (text->empty()) return;
            Keep(q.events, {});
        }
    }

    bool OpenForAppend() {
        if (fd_ >= 0) return true;
        fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0 && errno == ENOENT) {
            // A new file: its name is on disk only once the folder is flushed too, so a first start's
            // flushed events cannot vanish with it.
            fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            if (std::string error; fd_ >= 0 && !SyncParentFolder(file_, error)) Problem(error);
        }
        if (fd_ < 0) Problem(fmt::format("cannot open {}: {}", file_.string(), std::strerror(errno)));
        return fd_ >= 0;
    }

    bool Append(const std::deque<std::string>& batch) {
        if (readOnly_) return false;
        std::size_t batchBytes = 0;
        for (const auto& line : batch) batchBytes += line.size() + 1;
        if (events_ + batch.size() > maxEvents_ || bytes_ + batchBytes > maxBytes_)
            return Keep(ReadEvents(), batch);
        if (!OpenForAppend()) return false;
        std::string data;
        for (const auto& line : batch) (data += line) += '\n';
        std::string_view rest = data;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Problem(fmt::format("cannot write to {}: {}", file_.string(), std::strerror(errno)));
                return false;
            }
            rest.remove_prefix(std::size_t(n));
        }
        events_ += batch.size();
        bytes_ += batchBytes;
        return true;
    }

    // Keeps the newest of these events and the batch within both bounds, the marker first; the
    // oldest beyond them are dropped and counted.
    bool Keep(std::vector<std::string> lines, const std::deque<std::string>& batch) {
        lines.insert(lines.end(), batch.begin(), batch.end());
        std::size_t bytes = 0;
        for (const auto& line : lines) bytes += line.size() + 1;
        std::size_t drop = 0;
        while (drop < lines.size() && (lines.size() - drop > maxEvents_ || bytes > maxBytes_)) {
            bytes -= lines[drop].size() + 1;
            ++drop;
        }
        dropped_ += drop;
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(drop));
        return Rewrite(lines);
    }

    bool Rewrite(const std::vector<std::string>& lines) {
        if (readOnly_) return false;
        std::string data;
        if (dropped_ > 0 || invalid_ > 0) {
            ojson marker{{"dropped", dropped_}};
            if (invalid_ > 0) marker["invalid"] = invalid_;
            data += Dump(marker) + '\n';
        }
        std::size_t bytes = 0;
        for (const auto& line : lines) {
            (data += line) += '\n';
            bytes += line.size() + 1;
        }
        std::string error;
        if (!WriteFileAtomically(file_, data, error)) {
            Problem(error);
            return false;
        }
        events_ = lines.size();
        bytes_ = bytes;
        // The old descriptor points at the file that was replaced.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }

    bool Sync() {
        if (fd_ < 0) return true;  // nothing appended since the last atomic rewrite, which was flushed
        if (::fsync(fd_) != 0) {
            Problem(fmt::format("cannot flush {}: {}", file_.string(), std::strerror(errno)));
            return false;
        }
        return true;
    }

    static constexpr std::size_t kKeptCopies = 5;
    const fs::path file_;
    const std::size_t maxEvents_, maxBytes_;
    // A queue over its bound (an older, larger cap) is still read whole once, to keep its newest.
    const std::size_t kReadLimit = std::size_t(64) << 20;
    std::thread thread_;

    // Writer thread only (and the constructor, before the thread starts).
    int fd_ = -1;
    std::size_t events_ = 0, bytes_ = 0;
    std::uint64_t dropped_ = 0, invalid_ = 0;
    bool readOnly_ = false;  // a damaged file that could not be kept aside is not touched

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> pending_;
    std::deque<std::function<void()>> tasks_;
    std::uint64_t enqueued_ = 0, written_ = 0, flushWanted_ = 0, flushedUpTo_ = 0;
    bool stop_ = false, flushOk_ = true, appendOk_ = true;
    std::vector<std::string> problems_;
};

UploadSettings BuildUploadSettings() {
    UploadSettings s;
    s.endpoint = BRINDLECOTE_ANALYTICS_ENDPOINT;
    s.apiKey = BRINDLECOTE_ANALYTICS_KEY;
    return s;
}

struct Client {
    // At program exit the uploader is cancelled, then the writer flushes what is left and its
    // thread is joined.
    ~Client() {
        uploader.reset();
        writer.reset();
    }
    std::unique_ptr<Writer> writer;
    std::unique_ptr<BatchUploader> uploader;
    fs::path file;
    std::string session;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> timers;
    std::optional<UploadSettings> uploadSettings;  // set by tests; otherwise the build's
    bool uploadsForbidden = false;
};
Client& C() {
    return Engine::Service<Client>();
}

void Report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) Log::Warning("Analytics: {}", p);
}

void ReportUploads() {
    if (C().uploader) Report(C().uploader->TakeProblems());
}

}  // namespace

void AnalyticsClient::Open(const fs::path& dataFolder, std::size_t maxEvents, std::size_t maxBytes) {
    Close();
    Client& c = C();
    const fs::path folder = dataFolder / "analytics";
    if (std::string error; !CreateFoldersDurably(folder, error)) Log::Warning("Analytics: {}", error);
    c.file = folder / "events.jsonl";
    c.session = NewSessionId();
    c.timers.clear();
    RemoveStaleTemporaries(c.file);
    c.writer = std::make_unique<Writer>(c.file, maxEvents, maxBytes);
    Report(c.writer->TakeProblems());

    // The address is checked by the uploader at its first upload: the check reads it with curl's own
    // parser, and a start with uploads off must not load libcurl.
    UploadSettings settings = c.uploadSettings.value_or(BuildUploadSettings());
    if (!settings.endpoint.empty()) {
        Writer* writer = c.writer.get();
        c.uploader = std::make_unique<BatchUploader>(
            std::move(settings),
            [writer](std::size_t events, std::size_t bytes) { return writer->Snapshot(events, bytes); },
            [writer](std::vector<std::string> lines) { writer->Acknowledge(std::move(lines)); });
    }
}

void AnalyticsClient::Close() {
    Client& c = C();
    if (c.uploader) {
        c.uploader->Stop();
        ReportUploads();
        c.uploader.reset();
    }
    if (!c.writer) return;
    std::vector<std::string> problems;
    c.writer->Flush(problems);
    Report(problems);
    c.writer.reset();
}

bool AnalyticsClient::isOpen() {
    return C().writer != nullptr;
}

void AnalyticsClient::Record(std::string_view name, AnalyticsProperties properties) {
    Client& c = C();
    ojson props = PropertiesJson(properties);
    if (Trace::enabled()) Trace::Emit("analytics", {{"name", name}, {"props", props}});
    if (!c.writer) return;
    ojson line = {{"name", name},
                  {"props", std::move(props)},
                  {"ts", UtcTimestamp()},
                  {"session", c.session},
                  {"uuid", NewEventId()}};
    if (auto timer = c.timers.find(name); timer != c.timers.end()) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - timer->second;
        line["duration"] = std::round(elapsed.count() * 1000.0) / 1000.0;
        c.timers.erase(timer);
    }
    std::string text = Dump(line);
    const std::size_t bytes = text.size();
    if (!c.writer->Push(std::move(text)))
        Log::Warning("Analytics: the event \"{}\" is {} bytes, more than an event may have; it is not queued",
                     name, bytes);
    Report(c.writer->TakeProblems());
    ReportUploads();
}

void AnalyticsClient::StartTimer(std::string_view name) {
    C().timers[std::string(name)] = std::chrono::steady_clock::now();
}

bool AnalyticsClient::Flush() {
    Client& c = C();
    if (!c.writer) return false;
    std::vector<std::string> problems;
    const bool ok = c.writer->Flush(problems);
    Report(problems);
    if (!ok) Log::Warning("Analytics: the queue in {} may not be complete on disk", c.file.string());
    if (c.uploader) {
        if (UploadAllowed()) {
            c.uploader->Start();
        } else {
            // Opted out (or DO_NOT_TRACK) since the last flush: nothing more leaves this start.
            c.uploader->Cancel();
        }
    }
    ReportUploads();
    return ok;
}

void AnalyticsClient::ForbidUploads(bool forbidden) {
    C().uploadsForbidden = forbidden;
}

bool AnalyticsClient::UploadAllowed() {
    if (C().uploadsForbidden) return false;
    const char* dnt = std::getenv("DO_NOT_TRACK");
    if (dnt && *dnt && std::string_view(dnt) != "0") return false;
    if (WebPage::DoNotTrack()) return false;
    return Settings::GetInt(kUploadSetting, 0) == 1;
}

bool AnalyticsClient::uploadsConfigured() {
    return C().uploader != nullptr;
}

void AnalyticsClient::SetUploadSettingsForTesting(std::optional<UploadSettings> settings) {
    C().uploadSettings = std::move(settings);
}

void AnalyticsClient::WaitForUploads() {
    if (C().uploader) {
        C().uploader->WaitIdle();
        ReportUploads();
    }
}

fs::path AnalyticsClient::eventsFile() {
    return C().file;
}

const std::string& AnalyticsClient::sessionId() {
    return C().session;
}

}  // namespace engine
