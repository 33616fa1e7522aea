#pragma once
// The string tables of one locale, as one plain JSON file holds them:
//   {"General": {"langCode": "en", "endless_nightmare_result": "You lasted {0} on {1}."}, "Cameras": {...}}
// ParseStringTables keeps every well-formed entry and reports the rest, so one bad entry never
// costs a table, and one bad table never costs the file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using StringTable = std::map<std::string, std::string, std::less<>>;
using StringTables = std::map<std::string, StringTable, std::less<>>;

struct StringTablesParseResult {
    bool ok = false;
    StringTables tables;
    std::string error;                  // why the whole text was refused (not JSON, not an object)
    std::vector<std::string> problems;  // tables or entries that were left out, and why
};

StringTablesParseResult ParseStringTables(std::string_view text);

}  // namespace engine
