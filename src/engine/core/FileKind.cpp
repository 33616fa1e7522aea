/*
 * Names what a path leads to when that is no regular file, judging by the mode from stat.
 */
#include "engine/core/FileKind.h"

#include <sys/stat.h>

namespace engine {

std::optional<std::string_view> NotAFileMode(unsigned mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::optional<std::string_view> NotAFile(const std::filesystem::path& path) {
    struct stat st {};
    // Any failure of stat gives nullopt, the same answer as a regular file.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return NotAFileMode(st.st_mode);
}

}  // namespace engine
