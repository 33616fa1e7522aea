// Fuzzes the settings file parser: any bytes must parse or be refused without a crash, and whatever
// parses must write out and read back as the same entries with the same types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/settings/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SettingsParseResult first = engine::ParseSettings(text);
    if (!first.ok) return 0;
    const engine::SettingsParseResult again = engine::ParseSettings(engine::SerializeSettings(first.entries));
    if (!again.ok || !again.skipped.empty() || again.entries != first.entries) std::abort();
    return 0;
}
