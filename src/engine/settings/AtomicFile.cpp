#include "engine/settings/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string Errno() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}
}  // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view contents, std::string& error) {
    std::string name = target.string() + ".tmp.XXXXXX";
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        error =
            fmt::format("cannot create a temporary file in {}: {}", target.parent_path().string(), Errno());
        return false;
    }
    const std::string tmp(tmpl.data());
    auto fail = [&](const char* step) {
        error = fmt::format("{} {}: {}", step, tmp, Errno());
        return false;
    };
    if (!WriteAll(fd, contents)) {
        fail("cannot write");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        fail("cannot flush");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        fail("cannot close");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", tmp, target.string(), Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file is in place. A folder that cannot be flushed (some file systems refuse) only
    // weakens durability against a power cut, so it is not a failure of the write.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void RemoveStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".tmp.";
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& error, bool& missing,
                                         std::size_t maxBytes) {
    missing = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = fmt::format("cannot open {}: {}", file.string(), Errno());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("{} is not a regular file", file.string());
        ::close(fd);
        return std::nullopt;
    }
    if (std::size_t(st.st_size) > maxBytes) {
        error = fmt::format("{} is {} bytes, more than the {} a file of this kind may have", file.string(),
                            st.st_size, maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = fmt::format("cannot read {}: {}", file.string(), Errno());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, std::size_t(n));
        if (data.size() > maxBytes) {
            error = fmt::format("{} grew past {} bytes while it was read", file.string(), maxBytes);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return data;
}

fs::path MoveAside(const fs::path& file, std::string_view suffix, std::string& error) {
    const std::string base = file.string() + std::string(suffix);
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate = n == 0 ? fs::path(base) : fs::path(fmt::format("{}.{}", base, n));
        // link() never replaces an existing file, so an older set-aside copy is never lost.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            ::unlink(file.c_str());
            return candidate;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links: fall back to a check and a rename.
        std::error_code ec;
        if (fs::exists(candidate, ec)) continue;
        if (::rename(file.c_str(), candidate.c_str()) == 0) return candidate;
        error = fmt::format("cannot rename {} to {}: {}", file.string(), candidate.string(), Errno());
        return {};
    }
    error = fmt::format("no free name to move {} aside", file.string());
    return {};
}

}  // namespace engine
