#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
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

// The writer: owns the file; everything it learns that is worth a warning goes back to the main
// thread as text, because the log is not for other threads.
class Writer {
  public:
    Writer(fs::path file, std::size_t maxEvents)
        : file_(std::move(file)), maxEvents_(maxEvents ? maxEvents : 1) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    void Push(std::string line) {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(line));
            ++enqueued_;
        }
        wake_.notify_one();
    }

    // Blocks until everything pushed so far is on disk. Returns the problems met since the last call.
    bool Flush(bool upload, std::vector<std::string>& problems) {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = enqueued_;
        flushWanted_ = std::max(flushWanted_, target);
        uploadWanted_ = uploadWanted_ || upload;
        wake_.notify_one();
        done_.wait(lock, [&] { return flushedUpTo_ >= target; });
        const bool ok = flushOk_;
        problems = TakeProblemsLocked();
        return ok;
    }

    std::vector<std::string> TakeProblems() {
        std::lock_guard lock(mutex_);
        return TakeProblemsLocked();
    }

    void SetUploader(AnalyticsClient::Uploader uploader) {
        std::lock_guard lock(mutex_);
        uploader_ = std::move(uploader);
    }

  private:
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
        Scan();
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || !pending_.empty() || flushWanted_ > flushedUpTo_; });
            std::deque<std::string> batch;
            batch.swap(pending_);
            const std::uint64_t upTo = written_ + batch.size();
            const std::uint64_t flushTarget = flushWanted_;
            const bool upload = uploadWanted_;
            uploadWanted_ = false;
            AnalyticsClient::Uploader uploader = uploader_;
            const bool stopping = stop_;
            lock.unlock();

            bool ok = batch.empty() || Append(batch);
            const bool flushing = flushTarget > flushedUpTo_ || stopping;
            if (flushing) ok = Sync() && ok;
            if (flushing && upload && uploader) uploader(file_);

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
            if (stopping && pending_.empty()) return;
        }
    }

    // What the file holds when the writer starts: the dropped count, the number of events, and a
    // torn last line (a write cut short by a crash) cut off.
    void Scan() {
        std::string error;
        bool missing = false;
        const auto text = ReadWholeFile(file_, error, missing, std::size_t(256) << 20);
        if (!text) {
            if (missing) return;
            std::string moveError;
            const fs::path aside = MoveAside(file_, ".corrupt", moveError);
            Problem(aside.empty()
                        ? fmt::format("{}; it could not be moved aside: {}", error, moveError)
                        : fmt::format("{}; moved it to {} and started a new file", error, aside.string()));
            return;
        }
        std::size_t end = text->rfind('\n');
        end = end == std::string::npos ? 0 : end + 1;
        if (end != text->size()) {
            if (::truncate(file_.c_str(), off_t(end)) != 0)
                Problem(fmt::format("cannot cut the torn last line off {}: {}", file_.string(),
                                    std::strerror(errno)));
        }
        std::size_t pos = 0;
        bool first = true;
        while (pos < end) {
            const std::size_t nl = text->find('\n', pos);
            const std::string_view line(text->data() + pos, nl - pos);
            if (first && line.rfind("{\"dropped\":", 0) == 0) {
                const auto marker = ojson::parse(line, nullptr, false);
                if (marker.is_object() && marker["dropped"].is_number_unsigned())
                    dropped_ = marker["dropped"].get<std::uint64_t>();
            } else {
                ++events_;
            }
            first = false;
            pos = nl + 1;
        }
        if (events_ > maxEvents_) Compact({});
    }

    bool OpenForAppend() {
        if (fd_ >= 0) return true;
        fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) Problem(fmt::format("cannot open {}: {}", file_.string(), std::strerror(errno)));
        return fd_ >= 0;
    }

    bool Append(const std::deque<std::string>& batch) {
        if (events_ + batch.size() > maxEvents_) return Compact(batch);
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
        return true;
    }

    // Keeps the newest events, with the marker line first; replaces the file whole.
    bool Compact(const std::deque<std::string>& batch) {
        std::vector<std::string> lines;
        std::string error;
        bool missing = false;
        if (const auto text = ReadWholeFile(file_, error, missing, std::size_t(256) << 20)) {
            std::size_t pos = 0;
            while (pos < text->size()) {
                std::size_t nl = text->find('\n', pos);
                if (nl == std::string::npos) nl = text->size();
                std::string line = text->substr(pos, nl - pos);
                if (!(lines.empty() && pos == 0 && line.rfind("{\"dropped\":", 0) == 0))
                    lines.push_back(std::move(line));
                pos = nl + 1;
            }
        }
        lines.insert(lines.end(), batch.begin(), batch.end());
        const std::size_t drop = lines.size() > maxEvents_ ? lines.size() - maxEvents_ : 0;
        dropped_ += drop;
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(drop));
        return Rewrite(lines);
    }

    bool Rewrite(const std::vector<std::string>& lines) {
        std::string data;
        if (dropped_ > 0) data += Dump(ojson{{"dropped", dropped_}}) + '\n';
        for (const auto& line : lines) (data += line) += '\n';
        std::string error;
        if (!WriteFileAtomically(file_, data, error)) {
            Problem(error);
            return false;
        }
        events_ = lines.size();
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

    const fs::path file_;
    const std::size_t maxEvents_;
    std::thread thread_;

    // Writer thread only.
    int fd_ = -1;
    std::size_t events_ = 0;
    std::uint64_t dropped_ = 0;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> pending_;
    std::uint64_t enqueued_ = 0, written_ = 0, flushWanted_ = 0, flushedUpTo_ = 0;
    bool stop_ = false, flushOk_ = true, appendOk_ = true, uploadWanted_ = false;
    AnalyticsClient::Uploader uploader_;
    std::vector<std::string> problems_;
};

