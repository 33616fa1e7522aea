/*
 * Turns one locale's JSON text into nested maps and sorts what goes wrong into two kinds: error,
 * with ok left false, refuses the whole text, while problems lists parts that were skipped.
 */
#include "engine/localization/StringTables.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

StringTablesParseResult ParseStringTables(std::string_view text) {
    StringTablesParseResult result;
    // The parser stops at a NUL byte as at the end of the text: the texts after it would be lost unseen.
    if (auto note = NulByteNote(text)) result.problems.push_back(*note);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Caught here so that damaged JSON becomes a result; from a ParseAhead thread the
        // exception would otherwise come out of get() during a lookup.
        result.error = e.what();
        return result;
    }
    if (!doc.is_object()) {
        result.error = fmt::format("expected an object of tables, found {}", doc.type_name());
        return result;
    }
    for (auto table = doc.begin(); table != doc.end(); ++table) {
        if (!table->is_object()) {
            result.problems.push_back(
                fmt::format("table \"{}\" is {}, not an object of texts", table.key(), table->type_name()));
            continue;
        }
        // Creates the table even if no entry qualifies: {"General": {"a": 3}} gives an empty
        // "General" and one problem.
        StringTable& entries = result.tables[table.key()];
        for (auto entry = table->begin(); entry != table->end(); ++entry) {
            if (entry->is_string())
                entries[entry.key()] = entry->get<std::string>();
            else
                result.problems.push_back(fmt::format("\"{}\" / \"{}\" is {}, not a text", table.key(),
                                                      entry.key(), entry->type_name()));
        }
    }
    // Can be true with problems present, so callers should read both.
    result.ok = true;
    return result;
}

}  // namespace engine
