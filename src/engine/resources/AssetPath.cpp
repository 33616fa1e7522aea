/*
 * Judges a path by its text alone, without touching the file system.
 */
#include "engine/resources/AssetPath.h"

namespace engine {

bool IsSafeAssetPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    // The <= gives a trailing slash its turn: in "a/" start reaches 2, the size, and the empty
    // segment is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (unsigned char c : segment)
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
