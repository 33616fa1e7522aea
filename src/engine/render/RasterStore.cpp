#include "engine/render/RasterStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine::render {
namespace {
// A record: this header, then the ARGB8888 rows, tightly packed. A file of its own holds one; the pack
// holds them one after another.
struct Header {
    char tag[4];
    std::uint32_t flags;  // kOpaque
    std::uint64_t content;
    std::int32_t width, height;
    std::uint64_t sum;  // Sum of the fields above (after the tag) and the rows
};
static_assert(sizeof(Header) == 32);
constexpr char kTag[4] = {'B', 'R', 'R', '2'};
constexpr std::uint32_t kOpaque = 1;
constexpr int kMaxSide = 8192;

// A quick 64-bit sum, four lanes of add-and-turn (a few instructions per 8 bytes, so a big raster is
// summed in about a millisecond). Each step is one-to-one in the lane, so any one changed word always
// changes the sum; the mix at the end spreads the lanes.
std::uint64_t Rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}
std::uint64_t Sum(const void* data, std::size_t size, std::uint64_t seed) {
    constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t v[4] = {seed + kP1, seed + kP2, seed ^ kP1, seed ^ kP2};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            v[k] = Rotl(v[k] + w, 29);
        }
    std::uint64_t h = v[0] + Rotl(v[1], 16) + Rotl(v[2], 32) + Rotl(v[3], 48) + size;
    for (; i < size; ++i) h = Rotl(h + p[i], 29);
    h ^= h >> 33;
    h *= kP1;
    h ^= h >> 29;
    h *= kP2;
    return h ^ (h >> 32);
}

std::uint64_t SumOf(const Header& h, const void* pixels, int pitch) {
    std::uint64_t s = Sum(&h.flags, offsetof(Header, sum) - offsetof(Header, flags), 0);
    const std::size_t row = std::size_t(h.width) * 4;
    for (int y = 0; y < h.height; ++y)
        s = Sum(static_cast<const char*>(pixels) + std::ptrdiff_t(y) * pitch, row, s);
    return s;
}

std::int64_t RecordSize(int width, int height) {
    return std::int64_t(sizeof(Header)) + std::int64_t(width) * height * 4;
}

bool Plausible(const Header& h) {
    return std::memcmp(h.tag, kTag, 4) == 0 && h.width > 0 && h.height > 0 && h.width <= kMaxSide &&
           h.height <= kMaxSide;
}

bool ReadAll(int fd, void* to, std::size_t size, std::int64_t at) {
    auto* p = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, off_t(at));
        if (n <= 0) return false;
        p += n;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t size) {
    const auto* p = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// Opened without waiting (a FIFO in the folder must not hold the frame), and only if a regular file.
int OpenFile(const std::string& path, std::int64_t* size, int flags = O_RDONLY) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (size) *size = std::int64_t(st.st_size);
    return fd;
}

std::vector<std::uint8_t> Record(const RasterKey& key, const void* pixels, int pitch, bool opaque) {
    Header h{};
    std::memcpy(h.tag, kTag, 4);
    h.flags = opaque ? kOpaque : 0;
    h.content = key.content;
    h.width = key.width;
    h.height = key.height;
    h.sum = SumOf(h, pixels, pitch);
    std::vector<std::uint8_t> out(std::size_t(RecordSize(key.width, key.height)));
    std::memcpy(out.data(), &h, sizeof h);
    const std::size_t row = std::size_t(key.width) * 4;
    for (int y = 0; y < key.height; ++y)
        std::memcpy(out.data() + sizeof h + std::size_t(y) * row,
                    static_cast<const char*>(pixels) + std::ptrdiff_t(y) * pitch, row);
    return out;
}
}  // namespace

RasterKey RasterKey::Of(std::string_view bytes, int width, int height) {
    return {Sum(bytes.data(), bytes.size(), 0x5eed), width, height};
}

RasterStore::~RasterStore() {
    if (pack_ >= 0) ::close(pack_);
}

std::string RasterStore::PackPath() const {
    return (std::filesystem::path(folder_) / "small.pack").string();
}

std::string RasterStore::BigPath(const RasterKey& key) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(key.content),
                  key.width, key.height);
    return (std::filesystem::path(folder_) / name).string();
}

void RasterStore::Open() {
    std::lock_guard hold(lock_);
    if (opened_) return;
    opened_ = true;
    std::int64_t size = 0;
    pack_ = OpenFile(PackPath(), &size);
    if (pack_ < 0) return;
    // The records' headers, up to the first that is cut short or makes no sense: what follows it is
    // not trusted, and the next raster kept goes in its place.
    std::int64_t at = 0;
    Header h{};
    while (at + std::int64_t(sizeof h) <= size && ReadAll(pack_, &h, sizeof h, at) && Plausible(h) &&
           at + RecordSize(h.width, h.height) <= size) {
        index_[{h.content, h.width, h.height}] = {at, h.flags};
        at += RecordSize(h.width, h.height);
    }
    good_ = at;
}

std::optional<RasterStore::Kept> RasterStore::Find(const RasterKey& key) {
    if (long(key.width) * key.height >= kOwnFileMinPixels) {
        std::int64_t size = 0;
        const std::string path = BigPath(key);
        const int fd = OpenFile(path, &size);
        if (fd < 0) return std::nullopt;
        Header h{};
        const bool ok = size == RecordSize(key.width, key.height) && ReadAll(fd, &h, sizeof h, 0) &&
                        Plausible(h) && h.content == key.content && h.width == key.width &&
                        h.height == key.height;
        ::close(fd);
        if (!ok) return std::nullopt;
        return Kept{key, path, std::int64_t(sizeof h), h.flags};
    }
    std::lock_guard hold(lock_);
    const auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.push_back(key);
    return Kept{key, {}, it->second.offset + std::int64_t(sizeof(Header)), it->second.flags};
}

