#include "engine/core/Trace.h"

#include <cmath>
#include <ostream>

#include "engine/core/Time.h"

namespace engine {

void Trace::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    // Millisecond precision keeps lines readable; runs are deterministic, so this is exact enough.
    line["t"] = std::round(Time::time() * 1000.0) / 1000.0;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    *out_ << line.dump() << '\n';
}

}  // namespace engine
