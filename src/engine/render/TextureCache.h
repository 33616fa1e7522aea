#pragma once
// Textures of picture files for one SDL renderer, rasterised at the pixel size they are drawn at.
//
//   TextureCache cache(renderer, TextureCache::Policy::Settle);
//   const CachedTexture* t = cache.Get("/…/assets/images/Menu/title.svg", 1280, 720);
//   if (t) SDL_RenderCopy(renderer, t->texture.get(), nullptr, &dst);
//   cache.EndFrame(frame);    // forgets textures of earlier scenes that have not been drawn for a while
//
// SVG files are rasterised with SDL_image at exactly the size asked for (stretched when the box has
// other proportions than the picture); PNG files are loaded once at their own size, whatever is asked.
// A file that cannot be read logs one warning and yields null from then on, without retrying.
//
// With a disk folder set (the window and the screenshot path set one in the cache folder), SVG rasters
// are also kept there (RasterStore.h), keyed by the file's contents and the size: the next start copies
// the pictures' pixels from disk, straight into their textures, instead of rasterising them again.
//
// A frame's pictures can be made together: Want each one (the drawer's first pass over a new scene),
// then Prepare rasterises or reads them all at once on the worker threads; the Gets that follow find
// them made. What a Get finds missing is made there and then, on the calling thread, the same way.
//
// Policy::Settle is for a window: while a picture's drawn size keeps changing (a zoom tween), the
// nearest size already rasterised is drawn scaled, and a new raster is made once the size has held
// for a few frames. Policy::Exact (screenshots) always rasterises the exact size.
#include <SDL2/SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/RasterStore.h"
#include "engine/render/Sdl.h"
#include "engine/render/Tints.h"

namespace engine::render {

struct CachedTexture {
    TexturePtr texture;
    int width = 0;  // pixels
    int height = 0;
    long lastUsed = 0;
    int requestW = 0;  // the size it was rasterised for (SVG)
    int requestH = 0;
    bool opaque = false;  // every pixel opaque: copied without blending
    mutable Tints tints;  // pre-tinted copies (software renderer)
    mutable Turns turns;  // copies at quarter turns (software renderer)
};

class TextureCache {
  public:
    enum class Policy { Settle, Exact };

    // Bytes of rasters (and their tinted copies) a scene may keep although it does not draw them.
    static constexpr std::int64_t kSceneBytes = std::int64_t(24) << 20;

    TextureCache(SDL_Renderer* renderer, Policy policy, std::int64_t sceneBytes = kSceneBytes)
        : renderer_(renderer), policy_(policy), sceneBytes_(sceneBytes) {}
    ~TextureCache();

    // The texture of file at (about) width × height pixels; null when the file cannot be used.
    const CachedTexture* Get(const std::string& file, int width, int height);
    // The picture a Get of the same arguments would make now, to be made by the next Prepare.
    void Want(const std::string& file, int width, int height);
    // Makes every picture wanted since the last call, side by side; the next Gets of this frame use them.
    void Prepare();
    Policy policy() const { return policy_; }
    // Called once per drawn frame with a counter that grows by one per frame.
    void EndFrame(long frame);
    // A new scene is drawn from this frame on. What a scene drew is kept for the scene's life (a camera
    // visited again is not rasterised again) while the cache holds at most sceneBytes; over it, the
    // textures drawn longest ago go first. What only earlier scenes drew goes once undrawn for
    // kKeepFrames.
    void NewScene() { sceneStart_ = frame_; }
    // Drops every texture (the renderer is going away, or tests).
    void Clear();
    // Where SVG rasters are kept between runs; empty: nowhere.
    void SetDiskFolder(const std::string& folder);

    std::size_t textureCount() const;
    std::size_t rasterCount() const { return rasters_; }  // how many times a file was rasterised
    std::int64_t bytes() const { return bytes_; }

    // Frames a texture of an earlier scene may go undrawn before it is dropped.
    static constexpr long kKeepFrames = 180;
    // Frames a new drawn size must hold before the window rasterises it.
    static constexpr long kSettleFrames = 6;

  private:
    struct FileEntry {
        bool svg = false;
        bool failed = false;
        std::list<CachedTexture> sizes;  // SVG: one per size; PNG: exactly one (a list: pointers stay valid)
        int pendingW = 0, pendingH = 0;
        long pendingSince = 0;
        long pendingAsked = 0;  // the last frame the pending size was drawn
    };
    // A picture made by Prepare for the Get that asks for it.
    struct Made {
        Upload up;
        std::string error;           // empty: made
        bool textureFailed = false;  // read, but no texture could be made of it
    };
    using MadeKey = std::tuple<std::string, int, int>;
    CachedTexture* Rasterise(FileEntry& entry, const std::string& file, int width, int height);
    bool WouldRasterise(FileEntry& entry, int width, int height) const;

    SDL_Renderer* renderer_;
    Policy policy_;
    std::int64_t sceneBytes_;
    std::map<std::string, FileEntry, std::less<>> files_;
    long frame_ = 0;
    long sceneStart_ = 0;
    std::size_t rasters_ = 0;
    std::int64_t bytes_ = 0;
    std::unique_ptr<RasterStore> store_;
    std::vector<MadeKey> wanted_;
    std::map<MadeKey, Made> made_;
};

// Reads an image file into a surface: SVG at exactly width × height (≤ 0: its own size), other
// formats as they are.
SurfacePtr LoadImageSurface(const std::string& file, int width, int height);

}  // namespace engine::render
