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
#include <optional>
#include <vector>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/render/Workers.h"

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

// SDL_image fits the picture inside the size, keeping its proportions. A box of another shape
// stretches the picture: rasterise it to cover the box, then scale that once to the exact size, so the
// frame loop still copies it 1:1.
SurfacePtr RasteriseSvg(const std::string& bytes, int width, int height) {
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
    if (!rw) return nullptr;
    if (width <= 0 || height <= 0) return SurfacePtr(IMG_LoadSizedSVG_RW(rw.get(), 0, 0));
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

std::optional<std::string> ReadBytes(const std::string& file, std::string& error) {
    // Asked first: a FIFO in a picture's place would hold the frame for ever.
    if (auto kind = NotAFile(file)) {
        error = file + " is " + std::string(*kind) + ", not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "Couldn't open " + file;
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ErrorOr(const char* error, const char* otherwise) {
    return error && *error ? std::string(error) : std::string(otherwise);
}

// One picture to make: read from the store or rasterised, into the texture's own pixels where the
// renderer lets us write them (the software renderer), else into a surface to upload.
struct Job {
    std::string file;
    bool svg = false;
    int width = 0, height = 0;
    TexturePtr texture;
    void* pixels = nullptr;
    int pitch = 0;
    bool inTexture = false;  // the pixels are in the texture
    SurfacePtr surface;      // else these are to be uploaded
    bool opaque = false;
    std::string error;  // not empty: the picture cannot be read

    void Run(RasterStore* store) {
        if (!svg) {
            surface = LoadImageSurface(file, 0, 0);
            if (!surface) error = ErrorOr(SDL_GetError(), "it cannot be read");
            return;
        }
        const std::optional<std::string> bytes = ReadBytes(file, error);
        if (!bytes) return;
        const RasterKey key = RasterKey::Of(*bytes, width, height);
        if (store && Copied(*store, key)) return;
        SurfacePtr made = RasteriseSvg(*bytes, width, height);
        if (!made) {
            error = ErrorOr(SDL_GetError(), "it cannot be rasterised");
            return;
        }
        if (made->w != width || made->h != height) {
            surface = std::move(made);  // a pixel off the size asked: uploaded as it is, not kept
            return;
        }
        if (pixels && SDL_ConvertPixels(width, height, made->format->format, made->pixels, made->pitch,
                                        SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0) {
            inTexture = true;
            opaque = AllOpaque(pixels, width, height, pitch);
            if (store) store->Keep(key, pixels, pitch, opaque);
            return;
        }
        SurfacePtr argb(made->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? std::move(made)
                            : SurfacePtr(SDL_ConvertSurfaceFormat(made.get(), SDL_PIXELFORMAT_ARGB8888, 0)));
        if (!argb) {
            error = ErrorOr(SDL_GetError(), "it cannot be converted");
            return;
        }
        if (store)
            store->Keep(key, argb->pixels, argb->pitch, AllOpaque(argb->pixels, width, height, argb->pitch));
        surface = std::move(argb);
    }

    // The kept raster, if the store has one and it reads back whole.
    bool Copied(RasterStore& store, const RasterKey& key) {
        const std::optional<RasterStore::Kept> kept = store.Find(key);
        if (!kept) return false;
        if (pixels) return inTexture = store.Read(*kept, pixels, pitch, opaque);
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s || !store.Read(*kept, s->pixels, s->pitch, opaque)) return false;
        surface = std::move(s);
        return true;
    }
};
}  // namespace

SurfacePtr LoadImageSurface(const std::string& file, int width, int height) {
    // Asked first: a FIFO in a picture's place would hold the frame for ever.
    if (auto kind = NotAFile(file)) {
        SDL_SetError("%s is %s, not a file", file.c_str(), std::string(*kind).c_str());
        return nullptr;
    }
    if (IsSvg(file)) {
        std::string error;
        const std::optional<std::string> bytes = ReadBytes(file, error);
        if (!bytes) {
            SDL_SetError("%s", error.c_str());
            return nullptr;
        }
        return RasteriseSvg(*bytes, width, height);
    }
    RWopsPtr rw(SDL_RWFromFile(file.c_str(), "rb"));
    if (!rw) return nullptr;
    return SurfacePtr(IMG_Load_RW(rw.get(), 0));
}

TextureCache::~TextureCache() = default;

void TextureCache::SetDiskFolder(const std::string& folder) {
    store_ = folder.empty() ? nullptr : std::make_unique<RasterStore>(folder);
}

bool TextureCache::WouldRasterise(FileEntry& entry, int width, int height) const {
    for (const CachedTexture& t : entry.sizes)
        if (t.requestW == width && t.requestH == height) return false;
    // The window waits for a new size to settle before it rasterises it.
    return policy_ == Policy::Exact || entry.sizes.empty();
}

void TextureCache::Want(const std::string& file, int width, int height) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        it = files_.emplace(file, FileEntry{}).first;
        it->second.svg = IsSvg(file);
    }
    FileEntry& entry = it->second;
    if (entry.failed) return;
    if (!entry.svg) {
        if (!entry.sizes.empty()) return;
        width = height = 0;
    } else {
        width = std::clamp(width, 1, kMaxSide);
        height = std::clamp(height, 1, kMaxSide);
        if (!WouldRasterise(entry, width, height)) return;
        // In the window, only the first size asked of a picture with none is made at once.
        if (policy_ == Policy::Settle)
            for (const MadeKey& k : wanted_)
                if (std::get<0>(k) == file) return;
    }
    MadeKey key{file, width, height};
    if (made_.count(key) || std::find(wanted_.begin(), wanted_.end(), key) != wanted_.end()) return;
    wanted_.push_back(std::move(key));
}

