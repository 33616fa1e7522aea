#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"

namespace engine::render {
namespace {
bool IsSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}
// Bigger rasters than this are never made: a mistaken scale must not eat the memory.
constexpr int kMaxSide = 8192;

// A raster on disk: a tag, the size, then the ARGB8888 rows, tightly packed.
constexpr char kRasterTag[4] = {'B', 'R', 'R', '1'};

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

SurfacePtr ReadRaster(const std::filesystem::path& path, int width, int height) {
    if (NotAFile(path)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    char tag[4] = {};
    std::int32_t size[2] = {};
    if (!in.read(tag, 4) || !in.read(reinterpret_cast<char*>(size), sizeof size) ||
        std::memcmp(tag, kRasterTag, 4) != 0 || size[0] != width || size[1] != height)
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        if (!in.read(static_cast<char*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                     std::streamsize(width) * 4))
            return nullptr;
    return s;
}

void WriteRaster(const std::filesystem::path& path, SDL_Surface* surface, int keep) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return;
    // Written aside and renamed: a run that stops half-way leaves no torn raster behind.
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const std::int32_t size[2] = {argb->w, argb->h};
        out.write(kRasterTag, 4).write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < argb->h; ++y)
            out.write(static_cast<const char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                      std::streamsize(argb->w) * 4);
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, path, ec);
    // Old sizes of an old window go first.
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path(), ec))
        if (e.path().extension() == ".raster") kept.emplace_back(e.last_write_time(ec), e.path());
    if (int(kept.size()) <= keep) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + std::size_t(keep) < kept.size(); ++i)
        std::filesystem::remove(kept[i].second, ec);
}
}  // namespace

SurfacePtr LoadImageSurface(const std::string& file, int width, int height) {
    // Asked first: a FIFO in a picture's place would hold the frame for ever.
    if (auto kind = NotAFile(file)) {
        SDL_SetError("%s is %s, not a file", file.c_str(), std::string(*kind).c_str());
        return nullptr;
    }
    RWopsPtr rw(SDL_RWFromFile(file.c_str(), "rb"));
    if (!rw) return nullptr;
    if (!IsSvg(file)) return SurfacePtr(IMG_Load_RW(rw.get(), 0));
    if (width <= 0 || height <= 0) return SurfacePtr(IMG_LoadSizedSVG_RW(rw.get(), 0, 0));
    // SDL_image fits the picture inside the size, keeping its proportions. A box of another shape
    // stretches the picture: rasterise it to cover the box, then scale that once to the exact size,
    // so the frame loop still copies it 1:1.
    SurfacePtr fitted(IMG_LoadSizedSVG_RW(rw.get(), width, height));
    if (!fitted || (std::abs(fitted->w - width) <= 1 && std::abs(fitted->h - height) <= 1)) return fitted;
    const double k = std::max(double(width) / fitted->w, double(height) / fitted->h);
    SDL_RWseek(rw.get(), 0, RW_SEEK_SET);
    SurfacePtr cover(IMG_LoadSizedSVG_RW(rw.get(), std::min(kMaxSide, int(std::ceil(fitted->w * k))),
                                         std::min(kMaxSide, int(std::ceil(fitted->h * k)))));
    if (!cover) return fitted;
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, cover->format->format));
    if (!exact || SDL_SoftStretchLinear(cover.get(), nullptr, exact.get(), nullptr) != 0) return fitted;
    return exact;
}

SurfacePtr TextureCache::LoadSvg(const std::string& file, int width, int height) {
    if (disk_.empty() || long(width) * height < kDiskMinPixels) return LoadImageSurface(file, width, height);
    std::string bytes;
    if (NotAFile(file)) return LoadImageSurface(file, width, height);  // which refuses it
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return LoadImageSurface(file, width, height);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(Fnv1a(bytes)),
                  width, height);
    const std::filesystem::path path = std::filesystem::path(disk_) / name;
    if (SurfacePtr cached = ReadRaster(path, width, height)) return cached;
    SurfacePtr surface = LoadImageSurface(file, width, height);
    if (surface && surface->w == width && surface->h == height) WriteRaster(path, surface.get(), kDiskKeep);
    return surface;
}

