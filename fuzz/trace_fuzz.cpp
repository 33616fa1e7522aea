// Fuzzes the trace writer with event names and field texts made of any bytes (script lines, file
// names and parser messages reach the trace): every call writes exactly one line that reads back as a
// JSON object with frame, t and event, and plain ASCII comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Trace.h"

namespace {
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line names the event, the second is a field's key, the rest its value.
    const std::size_t a = std::min(input.find('\n'), input.size());
    const std::string_view event = input.substr(0, a);
    const std::string_view after = a < input.size() ? input.substr(a + 1) : std::string_view{};
    const std::size_t b = std::min(after.find('\n'), after.size());
    const std::string key(after.substr(0, b));
    const std::string value(b < after.size() ? after.substr(b + 1) : std::string_view{});

    std::ostringstream out;
    engine::Trace::Open(&out);
    engine::Trace::Emit(event, {{key.empty() ? "k" : key, value}, {"n", size}});
    engine::Trace::Open(nullptr);

    const std::string text = out.str();
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) std::abort();
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) std::abort();
    if (!line.contains("frame") || !line.contains("t") || !line.contains("event")) std::abort();
    // A field may take the name of a line's own key and then stands in its place.
    const bool ownKey = key == "frame" || key == "t" || key == "event";
    if (IsAscii(event) && key != "event" && line["event"] != std::string(event)) std::abort();
    if (IsAscii(key) && !key.empty() && IsAscii(value) && !ownKey && key != "n" && line[key] != value)
        std::abort();
    return 0;
}
