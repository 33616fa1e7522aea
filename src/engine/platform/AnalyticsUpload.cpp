#include "engine/platform/AnalyticsUpload.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#else
#include <curl/curl.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {
using ojson = nlohmann::ordered_json;

bool Plain(std::string_view s) {
    if (s.empty() || s.size() > 2048) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

#ifndef __EMSCRIPTEN__
void CurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The parts of an address as curl itself reads them, the same parser that sends the request, so
// no address can mean one host to the check and another to the request.
#endif

struct UrlParts {
    std::string scheme, host;
    bool userInfo = false;
};
#ifdef __EMSCRIPTEN__
}  // namespace
}  // namespace engine

// The browser's own parser of addresses, the one its fetch sends with: "scheme\nhost\nU" (U is 1
// when the address carries a user or a password), or null for what is not an address.
EM_JS(char*, brindlecote_parse_url, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        const text =
            u.protocol.slice(0, -1) + "\n" + u.hostname + "\n" + (u.username || u.password ? "1" : "0");
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

namespace engine {
namespace {
std::optional<UrlParts> ParseUrl(std::string_view url) {
    char* text = brindlecote_parse_url(std::string(url).c_str());
    if (!text) return std::nullopt;
    const std::string parts(text);
    std::free(text);
    const auto first = parts.find('\n'), second = parts.rfind('\n');
    if (first == std::string::npos || second == first) return std::nullopt;
    UrlParts p;
    p.scheme = parts.substr(0, first);
    p.host = parts.substr(first + 1, second - first - 1);
    p.userInfo = parts.substr(second + 1) == "1";
    return p;
}
#else
std::optional<UrlParts> ParseUrl(std::string_view url) {
    CurlOnce();
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<UrlParts> parts;
    const std::string text(url);
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        const auto get = [&](CURLUPart part, std::string& out) {
            char* value = nullptr;
            const bool ok = curl_url_get(handle, part, &value, 0) == CURLUE_OK && value;
            if (ok) out = value;
            curl_free(value);
            return ok;
        };
        UrlParts p;
        std::string ignored;
        if (get(CURLUPART_SCHEME, p.scheme) && get(CURLUPART_HOST, p.host)) {
            p.userInfo = get(CURLUPART_USER, ignored) || get(CURLUPART_PASSWORD, ignored) ||
                         get(CURLUPART_OPTIONS, ignored);
            parts = std::move(p);
        }
    }
    curl_url_cleanup(handle);
    return parts;
}
#endif

bool Loopback(std::string_view url) {
    const auto parts = ParseUrl(url);
    return parts && parts->scheme == "http" && !parts->userInfo &&
           (parts->host == "127.0.0.1" || parts->host == "[::1]");
}

// The answer's body is read and thrown away, up to a bound; the status line alone decides.
#ifndef __EMSCRIPTEN__
std::size_t Discard(char*, std::size_t size, std::size_t count, void* userdata) {
    auto* total = static_cast<std::size_t*>(userdata);
    *total += size * count;
    return *total > 64 * 1024 ? 0 : size * count;
}

// A request in flight when the uploader is stopped gets a short grace for its answer: an
// acknowledgement that arrives is kept, so a healthy service does not get the batch again next start.
struct InFlight {
    const std::atomic<bool>* stop;
    double graceSeconds;
    std::optional<std::chrono::steady_clock::time_point> stoppedAt;
};
int Progress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* flight = static_cast<InFlight*>(userdata);
    if (!flight->stop->load()) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (!flight->stoppedAt) flight->stoppedAt = now;
    return std::chrono::duration<double>(now - *flight->stoppedAt).count() >= flight->graceSeconds ? 1 : 0;
}
#endif
}  // namespace

bool IsUploadEndpoint(std::string_view url) {
    if (!Plain(url) || url.find('@') != std::string_view::npos) return false;
    if (Loopback(url)) return true;
    const auto parts = ParseUrl(url);
    return url.starts_with("https://") && parts && parts->scheme == "https" && !parts->host.empty() &&
           !parts->userInfo;
}

bool IsEventLine(std::string_view line) {
    // The parser would stop at a NUL and take what came before it for the whole line.
    if (line.find('\0') != std::string_view::npos) return false;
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

// Checked once, at the first upload rather than when the queue opens, because the check reads the
// address with curl's parser and libcurl is loaded only for an upload.
bool BatchUploader::EndpointUsable() {
    if (!endpointChecked_) {
        endpointChecked_ = true;
        endpointUsable_ = IsUploadEndpoint(settings_.endpoint);
        if (!endpointUsable_)
            problems_.push_back("the upload address is not an https address; uploads are off");
    }
    return endpointUsable_;
}

#ifndef __EMSCRIPTEN__
// The browser sends through fetch instead, on the page's own loop: AnalyticsUploadWeb.cpp.
void BatchUploader::Start() {
    std::lock_guard lock(mutex_);
    if (running_ || budgetSpent_ || closed_ || !EndpointUsable()) return;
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
        const std::size_t bytesLeft =
            settings_.bytesPerStart - std::min(settings_.bytesPerStart, bytesSent_.load());
        if (remaining() <= 0 || bytesLeft == 0) {
            spent = true;
            break;
        }
        // The lines are about the size of their share of the body; the body adds the key and a few
        // names, so ask for a little less than is left.
        const std::vector<std::string> lines =
            snapshot_(settings_.batchEvents, bytesLeft - std::min(bytesLeft, std::size_t(512)));
        if (lines.empty()) break;
        const std::string body = BatchBody(lines, settings_.apiKey);
        if (body.size() > bytesLeft) {
            spent = true;
            break;
        }
        Outcome outcome = Outcome::Retry;
        std::string why;
        for (int attempt = 0; attempt < settings_.attempts && outcome == Outcome::Retry && !stop_;
             ++attempt) {
            if (attempt > 0 && !SleepUnlessStopped(std::min(
                                   remaining(), settings_.firstRetrySeconds * std::ldexp(1.0, attempt - 1))))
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
            problem(
                fmt::format("the service refused a batch of {} events ({}); they stay queued and uploads "
                            "wait for the next start",
                            lines.size(), why));
        else if (outcome == Outcome::Retry)
            problem(fmt::format("could not send {} events ({}); they stay queued for a later try",
                                lines.size(), why));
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
    InFlight flight{&stop_, settings_.stopGraceSeconds, std::nullopt};
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &flight);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (loopback) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // A 2xx status means the service has the batch, whatever its body (a large or cut-off one ends
    // the transfer early) and even while the game is closing.
    if (status >= 200 && status < 300) return Outcome::Acknowledged;
    if (stop_) return Outcome::Cancelled;
    if (code != CURLE_OK) {
        why = error[0] ? error : curl_easy_strerror(code);
        return Outcome::Retry;
    }
    why = fmt::format("HTTP {}", status);
    if (status >= 400 && status < 500 && status != 408 && status != 429) return Outcome::Refused;
    return Outcome::Retry;
}

#endif

}  // namespace engine
