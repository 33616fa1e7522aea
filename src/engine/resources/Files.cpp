#include "engine/resources/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
template <class Buffer>
bool ReadInto(const std::filesystem::path& file, Buffer& out, std::string& error) {
    // O_NONBLOCK so that a FIFO (or a device) in place of an asset never stalls the open; whatever
    // is not a regular file is refused before anything is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    if (std::uintmax_t(st.st_size) > kMaxAssetFileBytes) {
        error = file.string() + " is larger than " + std::to_string(kMaxAssetFileBytes) + " bytes";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // the file shrank while it was read: keep what is there
        got += std::size_t(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}
}  // namespace

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
    return ReadInto(file, out, error);
}

bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error) {
    return ReadInto(file, out, error);
}

}  // namespace engine
