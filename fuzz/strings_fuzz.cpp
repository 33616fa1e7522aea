// Fuzzes the string table loader and the placeholder substitution, which see translators' files:
// no input may crash them, a text without "{" must come back unchanged, and every text of a table
// that loads must format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/localization/StringTables.h"
#include "engine/localization/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string formatted = engine::FormatText(text, {"05:07", "", "{0}"});
    if (text.find('{') == std::string_view::npos && formatted != text) std::abort();
    (void)engine::FormatText(text, {});

    const engine::StringTablesParseResult parsed = engine::ParseStringTables(text);
    for (const auto& [table, entries] : parsed.tables)
        for (const auto& [key, value] : entries) (void)engine::FormatText(value, {"05:07", "Hard", "link"});
    return 0;
}
