#pragma once
// The text form of the settings store, apart from any file: parse and write the JSON object that
// settings.json holds. Ints stay ints and floats stay floats ("3" is an int, "3.0" a float).
//
//   SettingsParseResult r = ParseSettings(text);
//   if (!r.ok) ...r.error...;                 // not JSON, or not an object
//   for (auto& why : r.skipped) ...;          // entries of the wrong type, left out of r.entries
//   std::string text = SerializeSettings(r.entries);
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<int, float>;
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

struct SettingsParseResult {
    bool ok = false;
    SettingsMap entries;
    std::string error;                 // why the text was rejected as a whole (when !ok)
    std::vector<std::string> skipped;  // one line per entry that was left out, and why
};

SettingsParseResult ParseSettings(std::string_view text);
// A JSON object, one entry per line, keys sorted. Non-finite floats cannot be written and are left out.
std::string SerializeSettings(const SettingsMap& entries);

// The double whose shortest decimal form is the float's shortest decimal form, so 0.1f is written
// "0.1" rather than "0.10000000149011612", and reads back as exactly 0.1f.
double ShortestDouble(float value);

}  // namespace engine
