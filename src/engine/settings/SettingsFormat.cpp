#include "engine/settings/SettingsFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return double(value);
    const std::string text = fmt::format("{}", value);
    return std::strtod(text.c_str(), nullptr);
}

SettingsParseResult ParseSettings(std::string_view text) {
    SettingsParseResult result;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = e.what();
        return result;
    }
    if (!doc.is_object()) {
        result.error = fmt::format("expected a JSON object, found {}", doc.type_name());
        return result;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            // Unsigned and signed 64-bit values both land here; only what fits an int is an int entry.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                  : (v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                     v.get<std::int64_t>() <= std::numeric_limits<int>::max());
            if (fits)
                result.entries[it.key()] = int(v.get<std::int64_t>());
            else
                result.skipped.push_back(
                    fmt::format("\"{}\": integer {} does not fit an int", it.key(), v.dump()));
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            const auto f = float(d);
            if (std::isfinite(f))
                result.entries[it.key()] = f;
            else
                result.skipped.push_back(fmt::format("\"{}\": {} does not fit a float", it.key(), v.dump()));
        } else {
            result.skipped.push_back(
                fmt::format("\"{}\": expected an int or a float, found {}", it.key(), v.type_name()));
        }
    }
    result.ok = true;
    return result;
}

std::string SerializeSettings(const SettingsMap& entries) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        nlohmann::json v;
        if (const int* i = std::get_if<int>(&value)) {
            v = *i;
        } else {
            const float f = std::get<float>(value);
            if (!std::isfinite(f)) continue;
            v = ShortestDouble(f);
        }
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ": ";
        out += v.dump();
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

}  // namespace engine
