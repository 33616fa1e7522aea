#include "engine/settings/SettingsFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return double(value);
    const std::string text = fmt::format("{}", value);
    return std::strtod(text.c_str(), nullptr);
}

namespace {

// Marks a value that stood in the text as something no setting can hold.
constexpr std::string_view kUnreadable = "\x01unreadable:";

// JSON has no NaN or infinity, and the parser stops at a number beyond a double's range: one such
// value (a hand edit, another program's writer) would make the whole store unreadable. They become
// marked strings before the parse, and so bad entries, dropped with a warning, the rest kept.
std::string MarkUnreadableNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {  // a string, copied as it is
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, text.size());
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        const bool sign = (c == '-' || c == '+') && i + 1 < text.size();
        const char first = sign ? text[i + 1] : c;
        if (std::isdigit(static_cast<unsigned char>(first)) ||
            std::isalpha(static_cast<unsigned char>(first))) {
            std::size_t j = i + (sign ? 1 : 0);
            while (j < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                    ((text[j] == '-' || text[j] == '+') && (text[j - 1] == 'e' || text[j - 1] == 'E'))))
                ++j;
            const std::string token(text.substr(i, j - i));
            bool unreadable = false;
            if (std::isdigit(static_cast<unsigned char>(first))) {
                char* end = nullptr;
                const double d = std::strtod(token.c_str(), &end);
                unreadable = end == token.c_str() + token.size() && !std::isfinite(d);
            } else {
                const std::string_view word = std::string_view(token).substr(sign ? 1 : 0);
                unreadable = word == "NaN" || word == "Infinity" || word == "nan" || word == "inf";
            }
            if (unreadable)
                out += nlohmann::json(std::string(kUnreadable) + token).dump();
            else
                out += token;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

SettingsParseResult ParseSettings(std::string_view text) {
    SettingsParseResult result;
    // The parser stops at a NUL byte as at the end: say so, and keep the file aside with the rest.
    if (auto note = NulByteNote(text)) result.skipped.push_back(*note);
    nlohmann::json doc;
    try {
        const std::string marked = MarkUnreadableNumbers(text.substr(0, text.find('\0')));
        doc = nlohmann::json::parse(marked.begin(), marked.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = e.what();
        if (!result.skipped.empty()) result.error += " (" + result.skipped.front() + ")";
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
        } else if (v.is_string() && v.get_ref<const std::string&>().starts_with(kUnreadable)) {
            result.skipped.push_back(fmt::format("\"{}\": {} is not a number a setting can hold", it.key(),
                                                 v.get_ref<const std::string&>().substr(kUnreadable.size())));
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
