/*
 * Writes, reads and sets aside files so that a crash or power cut does not leave a half-written
 * one under the real name. WriteFileAtomically fills a temporary beside the target, flushes it,
 * renames it over the target and then flushes the folder. CreateFoldersDurably gives new folders
 * the same care, and RemoveStaleTemporaries deletes temporaries that interrupted writes left
 * behind, so it must not run during a write to the same target. MoveAside and MoveAsideDated
 * rename a file to a free name through MoveIfFree. Failures are reported through return values and
 * an error text.
 */
#include "engine/settings/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Reads errno as it stands, so it has to be called before any cleanup such as close or unlink,
// which may overwrite it.
std::string Errno() {
    return std::strerror(errno);
}

// write may accept only part of the data, so the view shrinks by what was taken until it is empty.
// A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that takes nothing sets no errno and could repeat for ever, so it is turned
            // into an I/O error that the caller can report.
            errno = EIO;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}
}  // namespace

namespace {
// The one place that holds the replacement for fsync on folders. Null, the initial value, means
// the real fsync; a replacement likewise returns 0 for success.
FolderSync& FolderSyncFunction() {
    static FolderSync sync = nullptr;
    return sync;
}
}  // namespace

void SetFolderSyncForTesting(FolderSync sync) {
    FolderSyncFunction() = sync;
}

bool WriteFileAtomically(const fs::path& target, std::string_view contents, std::string& error,
                         bool* durable) {
    if (durable) *durable = false;
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // RemoveStaleTemporaries relies on this name pattern, so the two must change together.
    std::string name = target.string() + ".tmp.XXXXXX";
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    // mkostemp replaces the X's in place, hence the writable, terminated buffer. It creates the
    // file with mode 0600, and the target takes over that mode with the rename.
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
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0) {
        fail("cannot flush");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The descriptor is not closed again when this fails: Linux has released it by then, and the
    // number may already belong to another file.
    if (::close(fd) != 0) {
        fail("cannot close");
        ::unlink(tmp.c_str());
        return false;
    }
    // rename swaps the name in one step, so a reader opening target gets either the old file whole
    // or the new one whole.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", tmp, target.string(), Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file is in place. A folder that cannot be flushed (some file systems refuse) only
    // weakens durability against a power cut, so it is not a failure of the write: the caller hears
    // of it through `durable`.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        // From here on the result is true even with error filled in, so callers must go by the
        // return value and durable, not by whether error is empty.
        error = fmt::format("cannot open the folder {} to flush it: {}", folder.string(), Errno());
        return true;
    }
    const FolderSync sync = FolderSyncFunction() ? FolderSyncFunction() : &::fsync;
    if (sync(dir) != 0) {
        error = fmt::format("cannot flush the folder {}: {}", folder.string(), Errno());
        ::close(dir);
        return true;
    }
    ::close(dir);
    if (durable) *durable = true;
    return true;
}

namespace {
// Flushes a folder's own entries (the names made in it) to disk.
bool SyncFolder(const fs::path& folder, std::string& error) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = fmt::format("cannot open the folder {} to flush it: {}", folder.string(), Errno());
        return false;
    }
    const FolderSync sync = FolderSyncFunction() ? FolderSyncFunction() : &::fsync;
    const bool ok = sync(dir) == 0;
    if (!ok) error = fmt::format("cannot flush the folder {}: {}", folder.string(), Errno());
    ::close(dir);
    return ok;
}
}  // namespace

bool SyncParentFolder(const fs::path& path, std::string& error) {
    std::error_code ec;
    // Made absolute first so that a bare file name has a parent, the current folder.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        error = fmt::format("cannot find the folder of {}: {}", path.string(), ec.message());
        return false;
    }
    return SyncFolder(absolute.has_parent_path() ? absolute.parent_path() : fs::path("/"), error);
}

bool CreateFoldersDurably(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    const fs::path absolute = fs::absolute(folder, ec);
    if (ec) {
        error = fmt::format("cannot create {}: {}", folder.string(), ec.message());
        return false;
    }
    // From the outermost missing folder inwards: each new one is flushed into its parent, so a power
    // cut cannot take a folder away with a file that was flushed into it.
    std::vector<fs::path> missing;
    // Climbs until something exists, or to the root, which is its own parent. With only /home/u
    // present, /home/u/a/b collects /home/u/a/b and then /home/u/a; the reverse loop below creates
    // a, flushes /home/u, creates b and flushes a.
    for (fs::path p = absolute; !p.empty() && !fs::exists(p, ec) && p != p.parent_path(); p = p.parent_path())
        missing.push_back(p);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // create_directory also returns false, with ec clear, when the folder is there already,
        // for instance because another process has just made it. That is no failure.
        if (!fs::create_directory(*it, ec) && ec) {
            error = fmt::format("cannot create {}: {}", it->string(), ec.message());
            return false;
        }
        if (!SyncParentFolder(*it, error)) return false;
    }
    // Catches a path that exists but is a file: nothing was missing then, so the loop above did no
    // work.
    if (!fs::is_directory(absolute, ec)) {
        error = fmt::format("cannot create {}: it is not a folder", folder.string());
        return false;
    }
    return true;
}

void RemoveStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".tmp.";
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        // Only the exact shape counts, the prefix plus six characters: for save.json,
        // "save.json.tmp.aB3xYz" matches but "save.json.tmp.old" does not.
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
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever. A regular
    // file ignores the flag; anything else is refused before a byte is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Lets the caller tell a file that does not exist from one that exists but cannot be
        // opened.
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
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Refuses a large file before reading any of it. The size may still change afterwards, so the
    // loop below checks again after each block; a file of exactly maxBytes passes both.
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
    // An empty file gives an empty string, which is a success and not nullopt.
    return data;
}

