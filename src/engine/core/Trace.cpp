#include "engine/core/Trace.h"

#include <cmath>
#include <ostream>

#include "engine/core/Time.h"

namespace engine {

void Trace::Open(std::ostream* out) {
    out_ = out;
    failed_ = false;
}

void Trace::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
    if (!out_ || failed_) return;
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    // Millisecond precision keeps lines readable; runs are deterministic, so this is exact enough.
    line["t"] = std::round(Time::time() * 1000.0) / 1000.0;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Strings from outside may hold bytes that are not UTF-8: they are written as U+FFFD.
    *out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!*out_) failed_ = true;
}

bool Trace::Finish() {
    if (out_ && !failed_) {
        out_->flush();
        if (!*out_) failed_ = true;
    }
    const bool ok = !failed_;
    out_ = nullptr;
    failed_ = false;
    return ok;
}

}  // namespace engine
