/*
 * Both checks scan the raw text once without validating it, so malformed JSON can be tested too.
 */
#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

std::optional<std::string> NulByteNote(std::string_view text) {
    const auto at = text.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    return fmt::format("a NUL byte at byte {}: nothing after it is read", at);
}

std::size_t JsonDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closer at depth 0 is ignored, so "][" gives 1; the unsigned depth would
            // otherwise wrap.
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