struct Client {
    // At program exit the writer flushes what is left and its thread is joined.
    ~Client() { writer.reset(); }
    std::unique_ptr<Writer> writer;
    fs::path file;
    std::string session;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> timers;
    AnalyticsClient::Uploader uploader;
};
Client& C() {
    static Client c;
    return c;
}

void Report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) Log::Warning("Analytics: {}", p);
}

}  // namespace

void AnalyticsClient::Open(const fs::path& dataFolder, std::size_t maxEvents) {
    Close();
    Client& c = C();
    const fs::path folder = dataFolder / "analytics";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Warning("Analytics: cannot create {}: {}", folder.string(), ec.message());
    c.file = folder / "events.jsonl";
    c.session = NewSessionId();
    c.timers.clear();
    RemoveStaleTemporaries(c.file);
    c.writer = std::make_unique<Writer>(c.file, maxEvents);
    c.writer->SetUploader(c.uploader);
}

void AnalyticsClient::Close() {
    Client& c = C();
    if (!c.writer) return;
    std::vector<std::string> problems;
    c.writer->Flush(false, problems);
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
    ojson line = {
        {"name", name}, {"props", std::move(props)}, {"ts", UtcTimestamp()}, {"session", c.session}};
    if (auto timer = c.timers.find(name); timer != c.timers.end()) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - timer->second;
        line["duration"] = std::round(elapsed.count() * 1000.0) / 1000.0;
        c.timers.erase(timer);
    }
    c.writer->Push(Dump(line));
    Report(c.writer->TakeProblems());
}

void AnalyticsClient::StartTimer(std::string_view name) {
    C().timers[std::string(name)] = std::chrono::steady_clock::now();
}

bool AnalyticsClient::Flush() {
    Client& c = C();
    if (!c.writer) return false;
    std::vector<std::string> problems;
    const bool ok = c.writer->Flush(UploadAllowed(), problems);
    Report(problems);
    if (!ok) Log::Warning("Analytics: the queue in {} may not be complete on disk", c.file.string());
    return ok;
}

bool AnalyticsClient::UploadAllowed() {
    const char* dnt = std::getenv("DO_NOT_TRACK");
    if (dnt && *dnt && std::string_view(dnt) != "0") return false;
    return Settings::GetInt(kUploadSetting, 0) == 1;
}

void AnalyticsClient::SetUploader(Uploader uploader) {
    Client& c = C();
    c.uploader = std::move(uploader);
    if (c.writer) c.writer->SetUploader(c.uploader);
}

fs::path AnalyticsClient::eventsFile() {
    return C().file;
}

const std::string& AnalyticsClient::sessionId() {
    return C().session;
}

}  // namespace engine
