#include "engine/localization/TextFormat.h"

namespace engine {

std::string FormatText(std::string_view text, std::span<const std::string> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // Up to six digits; longer runs cannot name an argument and are left alone.
            std::size_t j = i + 1;
            std::size_t index = 0;
            while (j < text.size() && j - i <= 6 && text[j] >= '0' && text[j] <= '9') {
                index = index * 10 + std::size_t(text[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < text.size() && text[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
