// The browser's analytics uploads: BatchUploader as the desktop's, but each batch is one fetch
// started on the main thread, whose answer (read on the main thread too) acknowledges it and sends
// the next, or waits and tries again. No request outlives its uploader's id.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/platform/AnalyticsUpload.h"

// JavaScript, which clang-format would split ("= =", "= >").
// clang-format off
EM_JS(void, brindlecote_upload_post, (const char* url, const char* body, int length, double timeoutMs, int id), {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    const answered = (status) => {
        clearTimeout(timer);
        Module['_brindlecote_upload_answered'](id, status);
    };
    fetch(UTF8ToString(url), {
        method: 'POST',
        headers: {'Content-Type': 'application/json'},
        body: UTF8ToString(body, length),
        credentials: 'omit',
        redirect: 'error',
        signal: controller.signal,
    }).then((response) => answered(response.status), () => answered(0));
});
// clang-format on

namespace engine {
namespace {
using clock = std::chrono::steady_clock;
// The uploaders alive, by id: an answer or a timer for one that is gone is dropped.
std::map<int, BatchUploader*>& Live() {
    static std::map<int, BatchUploader*> live;
    return live;
}
// Ids begin at 1 because an id_ of 0 marks an uploader that is not yet in the map.
int nextId = 1;
}  // namespace

// A run is a chain of calls on the main thread, so no lock is taken: SendNext picks a batch, Send
// posts it, and Answered leads back to one of the two. running_ stays true through the waits
// between them, so a second Start cannot begin a parallel chain.
void BatchUploader::Start() {
    if (running_ || budgetSpent_ || closed_ || !EndpointUsable()) return;
    if (!started_) {
        started_ = true;
        firstStart_ = clock::now();
    }
    if (id_ == 0) {
        id_ = nextId++;
        Live()[id_] = this;
    }
    stop_ = false;
    running_ = true;
    SendNext();
}

void BatchUploader::SendNext() {
    // The time counts from the first Start, not from this run: with the default 60 seconds, a run
    // begun 50 seconds later has 10 left.
    const auto deadline = firstStart_ + std::chrono::duration_cast<clock::duration>(
                                            std::chrono::duration<double>(settings_.secondsPerStart));
    // The sizes are unsigned, so the min keeps the difference at 0 instead of wrapping round.
    const std::size_t bytesLeft =
        settings_.bytesPerStart - std::min(settings_.bytesPerStart, bytesSent_.load());
    lines_.clear();
    // 512 bytes are held back for what the body adds to the lines: with 600 left, the snapshot is
    // asked for 88. A stopped run skips both branches, so cancelling does not use up the budget.
    if (!stop_ && clock::now() < deadline && bytesLeft > 0)
        lines_ = snapshot_(settings_.batchEvents, bytesLeft - std::min(bytesLeft, std::size_t(512)));
    else if (!stop_)
        budgetSpent_ = true;
    if (lines_.empty()) {
        running_ = false;
        return;
    }
    body_ = BatchBody(lines_, settings_.apiKey);
    if (body_.size() > bytesLeft) {
        budgetSpent_ = true;
        running_ = false;
        return;
    }
    attempt_ = 0;
    Send();
}

// Runs for the first try and again from the retry timer, so time, bytes and stop_ are checked anew
// each time.
void BatchUploader::Send() {
    const double left =
        settings_.secondsPerStart - std::chrono::duration<double>(clock::now() - firstStart_).count();
    if (stop_ || left <= 0 || bytesSent_ + body_.size() > settings_.bytesPerStart) {
        running_ = false;
        return;
    }
    // Counted before the answer is known, so every retry uses up budget again.
    bytesSent_ += body_.size();
    ++attempt_;
    brindlecote_upload_post(settings_.endpoint.c_str(), body_.data(), int(body_.size()),
                            std::min(left, settings_.requestTimeoutSeconds) * 1000, id_);
}

void BatchUploader::Answered(int status) {
    if (stop_) {
        running_ = false;
        return;
    }
    if (status >= 200 && status < 300) {
        // The lines must be acknowledged before SendNext takes its snapshot, or the same batch
        // could be picked again.
        acknowledge_(std::exchange(lines_, {}));
        SendNext();
        return;
    }
    const std::string why = status == 0 ? "no answer" : fmt::format("HTTP {}", status);
    if (status >= 400 && status < 500 && status != 408 && status != 429) {
        problems_.push_back(
            fmt::format("the service refused a batch of {} events ({}); they stay queued and "
                        "uploads wait for the next start",
                        lines_.size(), why));
        budgetSpent_ = true;
        running_ = false;
        return;
    }
    if (attempt_ >= settings_.attempts) {
        problems_.push_back(fmt::format("could not send {} events ({}); they stay queued for a later try",
                                        lines_.size(), why));
        running_ = false;
        return;
    }
    // attempt_ already counts the try that failed: with the defaults the waits are 2, 4 and 8
    // seconds, and the fourth failure ends the run above.
    const double wait = settings_.firstRetrySeconds * std::ldexp(1.0, attempt_ - 1);
    // The timer carries the id, not the pointer, so one that fires after Stop finds no entry and
    // does nothing.
    emscripten_async_call(
        [](void* arg) {
            const auto it = Live().find(int(reinterpret_cast<std::intptr_t>(arg)));
            if (it != Live().end()) it->second->Send();
        },
        reinterpret_cast<void*>(std::intptr_t(id_)), int(wait * 1000));
}

void BatchUploader::Cancel() {
    stop_ = true;
}

// The destructor calls this too, so the map never keeps a pointer to a destroyed uploader.
void BatchUploader::Stop() {
    closed_ = true;
    Cancel();
    running_ = false;
    if (id_ != 0) Live().erase(id_);
}

// Returns at once: answers arrive on this same thread, and blocking it would hold them back.
void BatchUploader::WaitIdle() {}

std::vector<std::string> BatchUploader::TakeProblems() {
    return std::exchange(problems_, {});
}

}  // namespace engine

// The fetch's JavaScript calls this by its exported C name; KEEPALIVE stops the linker from
// dropping a function no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void brindlecote_upload_answered(int id, int status) {
    const auto it = engine::Live().find(id);
    if (it != engine::Live().end()) it->second->Answered(status);
}
#endif
