#pragma once
// Sends the analytics queue to the studio's service: batches of queued events as one JSON document
// each, POSTed over HTTPS to the build's endpoint, in the common batch-capture form of self-hostable
// product-analytics services:
//   {"api_key": KEY, "batch": [{"event": "Win", "properties": {...}, "timestamp": "...Z",
//                              "distinct_id": SESSION, "uuid": ID}, ...]}
// distinct_id is the random id of the run that recorded the event, nothing that names the player.
//
//   BatchUploader up(settings, snapshot, acknowledge);   // snapshot/acknowledge reach the queue
//   up.Start();     // returns at once; the batches go out on the uploader's own thread
//   up.Stop();      // cancels a request in flight and joins (program exit)
//
// A batch leaves the queue only when the server answered 2xx (`acknowledge` gets its lines), which
// counts whatever the answer's body (none, a large one, a cut-off one); an acknowledgement that
// arrives while the uploader stops (within stopGraceSeconds) is kept too. A
// refusal (4xx other than 408 and 429) keeps it queued and ends the uploads of this start; other
// failures (no connection, a dropped one, a timeout, 5xx, 408, 429) are retried after 1, 2, 4 ... x
// firstRetrySeconds. Each start of the program sends at most bytesPerStart bytes and spends at most
// secondsPerStart seconds on uploads. Each event carries its own uuid, so a batch sent again after
// a connection dropped before the answer can be told apart by the service.
// Only https endpoints are used, apart from plain http on the loopback address (tests); curl's own
// URL parser, the one that sends, decides what the host is.
// In the browser the same batches go out through the page's fetch, one at a time on the main
// thread (AnalyticsUploadWeb.cpp), with the same budget, retries and acknowledgements.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct UploadSettings {
    std::string endpoint;  // empty: no uploads
    std::string apiKey;    // the project's key; never logged or traced
    std::size_t batchEvents = 100;
    std::size_t bytesPerStart = std::size_t(1) << 20;
    double secondsPerStart = 60;
    double requestTimeoutSeconds = 15;
    double firstRetrySeconds = 2;
    int attempts = 4;  // per batch
    // How long a request in flight may still take to be answered once the uploader is stopped.
    double stopGraceSeconds = 1;
};

// Whether the endpoint may be used: https, or http on 127.0.0.1 / [::1]; plain ASCII, no spaces.
bool IsUploadEndpoint(std::string_view url);

// Whether a line of the queue is an event as Record writes it: an object of "name" (text), "props"
// (texts, ints and bools), "ts" and "session" (texts), "uuid" (text) and an optional "duration"
// (a number), and nothing else.
bool IsEventLine(std::string_view line);

// The JSON body for these queue lines (lines that are not events are left out).
std::string BatchBody(const std::vector<std::string>& lines, std::string_view apiKey);

class BatchUploader {
  public:
    // The oldest queued events, at most maxEvents of them and maxBytes of lines.
    using Snapshot = std::function<std::vector<std::string>(std::size_t maxEvents, std::size_t maxBytes)>;
    // Removes these lines (the server has them) from the queue.
    using Acknowledge = std::function<void(std::vector<std::string> lines)>;

    BatchUploader(UploadSettings settings, Snapshot snapshot, Acknowledge acknowledge);
    ~BatchUploader();
    BatchUploader(const BatchUploader&) = delete;
    BatchUploader& operator=(const BatchUploader&) = delete;

    // Starts sending what is queued, unless a run is going on or this start's budget is spent.
    void Start();
    // Cancels what is in flight and waits for the thread; queued events stay queued.
    void Stop();
    // Cancels the run in flight without waiting (the main thread, when uploads were turned off); a
    // later Start begins a new one.
    void Cancel();
    // Waits until the current run has ended (tests).
    void WaitIdle();
    // Warnings met on the uploader's thread, for the main thread to log.
    std::vector<std::string> TakeProblems();
    std::size_t bytesSent() const { return bytesSent_; }

#ifdef __EMSCRIPTEN__
    // The browser: the page's fetch of the batch in flight came back (status 0: no answer).
    void Answered(int status);
#endif

  private:
#ifdef __EMSCRIPTEN__
    // The browser has no threads for us: each batch is one fetch, and its answer sends the next.
    void SendNext();
    void Send();
    std::vector<std::string> lines_;
    std::string body_;
    int attempt_ = 0;
    int id_ = 0;
#endif
    void Run();
    enum class Outcome { Acknowledged, Refused, Retry, Cancelled };
    Outcome Post(const std::string& body, double timeoutSeconds, std::string& why);
    bool SleepUnlessStopped(double seconds);
    // Whether the endpoint passes IsUploadEndpoint; a problem is noted the first time it does not.
    bool EndpointUsable();

    const UploadSettings settings_;
    const Snapshot snapshot_;
    const Acknowledge acknowledge_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool running_ = false, budgetSpent_ = false, closed_ = false;
    bool endpointChecked_ = false, endpointUsable_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> bytesSent_{0};
    bool started_ = false;
    std::chrono::steady_clock::time_point firstStart_;
    std::vector<std::string> problems_;
};

}  // namespace engine