bool RasterStore::Read(const Kept& kept, void* pixels, int pitch, bool& opaque) const {
    // The pack is read under its lock: a raster kept meanwhile may have it written anew.
    std::unique_lock<std::mutex> hold(lock_, std::defer_lock);
    if (kept.file.empty()) hold.lock();
    const int fd = kept.file.empty() ? pack_ : OpenFile(kept.file, nullptr);
    if (fd < 0) return false;
    Header h{};
    bool ok = ReadAll(fd, &h, sizeof h, kept.offset - std::int64_t(sizeof h)) && Plausible(h) &&
              h.content == kept.key.content && h.width == kept.key.width && h.height == kept.key.height;
    const std::size_t row = std::size_t(kept.key.width) * 4;
    if (ok && std::size_t(pitch) == row) {
        ok = ReadAll(fd, pixels, row * std::size_t(kept.key.height), kept.offset);
    } else {
        for (int y = 0; ok && y < kept.key.height; ++y)
            ok = ReadAll(fd, static_cast<char*>(pixels) + std::ptrdiff_t(y) * pitch, row,
                         kept.offset + std::int64_t(y) * std::int64_t(row));
    }
    if (!kept.file.empty()) ::close(fd);
    if (hold.owns_lock()) hold.unlock();
    if (!ok || SumOf(h, pixels, pitch) != h.sum) return false;
    opaque = (h.flags & kOpaque) != 0;
    return true;
}

void RasterStore::Keep(const RasterKey& key, const void* pixels, int pitch, bool opaque) {
    if (key.width <= 0 || key.height <= 0 || key.width > kMaxSide || key.height > kMaxSide) return;
    const std::vector<std::uint8_t> record = Record(key, pixels, pitch, opaque);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (long(key.width) * key.height >= kOwnFileMinPixels) {
        KeepBig(key, record);
        return;
    }
    std::lock_guard hold(lock_);
    if (!opened_) return;  // the index was never read: appending could bury records it does not know
    if (good_ + std::int64_t(record.size()) > packBytes_) {
        RewritePack(key, record);
        return;
    }
    const int fd = OpenFile(PackPath(), nullptr, O_WRONLY | O_CREAT);
    if (fd < 0) return;
    // Whatever follows the last whole record (a run that stopped half-way through one) goes first.
    bool ok = ::ftruncate(fd, off_t(good_)) == 0 && ::lseek(fd, off_t(good_), SEEK_SET) == off_t(good_) &&
              WriteAll(fd, record.data(), record.size());
    ::close(fd);
    if (!ok) return;
    index_[key] = {good_, opaque ? kOpaque : 0};
    good_ += std::int64_t(record.size());
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.push_back(key);
    if (pack_ < 0) pack_ = OpenFile(PackPath(), nullptr);
}

void RasterStore::KeepBig(const RasterKey& key, const std::vector<std::uint8_t>& record) {
    const std::string path = BigPath(key);
    // Written aside and renamed: a run that stops half-way leaves no torn raster behind.
    const std::string part = path + "." + std::to_string(::getpid()) + ".part";
    const int fd = OpenFile(part, nullptr, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return;
    const bool ok = WriteAll(fd, record.data(), record.size());
    ::close(fd);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(part, ec);
        return;
    }
    std::lock_guard hold(lock_);
    std::filesystem::rename(part, path, ec);
    // Old sizes of an old window go first.
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".raster") kept.emplace_back(e.last_write_time(ec), e.path());
    if (int(kept.size()) <= kBigKeep) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + std::size_t(kBigKeep) < kept.size(); ++i)
        std::filesystem::remove(kept[i].second, ec);
}

void RasterStore::RewritePack(const RasterKey& key, const std::vector<std::uint8_t>& record) {
    // This run's rasters, most recently used last, as many as fit with the new one; then the new one.
    std::vector<RasterKey> keep;
    std::int64_t total = std::int64_t(record.size());
    for (auto it = used_.rbegin(); it != used_.rend(); ++it) {
        if (*it == key || !index_.count(*it)) continue;
        const std::int64_t size = RecordSize(it->width, it->height);
        if (total + size > packBytes_) break;
        total += size;
        keep.push_back(*it);
    }
    std::reverse(keep.begin(), keep.end());
    const std::string path = PackPath();
    const std::string part = path + "." + std::to_string(::getpid()) + ".part";
    const int fd = OpenFile(part, nullptr, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return;
    std::map<RasterKey, Entry> index;
    std::int64_t at = 0;
    bool ok = true;
    std::vector<std::uint8_t> buffer;
    for (const RasterKey& k : keep) {
        const Entry& e = index_.at(k);
        buffer.resize(std::size_t(RecordSize(k.width, k.height)));
        if (pack_ < 0 || !ReadAll(pack_, buffer.data(), buffer.size(), e.offset)) continue;
        ok = ok && WriteAll(fd, buffer.data(), buffer.size());
        index[k] = {at, e.flags};
        at += std::int64_t(buffer.size());
    }
    ok = ok && WriteAll(fd, record.data(), record.size());
    ::close(fd);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(part, ec);
        return;
    }
    Header h{};
    std::memcpy(&h, record.data(), sizeof h);
    index[key] = {at, h.flags};
    at += std::int64_t(record.size());
    std::filesystem::rename(part, path, ec);
    if (ec) return;
    if (pack_ >= 0) ::close(pack_);
    pack_ = OpenFile(path, nullptr);
    index_ = std::move(index);
    good_ = at;
    used_ = keep;
    used_.push_back(key);
}

}  // namespace engine::render
