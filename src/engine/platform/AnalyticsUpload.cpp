#include "engine/platform/AnalyticsUpload.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using ojson = nlohmann::ordered_json;

bool Plain(std::string_view s) {
    if (s.empty() || s.size() > 2048) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool Loopback(std::string_view url) {
    for (std::string_view host : {"http://127.0.0.1", "http://[::1]"}) {
        if (!url.starts_with(host)) continue;
        const std::string_view rest = url.substr(host.size());
        return rest.empty() || rest[0] == ':' || rest[0] == '/';
    }
    return false;
}

#ifndef __EMSCRIPTEN__
void CurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The answer's body is read and thrown away, up to a bound.
std::size_t Discard(char*, std::size_t size, std::size_t count, void* userdata) {
    auto* total = static_cast<std::size_t*>(userdata);
    *total += size * count;
    return *total > 64 * 1024 ? 0 : size * count;
}

int Progress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(userdata)->load() ? 1 : 0;
}
#endif
}  // namespace

bool IsUploadEndpoint(std::string_view url) {
    if (!Plain(url)) return false;
    if (Loopback(url)) return true;
    return url.starts_with("https://") && url.size() > 8 && url.find('@') == std::string_view::npos;
}

bool IsEventLine(std::string_view line) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    std::size_t expected = 5;
    for (const char* key : {"name", "ts", "session", "uuid"}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return false;
    }
    const auto props = j.find("props");
    if (props == j.end() || !props->is_object()) return false;
    for (const auto& [key, value] : props->items())
        if (!value.is_string() && !value.is_number_integer() && !value.is_boolean()) return false;
    if (const auto d = j.find("duration"); d != j.end()) {
        if (!d->is_number()) return false;
        ++expected;
    }
    return j.size() == expected;
}

std::string BatchBody(const std::vector<std::string>& lines, std::string_view apiKey) {
    ojson batch = ojson::array();
    for (const std::string& line : lines) {
        if (!IsEventLine(line)) continue;
        const ojson e = ojson::parse(line);
        ojson properties = e["props"];
        if (e.contains("duration")) properties["duration"] = e["duration"];
        // Anonymous events: the service keeps no profile of whoever sent them.
        properties["$process_person_profile"] = false;
        batch.push_back({{"event", e["name"]},
                         {"properties", std::move(properties)},
                         {"timestamp", e["ts"]},
                         {"distinct_id", e["session"]},
                         {"uuid", e["uuid"]}});
    }
    const ojson body = {{"api_key", apiKey}, {"batch", std::move(batch)}};
    return body.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

BatchUploader::BatchUploader(UploadSettings settings, Snapshot snapshot, Acknowledge acknowledge)
    : settings_(std::move(settings)), snapshot_(std::move(snapshot)), acknowledge_(std::move(acknowledge)) {}

BatchUploader::~BatchUploader() {
    Stop();
}

#ifndef __EMSCRIPTEN__
// The browser sends through fetch instead, on the page's own loop: AnalyticsUploadWeb.cpp.
void BatchUploader::Start() {
    std::lock_guard lock(mutex_);
    if (running_ || budgetSpent_ || closed_ || !IsUploadEndpoint(settings_.endpoint)) return;
    if (!started_) {
        started_ = true;
        firstStart_ = std::chrono::steady_clock::now();
    }
    if (thread_.joinable()) thread_.join();  // the last run has ended
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void BatchUploader::Cancel() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void BatchUploader::Stop() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void BatchUploader::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !running_; });
}

std::vector<std::string> BatchUploader::TakeProblems() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> p;
    p.swap(problems_);
    return p;
}

bool BatchUploader::SleepUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop_.load(); });
}

void BatchUploader::Run() {
    using clock = std::chrono::steady_clock;
    const auto deadline = firstStart_ + std::chrono::duration_cast<clock::duration>(
                                            std::chrono::duration<double>(settings_.secondsPerStart));
    auto remaining = [&] { return std::chrono::duration<double>(deadline - clock::now()).count(); };
    auto problem = [&](std::string text) {
        std::lock_guard lock(mutex_);
        problems_.push_back(std::move(text));
    };
    bool spent = false;
    while (!stop_) {
        const std::size_t bytesLeft = settings_.bytesPerStart - std::min(settings_.bytesPerStart, bytesSent_.load());
        if (remaining() <= 0 || bytesLeft == 0) {
            spent = true;
            break;
        }
        // The lines are about the size of their share of the body; the body adds the key and a few
        // names, so ask for a little less than is left.
        const std::vector<std::string> lines = snapshot_(settings_.batchEvents, bytesLeft - std::min(bytesLeft, std::size_t(512)));
        if (lines.empty()) break;
        const std::string body = BatchBody(lines, settings_.apiKey);
        if (body.size() > bytesLeft) {
            spent = true;
            break;
        }
        Outcome outcome = Outcome::Retry;
        std::string why;
        for (int attempt = 0; attempt < settings_.attempts && outcome == Outcome::Retry && !stop_; ++attempt) {
            if (attempt > 0 && !SleepUnlessStopped(std::min(remaining(), settings_.firstRetrySeconds * std::ldexp(1.0, attempt - 1))))
                outcome = Outcome::Cancelled;
            if (outcome == Outcome::Cancelled || remaining() <= 0) break;
            if (bytesSent_ + body.size() > settings_.bytesPerStart) break;
            bytesSent_ += body.size();
            outcome = Post(body, std::min(remaining(), settings_.requestTimeoutSeconds), why);
        }
        if (outcome == Outcome::Acknowledged) {
            acknowledge_(lines);
            continue;
        }
        if (outcome == Outcome::Refused)
            problem(fmt::format("the service refused a batch of {} events ({}); they stay queued and uploads "
                                "wait for the next start",
                                lines.size(), why));
        else if (outcome == Outcome::Retry)
            problem(fmt::format("could not send {} events ({}); they stay queued for a later try", lines.size(), why));
        spent = outcome == Outcome::Refused;
        break;
    }
    std::lock_guard lock(mutex_);
    budgetSpent_ = budgetSpent_ || spent;
    running_ = false;
    idle_.notify_all();
}

BatchUploader::Outcome BatchUploader::Post(const std::string& body, double timeoutSeconds, std::string& why) {
    CurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        why = "no HTTP client";
        return Outcome::Retry;
    }
    const bool loopback = Loopback(settings_.endpoint);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Expect:");  // send the body at once, not after a wait
    std::size_t answered = 0;
    char error[CURL_ERROR_SIZE] = {};
    const long timeoutMs = std::max(1L, long(timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, settings_.endpoint.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answered);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (loopback) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (stop_) return Outcome::Cancelled;
    if (code != CURLE_OK) {
        why = error[0] ? error : curl_easy_strerror(code);
        return Outcome::Retry;
    }
    why = fmt::format("HTTP {}", status);
    if (status >= 200 && status < 300) return Outcome::Acknowledged;
    if (status >= 400 && status < 500 && status != 408 && status != 429) return Outcome::Refused;
    return Outcome::Retry;
}

#endif

}  // namespace engine