namespace {
// Taken asks the caller to try another name; Failed means that another name would not help.
enum class Move { Done, Taken, Failed };

// Moves file to candidate unless something is there already.
Move MoveIfFree(const fs::path& file, const fs::path& candidate, std::string& error) {
    // link() never replaces an existing file, so an older set-aside copy is never lost.
    if (::link(file.c_str(), candidate.c_str()) == 0) {
        ::unlink(file.c_str());
        return Move::Done;
    }
    if (errno == EEXIST) return Move::Taken;
    // File systems without hard links, and folders: fall back to a check and a rename.
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as taken instead of
    // being replaced by the rename.
    if (fs::exists(fs::symlink_status(candidate, ec))) return Move::Taken;
    if (::rename(file.c_str(), candidate.c_str()) == 0) return Move::Done;
    error = fmt::format("cannot rename {} to {}: {}", file.string(), candidate.string(), Errno());
    return Move::Failed;
}
}  // namespace

fs::path MoveAside(const fs::path& file, std::string_view suffix, std::string& error) {
    const std::string base = file.string() + std::string(suffix);
    for (int n = 0; n < 1000; ++n) {
        // Tries the plain name first, then numbered ones: base, base.1, base.2, up to base.999.
        const fs::path candidate = n == 0 ? fs::path(base) : fs::path(fmt::format("{}.{}", base, n));
        switch (MoveIfFree(file, candidate, error)) {
            case Move::Done:
                return candidate;
            case Move::Taken:
                continue;
            case Move::Failed:
                return {};
        }
    }
    error = fmt::format("no free name to move {} aside", file.string());
    return {};
}

namespace {
// The UTC time as a compact, sortable stamp: 20261224T131500Z.
std::string UtcStamp() {
    // Fixed-width fields from the largest unit to the smallest make text order the same as time
    // order. tm_year counts from 1900 and tm_mon from 0, hence the additions below.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// For a dated copy's name after the prefix ("20261224T131500Z" or "20261224T131500Z.3"): its stamp
// and number, or false when the name is not one of ours.
bool ParseDatedName(std::string_view rest, std::string& stamp, long& number) {
    // The stamp is 8 digits, 'T' at index 8, 6 digits and 'Z' at index 15. Only this shape is
    // checked, not whether the date exists.
    constexpr std::size_t kStamp = 16;
    if (rest.size() < kStamp || rest[8] != 'T' || rest[kStamp - 1] != 'Z') return false;
    for (std::size_t i = 0; i < kStamp - 1; ++i)
        if (i != 8 && (rest[i] < '0' || rest[i] > '9')) return false;
    stamp = std::string(rest.substr(0, kStamp));
    number = 0;
    rest.remove_prefix(kStamp);
    if (rest.empty()) return true;
    // A dot and at most six digits, so number stays below 1000000 and cannot overflow. stamp may
    // already be set when this returns false, so callers must drop both outputs then.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 7) return false;
    for (char c : rest.substr(1)) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}
}  // namespace

fs::path MoveAsideDated(const fs::path& file, std::string_view suffix, std::size_t keep, std::string& error) {
    const std::string prefix = file.filename().string() + std::string(suffix) + "-";
    struct Copy {
        std::string stamp;
        long number;
        fs::path path;
        // Numbers are compared as numbers, so copy .10 sorts after .9 within the same second.
        bool operator<(const Copy& o) const { return stamp != o.stamp ? stamp < o.stamp : number < o.number; }
    };
    std::vector<Copy> copies;
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        Copy c;
        if (name.rfind(prefix, 0) == 0 &&
            ParseDatedName(std::string_view(name).substr(prefix.size()), c.stamp, c.number)) {
            c.path = it->path();
            copies.push_back(std::move(c));
        }
    }
    // A new copy sorts after every copy of the same second, even one whose older namesake was
    // removed, so the newest are the ones kept.
    const std::string stamp = UtcStamp();
    long number = 0;
    // With copies "stamp" and "stamp.3" present, number becomes 3 + 1 = 4, not the free 1, so the
    // new copy sorts last among them.
    for (const Copy& c : copies)
        if (c.stamp == stamp) number = std::max(number, c.number + 1);
    fs::path aside;
    for (int tries = 0; tries < 1000 && aside.empty(); ++tries, ++number) {
        const fs::path candidate =
            folder / (number == 0 ? prefix + stamp : fmt::format("{}{}.{}", prefix, stamp, number));
        switch (MoveIfFree(file, candidate, error)) {
            case Move::Done:
                aside = candidate;
                copies.push_back({stamp, number, candidate});
                break;
            case Move::Taken:
                // Leaves only the switch; the loop then goes on with the next number.
                break;
            case Move::Failed:
                return {};
        }
    }
    if (aside.empty()) {
        error = fmt::format("no free name to move {} aside", file.string());
        return {};
    }
    if (copies.size() <= keep) return aside;
    std::sort(copies.begin(), copies.end());
    // Deletes the oldest copies until keep remain: with 5 copies and keep = 3, i takes 0 and 1.
    // The new copy is among those counted, so keep must be at least 1 for the returned path to
    // exist.
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        std::error_code ignored;
        // remove_all because a copy may be a folder, which MoveIfFree can move as well. A failed
        // deletion is ignored, since the move itself has succeeded.
        fs::remove_all(copies[i].path, ignored);
    }
    return aside;
}

}  // namespace engine