CachedTexture* TextureCache::Rasterise(FileEntry& entry, const std::string& file, int width, int height) {
    SurfacePtr surface = entry.svg ? LoadSvg(file, width, height) : LoadImageSurface(file, width, height);
    if (!surface) {
        Log::Warning("Cannot read the picture {}: {}", file, SDL_GetError());
        entry.failed = true;
        entry.sizes.clear();
        return nullptr;
    }
    Upload up = UploadSurface(renderer_, surface.get());
    if (!up.texture) {
        Log::Warning("Cannot make a texture of {}: {}", file, SDL_GetError());
        entry.failed = true;
        entry.sizes.clear();
        return nullptr;
    }
    ++rasters_;
    CachedTexture t;
    t.texture = std::move(up.texture);
    t.opaque = up.opaque;
    t.width = surface->w;
    t.height = surface->h;
    t.requestW = entry.svg ? width : 0;
    t.requestH = entry.svg ? height : 0;
    t.lastUsed = frame_;
    bytes_ += std::int64_t(t.width) * t.height * 4;
    entry.sizes.push_back(std::move(t));
    return &entry.sizes.back();
}

const CachedTexture* TextureCache::Get(const std::string& file, int width, int height) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        it = files_.emplace(file, FileEntry{}).first;
        it->second.svg = IsSvg(file);
    }
    FileEntry& entry = it->second;
    if (entry.failed) return nullptr;

    if (!entry.svg) {
        CachedTexture* t = entry.sizes.empty() ? Rasterise(entry, file, 0, 0) : &entry.sizes.front();
        if (t) t->lastUsed = frame_;
        return t;
    }

    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    for (CachedTexture& t : entry.sizes)
        if (t.requestW == width && t.requestH == height) {
            t.lastUsed = frame_;
            entry.pendingW = entry.pendingH = 0;
            return &t;
        }

    bool rasterise = policy_ == Policy::Exact || entry.sizes.empty();
    if (!rasterise) {
        if (entry.pendingW == width && entry.pendingH == height) {
            rasterise = frame_ - entry.pendingSince >= kSettleFrames;
        } else {
            entry.pendingW = width;
            entry.pendingH = height;
            entry.pendingSince = frame_;
        }
    }
    if (rasterise) {
        entry.pendingW = entry.pendingH = 0;
        return Rasterise(entry, file, width, height);
    }
    // Meanwhile the nearest raster stands in, scaled.
    CachedTexture* best = nullptr;
    long bestScore = 0;
    for (CachedTexture& t : entry.sizes) {
        const long score = std::labs(long(t.requestW) - width) + std::labs(long(t.requestH) - height);
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    best->lastUsed = frame_;
    return best;
}

void TextureCache::EndFrame(long frame) {
    frame_ = frame;
    const auto held = [](const CachedTexture& t) {
        return std::int64_t(t.width) * t.height * 4 + t.tints.bytes() + t.turns.bytes();
    };
    std::int64_t total = 0;
    for (auto& [file, entry] : files_) {
        std::erase_if(entry.sizes, [&](CachedTexture& t) {
            // What only earlier scenes drew goes once it has been undrawn for a while.
            const bool stale = frame - t.lastUsed > kKeepFrames;
            if (t.lastUsed < sceneStart_) {
                t.tints.Forget(frame, kKeepFrames);
                t.turns.Forget(frame, kKeepFrames);
                if (stale) {
                    bytes_ -= std::int64_t(t.width) * t.height * 4;
                    return true;
                }
            }
            total += held(t);
            return false;
        });
    }
    // Over the bound, the scene's textures drawn longest ago go first, until it holds again.
    while (total > sceneBytes_) {
        std::list<CachedTexture>* from = nullptr;
        std::list<CachedTexture>::iterator oldest;
        for (auto& [file, entry] : files_)
            for (auto it = entry.sizes.begin(); it != entry.sizes.end(); ++it)
                if (frame - it->lastUsed > kKeepFrames && (!from || it->lastUsed < oldest->lastUsed)) {
                    from = &entry.sizes;
                    oldest = it;
                }
        if (!from) break;
        total -= held(*oldest);
        bytes_ -= std::int64_t(oldest->width) * oldest->height * 4;
        from->erase(oldest);
    }
}

void TextureCache::Clear() {
    files_.clear();
    bytes_ = 0;
}

std::size_t TextureCache::textureCount() const {
    std::size_t n = 0;
    for (auto& [file, entry] : files_) n += entry.sizes.size();
    return n;
}

}  // namespace engine::render
