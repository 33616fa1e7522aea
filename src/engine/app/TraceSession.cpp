/*
 * Directs the trace to a file or standard output and copies log messages into it until Close; End
 * must come before Close.
 */
#include "engine/app/TraceSession.h"

#include <cstdio>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

bool TraceSession::Open(const std::string& path) {
    if (path == "-") {
        Trace::Open(&std::cout);
    } else if (!path.empty()) {
        file_.open(path, std::ios::trunc);
        if (!file_) {
            std::fprintf(stderr, "brindlecote: --trace: cannot write '%s'\n", path.c_str());
            return false;
        }
        Trace::Open(&file_);
    }
    open_ = true;
    // The trace carries the log; stderr keeps only warnings when the trace is on standard output.
    Log::SetEcho(path != "-");
    copyLog_ = true;
    Log::SetListener([this](LogLevel level, std::string_view message) {
        if (copyLog_ && Trace::enabled())
            Trace::Emit("log", {{"level", ToString(level)}, {"message", message}});
    });
    return true;
}

void TraceSession::End(int status) {
    if (Trace::enabled()) Trace::Emit("end", {{"status", status}});
}

bool TraceSession::Close() {
    // A repeated call, such as the destructor's after an explicit Close, returns true.
    if (!open_) return true;
    open_ = false;
    // The listener captures this, so it must not outlive the session.
    Log::SetListener(nullptr);
    // Finish runs before the file closes because the trace was given a pointer to file_.
    const bool written = Trace::Finish();
    if (file_.is_open()) file_.close();
    return written;
}

}  // namespace engine
