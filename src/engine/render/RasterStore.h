#pragma once
// Rasters kept between runs in the cache folder, so a picture drawn on an earlier start is copied from
// disk instead of rasterised again. A raster is keyed by its SVG file's contents and its pixel size.
//
//   RasterStore store(folder);
//   store.Open();                                            // once, before the workers start
//   const RasterKey key = RasterKey::Of(svgBytes, 1920, 1080);
//   if (auto kept = store.Find(key); kept && store.Read(*kept, pixels, pitch, opaque)) ...   // copied
//   else { ...rasterise...; store.Keep(key, pixels, pitch, opaque); }
//
// Big rasters (the title, the office, a camera's room) are a file each, the kBigKeep most recently
// written kept. The small ones (the desk's props, buttons, figures) share one pack file, appended to;
// one that would take the pack past kPackBytes has it written anew with only this run's rasters.
// Every raster carries a checksum of its size, flags and pixels: one that is truncated or damaged is
// never drawn (Find or Read says no, and the caller makes it again and keeps it anew).
//
// Find and Read may be called from several threads at once; Keep too (the pack has a lock).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine::render {

struct RasterKey {
    std::uint64_t content = 0;  // the SVG file's bytes, hashed
    int width = 0, height = 0;
    static RasterKey Of(std::string_view bytes, int width, int height);
    auto operator<=>(const RasterKey&) const = default;
};

class RasterStore {
  public:
    // Rasters of at least this many pixels get a file of their own.
    static constexpr long kOwnFileMinPixels = 512L * 512;
    // Files of their own kept; the least recently written go first.
    static constexpr int kBigKeep = 12;
    // Bytes the pack of small rasters may grow to.
    static constexpr std::int64_t kPackBytes = std::int64_t(16) << 20;

    explicit RasterStore(std::string folder, std::int64_t packBytes = kPackBytes)
        : folder_(std::move(folder)), packBytes_(packBytes) {}
    RasterStore(const RasterStore&) = delete;
    RasterStore& operator=(const RasterStore&) = delete;
    ~RasterStore();

    // Reads the pack's index (its records' headers). Called again, does nothing.
    void Open();

    struct Kept {
        RasterKey key;
        std::string file;         // a file of its own; empty: in the pack
        std::int64_t offset = 0;  // of the pixels in the file
        std::uint32_t flags = 0;
    };
    std::optional<Kept> Find(const RasterKey& key);
    // The kept pixels (ARGB8888 rows) into pixels; false (and pixels undefined) when the file is short
    // or its checksum does not match.
    bool Read(const Kept& kept, void* pixels, int pitch, bool& opaque) const;
    void Keep(const RasterKey& key, const void* pixels, int pitch, bool opaque);

    const std::string& folder() const { return folder_; }
    std::string PackPath() const;

  private:
    std::string BigPath(const RasterKey& key) const;
    void KeepBig(const RasterKey& key, const std::vector<std::uint8_t>& record);
    void RewritePack(const RasterKey& key, const std::vector<std::uint8_t>& record);

    std::string folder_;
    std::int64_t packBytes_;
    bool opened_ = false;
    int pack_ = -1;  // read descriptor of the pack, -1: none
    mutable std::mutex lock_;
    struct Entry {
        std::int64_t offset;  // of the record's header
        std::uint32_t flags;
    };
    std::map<RasterKey, Entry> index_;
    std::int64_t good_ = 0;        // where the pack's last whole record ends
    std::vector<RasterKey> used_;  // the pack's rasters found or kept in this run, in that order
};

}  // namespace engine::render