void TextureCache::Prepare() {
    std::vector<MadeKey> keys;
    keys.swap(wanted_);
    if (keys.empty()) return;
    std::vector<Job> jobs(keys.size());
    const bool software = IsSoftwareRenderer(renderer_);
    bool svg = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Job& job = jobs[i];
        job.file = std::get<0>(keys[i]);
        job.svg = files_.at(job.file).svg;
        job.width = std::get<1>(keys[i]);
        job.height = std::get<2>(keys[i]);
        svg = svg || job.svg;
        // The software renderer's streaming textures lock straight onto their pixels: the workers
        // write there, and nothing is copied again.
        if (job.svg && software) {
            job.texture = CreateRasterTexture(renderer_, job.width, job.height);
            if (job.texture && SDL_LockTexture(job.texture.get(), nullptr, &job.pixels, &job.pitch) != 0) {
                job.texture.reset();
                job.pixels = nullptr;
            }
        }
    }
    if (store_ && svg) store_->Open();
    RasterStore* store = store_.get();
    ForEachOnWorkers(jobs.size(), [&](std::size_t i) { jobs[i].Run(store); });
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        if (job.texture) SDL_UnlockTexture(job.texture.get());
        Made m;
        if (!job.error.empty()) {
            m.error = std::move(job.error);
        } else if (job.inTexture) {
            m.up = {std::move(job.texture), job.width, job.height, job.opaque};
        } else {
            m.up = UploadSurface(renderer_, job.surface.get());
            if (!m.up.texture) {
                m.error = ErrorOr(SDL_GetError(), "no texture");
                m.textureFailed = true;
            }
        }
        made_[std::move(keys[i])] = std::move(m);
    }
}

CachedTexture* TextureCache::Rasterise(FileEntry& entry, const std::string& file, int width, int height) {
    MadeKey key{file, entry.svg ? width : 0, entry.svg ? height : 0};
    auto it = made_.find(key);
    if (it == made_.end()) {
        // Not prepared with the frame's others: made now, the same way.
        wanted_.push_back(key);
        Prepare();
        it = made_.find(key);
    }
    Made made = std::move(it->second);
    made_.erase(it);
    if (!made.error.empty()) {
        if (made.textureFailed)
            Log::Warning("Cannot make a texture of {}: {}", file, made.error);
        else
            Log::Warning("Cannot read the picture {}: {}", file, made.error);
        entry.failed = true;
        entry.sizes.clear();
        return nullptr;
    }
    ++rasters_;
    CachedTexture t;
    t.texture = std::move(made.up.texture);
    t.opaque = made.up.opaque;
    t.width = made.up.width;
    t.height = made.up.height;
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
            // A size it has leaves another one waiting to settle alone: a picture drawn at two sizes
            // in every frame (a check mark in a list and in a toggle) gets both rasters.
            t.lastUsed = frame_;
            return &t;
        }

    bool rasterise = policy_ == Policy::Exact || entry.sizes.empty();
    if (!rasterise) {
        // The size settles when it is drawn in every frame meanwhile.
        if (entry.pendingW == width && entry.pendingH == height && frame_ - entry.pendingAsked <= 1) {
            rasterise = frame_ - entry.pendingSince >= kSettleFrames;
        } else {
            entry.pendingW = width;
            entry.pendingH = height;
            entry.pendingSince = frame_;
        }
        entry.pendingAsked = frame_;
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
    // What was prepared and not drawn after all.
    wanted_.clear();
    made_.clear();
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
    wanted_.clear();
    made_.clear();
    files_.clear();
    bytes_ = 0;
}

std::size_t TextureCache::textureCount() const {
    std::size_t n = 0;
    for (auto& [file, entry] : files_) n += entry.sizes.size();
    return n;
}

}  // namespace engine::render
