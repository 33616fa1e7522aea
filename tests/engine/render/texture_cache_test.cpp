/*
 * Drives the texture cache against real SDL textures and scratch files to pin down when it makes a
 * raster, reuses or scales one, drops one, or takes it from disk. Most tests play a frame loop:
 * Get for the pictures drawn, then EndFrame with a rising frame number. They then read
 * rasterCount, which goes on counting work after a texture is dropped, beside textureCount and
 * bytes, which cover what is held now. The disk tests carry state from one cache to the next only
 * through a shared folder. Failures are judged by a null result and by the log lines gathered
 * meanwhile.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RasterStore.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/render_test_util.h"

using engine::render::TextureCache;
using namespace render_test;

namespace {
// Gathers warning lines for as long as it lives, with the log's echo switched off so that expected
// warnings do not clutter the test output. The listener holds a pointer to this object, so the
// destructor has to unhook it before lines is gone.
struct WarningCounter {
    std::vector<std::string> lines;
    WarningCounter() {
        engine::Log::SetEcho(false);
        engine::Log::SetListener([this](engine::LogLevel level, std::string_view m) {
            // The message arrives as a view, so emplace_back copies it into a string of its own
            // that outlives the call.
            if (level == engine::LogLevel::Warning) lines.emplace_back(m);
        });
    }
    ~WarningCounter() {
        engine::Log::SetListener(nullptr);
        engine::Log::SetEcho(true);
    }
};
}  // namespace

TEST(RenderTextureCache, SvgIsRasterisedAtTheDrawnSizeOncePerSize) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
    const std::string svg = folder.Write("bar.svg", RectSvg(100, 50));

    const auto* big = cache.Get(svg, 200, 100);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width, 200);
    EXPECT_EQ(big->height, 100);
    // The same pointer together with an unchanged rasterCount proves reuse; an equal size alone
    // would also fit a second raster.
    EXPECT_EQ(cache.Get(svg, 200, 100), big);
    EXPECT_EQ(cache.rasterCount(), 1u);

    const auto* small = cache.Get(svg, 50, 25);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 50);
    EXPECT_EQ(cache.rasterCount(), 2u);
    EXPECT_EQ(cache.textureCount(), 2u);
    // The first texture is still there and still valid.
    EXPECT_EQ(cache.Get(svg, 200, 100), big);

    // A box of another shape gets the picture stretched to exactly its size.
    const auto* square = cache.Get(svg, 200, 200);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->width, 200);
    EXPECT_EQ(square->height, 200);
}

TEST(RenderTextureCache, WindowWaitsForAChangingSizeToSettle) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Settle);
    const std::string svg = folder.Write("bar.svg", RectSvg(100, 50));
    // Incremented before each EndFrame, so the cache sees 1, 2, 3 and so on without gaps.
    long frame = 0;
    ASSERT_NE(cache.Get(svg, 200, 100), nullptr);
    cache.EndFrame(++frame);

    // A zoom: a new size every frame is drawn from the raster we have.
    for (int i = 1; i <= 20; ++i) {
        // The width differs on every pass, from 201 x 100 at i = 1 to 220 x 110 at i = 20, so no
        // size holds for two frames and none may settle.
        const auto* t = cache.Get(svg, 200 + i, 100 + i / 2);
        ASSERT_NE(t, nullptr);
        // Still 200 wide: the cache hands out the first raster and leaves the scaling to whoever
        // draws it.
        EXPECT_EQ(t->width, 200);
        cache.EndFrame(++frame);
    }
    EXPECT_EQ(cache.rasterCount(), 1u);

    // Once a size holds, it gets its own sharp raster.
    const engine::render::CachedTexture* t = nullptr;
    // Runs kSettleFrames + 1 times, so the last Get comes after kSettleFrames ended frames at the
    // same size. Only that last result is checked; earlier passes may still return the 200 wide
    // raster.
    for (long i = 0; i <= TextureCache::kSettleFrames; ++i) {
        t = cache.Get(svg, 300, 150);
        cache.EndFrame(++frame);
    }
    // One raster for 200 x 100 and one for 300 x 150. The twenty zoom sizes in between added none.
    EXPECT_EQ(cache.rasterCount(), 2u);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 300);
}

// Two sizes take turns inside each frame, so settling has to be tracked per size. If only the
// latest size of a file were remembered, each Get would restart the other's wait and the 32 wide
// raster would never be made.
TEST(RenderTextureCache, APictureDrawnAtTwoSizesInEveryFrameSettlesAtBoth) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Settle);
    const std::string svg = folder.Write("check.svg", RectSvg(10, 10));
    long frame = 0;
    ASSERT_NE(cache.Get(svg, 39, 39), nullptr);
    cache.EndFrame(++frame);
    const engine::render::CachedTexture* small = nullptr;
    for (long i = 0; i <= TextureCache::kSettleFrames; ++i) {
        small = cache.Get(svg, 32, 32);
        // The size that already has a raster must keep getting it while the other one is still
        // waiting.
        EXPECT_EQ(cache.Get(svg, 39, 39)->width, 39);
        cache.EndFrame(++frame);
    }
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 32) << "still drawn scaled from the other size";
    EXPECT_EQ(cache.rasterCount(), 2u);

    // A size drawn once and again much later waits to settle afresh.
    const std::string bar = folder.Write("bar.svg", RectSvg(100, 50));
    // The first Get of a file is rasterised at once even under Settle, since there is no earlier
    // raster to scale from.
    ASSERT_NE(cache.Get(bar, 200, 100), nullptr);
    cache.EndFrame(++frame);
    EXPECT_EQ(cache.Get(bar, 300, 150)->width, 200);
    // Frames end here without the bar being drawn. Passing time alone must not settle a size, so
    // the Get after this loop still returns the 200 wide raster.
    for (long i = 0; i < 2 * TextureCache::kSettleFrames; ++i) cache.EndFrame(++frame);
    EXPECT_EQ(cache.Get(bar, 300, 150)->width, 200);
}

TEST(RenderTextureCache, PngLoadsOnceAtItsOwnSize) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
    const std::string png = WritePng(folder, "dot.png", 30, 20, {200, 10, 10, 255});
    // The box asked for is ignored for a PNG: 300 x 200 yields the file's own 30 x 20, and the
    // later request for 60 x 40 yields the same texture.
    const auto* a = cache.Get(png, 300, 200);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 30);
    EXPECT_EQ(a->height, 20);
    EXPECT_EQ(cache.Get(png, 60, 40), a);
    EXPECT_EQ(cache.rasterCount(), 1u);
}

TEST(RenderTextureCache, UnreadableFilesWarnOnceAndYieldNull) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
    WarningCounter warnings;
    // Three ways to fail: no file at all, text that is not SVG, and a PNG whose signature breaks
    // off after four bytes.
    const std::vector<std::string> bad{(folder.path() / "missing.svg").string(),
                                       folder.Write("garbage.svg", "this is not a picture"),
                                       folder.Write("garbage.png", "\x89PNG broken")};
    for (const auto& file : bad) {
        // The width changes from 10 to 12 between tries, so a failure has to be remembered per
        // file and not per size. Nine Gets in all must leave three warnings.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Get(file, 10 + i, 10), nullptr) << file;
    }
    // An ASSERT, because the loop below indexes lines by the positions in bad; warnings are
    // expected in the order the files were asked for.
    ASSERT_EQ(warnings.lines.size(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_NE(warnings.lines[i].find(bad[i]), std::string::npos);
}

TEST(RenderTextureCache, KeepsWhatASceneDrewForItsLifeAndForgetsEarlierScenes) {
    ScratchFolder folder;
    Target target(64, 64);
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
    const std::string room = folder.Write("room.svg", RectSvg(10, 10));
    const std::string desk = folder.Write("desk.svg", RectSvg(10, 10));
    long frame = 0;
    ASSERT_NE(cache.Get(room, 40, 40), nullptr);  // a camera looked at once
    // The room goes undrawn for three times kKeepFrames, far longer than the wait that would drop
    // it in a later scene.
    for (; frame < 3 * TextureCache::kKeepFrames; ++frame) {
        ASSERT_NE(cache.Get(desk, 40, 40), nullptr);
        cache.EndFrame(frame + 1);
    }
    // Visited again later in the same scene: not rasterised again.
    ASSERT_NE(cache.Get(room, 40, 40), nullptr);
    // One raster for the room and one for the desk; a third would mean the room had been dropped
    // and made again.
    EXPECT_EQ(cache.rasterCount(), 2u);
    cache.EndFrame(++frame);

    // The next scene draws only the desk: the room goes once undrawn for a while.
    cache.NewScene();
    // Runs kKeepFrames + 2 times, enough for the room to pass its limit. The frame number carries
    // on from the first scene, because NewScene does not restart it.
    for (long i = 0; i <= TextureCache::kKeepFrames + 1; ++i, ++frame) {
        ASSERT_NE(cache.Get(desk, 40, 40), nullptr);
        cache.EndFrame(frame + 1);
    }
    EXPECT_EQ(cache.textureCount(), 1u);
    // Four bytes a pixel: 40 x 40 x 4 = 6400, the desk alone.
    EXPECT_EQ(cache.bytes(), 40 * 40 * 4);
    ASSERT_NE(cache.Get(room, 40, 40), nullptr);
    EXPECT_EQ(cache.rasterCount(), 3u);
}

TEST(RenderTextureCache, OverItsBoundASceneLetsGoOfWhatItDrewLongestAgo) {
    ScratchFolder folder;
    Target target(64, 64);
    // Room for two 40 × 40 rasters, not three.
    TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact, 2 * 40 * 40 * 4);
    const std::string a = folder.Write("a.svg", RectSvg(10, 10));
    const std::string b = folder.Write("b.svg", RectSvg(10, 10));
    const std::string c = folder.Write("c.svg", RectSvg(10, 10));
    ASSERT_NE(cache.Get(a, 40, 40), nullptr);
    cache.EndFrame(1);
    ASSERT_NE(cache.Get(b, 40, 40), nullptr);
    // The picture a was last drawn in frame 1 and b in frame 2, while c is drawn in every frame
    // from 2 on. Three rasters take 19200 bytes against a bound of 12800, so one has to go, but
    // the loop runs past kKeepFrames before the outcome is checked.
    for (long frame = 2; frame <= TextureCache::kKeepFrames + 3; ++frame) {
        ASSERT_NE(cache.Get(c, 40, 40), nullptr);
        cache.EndFrame(frame);
    }
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(cache.bytes(), 2 * 40 * 40 * 4);
    // b is still there; a, drawn first, was let go.
    ASSERT_NE(cache.Get(b, 40, 40), nullptr);
    EXPECT_EQ(cache.rasterCount(), 3u);
    ASSERT_NE(cache.Get(a, 40, 40), nullptr);
    EXPECT_EQ(cache.rasterCount(), 4u);
}

TEST(RenderTextureCache, RastersAreKeptOnDiskByContentAndSizeAndCopiedAtTheNextStart) {
    engine::render::SdlLibraries libraries;
    ScratchFolder folder;
    Target target(8, 8);
    const std::string disk = (folder.path() / "rasters").string();
    const std::string svg = folder.Write("title.svg", RectSvg(16, 9, "#3080c0"));
    // Lists the file names in the raster folder. They are sorted because directory order is
    // unspecified and the checks below index them; with the error code, a folder that cannot be
    // opened gives an empty list instead of an exception.
    auto rasters = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(disk, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {64, 36}};  // a file of its own, and one in the pack of small ones
    {
        // The cache lives only within this block, so the listing below shows what it leaves behind
        // once destroyed.
        TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
        cache.SetDiskFolder(disk);
        for (Size s : sizes) ASSERT_NE(cache.Get(svg, s.w, s.h), nullptr);
    }
    ASSERT_EQ(rasters().size(), 2u);
    EXPECT_NE(rasters()[0].find("-1280x720.raster"), std::string::npos) << rasters()[0];
    EXPECT_EQ(rasters()[1], "small.pack");

    // Keep green under the picture's key: the next start shows green, so it copied rather than rasterised.
    const auto keepGreen = [&] {
        // The key is built from the file's bytes and the size, so the SVG is read back exactly as
        // it lies on disk.
        std::ifstream in(svg, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::render::RasterStore store(disk);
        store.Open();
        for (Size s : sizes) {
            // 0xff00ff00 is full alpha and full green with no red or blue. The row length passed
            // to Keep is in bytes, hence w * 4.
            const std::vector<Uint32> green(std::size_t(s.w) * std::size_t(s.h), 0xff00ff00u);
            store.Keep(engine::render::RasterKey::Of(bytes, s.w, s.h), green.data(), s.w * 4, true);
        }
    };
    keepGreen();
    // Copies the middle pixel of the texture to the target's corner and reads it back. A null
    // texture gives an all-zero colour, which also fails the comparisons below. EXPECT is used
    // because ASSERT needs a function that returns void.
    const auto drawn = [&](TextureCache& cache, Size s) {
        const auto* t = cache.Get(svg, s.w, s.h);
        EXPECT_NE(t, nullptr);
        if (!t) return SDL_Color{};
        SDL_Rect src{s.w / 2, s.h / 2, 1, 1};
        SDL_Rect dst{0, 0, 1, 1};
        SDL_RenderCopy(target.renderer.get(), t->texture.get(), &src, &dst);
        return target.At(0, 0);
    };
    {
        TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
        cache.SetDiskFolder(disk);
        for (Size s : sizes) {
            const SDL_Color c = drawn(cache, s);
            EXPECT_TRUE(Near(c, {0, 255, 0, 255}, 2)) << s.w << ": " << Str(c);
        }
    }
    // A damaged kept raster is not drawn: the picture is rasterised again (blue).
    {
        // Opened for both reading and writing, so the existing file is changed in place and not
        // truncated.
        std::fstream f(std::filesystem::path(disk) / rasters()[0],
                       std::ios::in | std::ios::out | std::ios::binary);
        // Row 360, column 640 is the middle of the 1280 x 720 picture, the very pixel that drawn()
        // samples: 32 + 4 * 461440 = byte 1845792. Showing the damaged raster could therefore not
        // pass for the blue expected next.
        f.seekp(32 + 4 * (1280 * 360 + 640));
        f.put('\x12');
    }
    {
        TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
        cache.SetDiskFolder(disk);
        // Only the large size is drawn, since its file is the one that was damaged.
        const SDL_Color c = drawn(cache, sizes[0]);
        EXPECT_TRUE(Near(c, {0x30, 0x80, 0xc0, 255}, 2)) << Str(c);
    }
    // Other contents under the same name are another raster, not the stale one.
    folder.Write("title.svg", RectSvg(16, 9, "#c03030"));
    {
        TextureCache cache(target.renderer.get(), TextureCache::Policy::Exact);
        cache.SetDiskFolder(disk);
        for (Size s : sizes) {
            const SDL_Color c = drawn(cache, s);
            EXPECT_TRUE(Near(c, {0xc0, 0x30, 0x30, 255}, 2)) << s.w << ": " << Str(c);
        }
    }
    // The blue and the red 1280 x 720 rasters have a file each, while both 64 x 36 ones share
    // small.pack.
    EXPECT_EQ(rasters().size(), 3u);
}

// The pictures of a frame are made side by side on worker threads, or read from the raster folder;
// either way each texture holds exactly the pixels the calling thread makes alone.
TEST(RenderTextureCache, PicturesMadeTogetherOnWorkersOrReadBackAreThoseMadeOneByOne) {
    engine::render::SdlLibraries libraries;
    ScratchFolder folder;
    Target target(8, 8);
    const std::string disk = (folder.path() / "rasters").string();
    // Overlapping shapes and a 0.7 opacity give partly transparent pixels, where any difference in
    // blending or rounding would show in an exact comparison.
    const std::string circle =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">"
        "<circle cx=\"18\" cy=\"14\" r=\"11\" fill=\"#a0522d\" fill-opacity=\"0.7\"/>"
        "<rect x=\"2\" y=\"20\" width=\"33\" height=\"7\" fill=\"#2f4f4f\"/></svg>";
    struct Want {
        std::string file;
        int w, h;
    };
    const std::vector<Want> wants = {
        {folder.Write("room.svg", RectSvg(16, 9, "#3080c0")), 640, 420},  // a file of its own
        {folder.Write("figure.svg", circle), 120, 90},
        {(folder.path() / "figure.svg").string(), 121, 200},  // stretched to a box of another shape
        {folder.Write("desk.svg", RectSvg(30, 4, "#404040")), 300, 40},
        {WritePng(folder, "dot.png", 30, 20, {200, 10, 10, 255}), 0, 0},
    };
    const auto pixelsOf = [](const engine::render::CachedTexture* t) {
        std::vector<Uint32> out;
        void* p = nullptr;
        int pitch = 0;
        if (!t || SDL_LockTexture(t->texture.get(), nullptr, &p, &pitch) != 0) return out;
        // Rows are copied one at a time because the pitch may be wider than width * 4; padding
        // would otherwise end up in the comparison.
        for (int y = 0; y < t->height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p) + y * pitch);
            out.insert(out.end(), row, row + t->width);
        }
        SDL_UnlockTexture(t->texture.get());
        return out;
    };
    // Never given a folder or a Prepare, so its pixels are the reference for all three passes.
    TextureCache alone(target.renderer.get(), TextureCache::Policy::Exact);
    for (const std::string& folderSet : {std::string(), disk, disk}) {  // none; written; read back
        // A fresh cache for each pass, so the third can only get its pictures from the folder the
        // second one filled.
        TextureCache together(target.renderer.get(), TextureCache::Policy::Exact);
        together.SetDiskFolder(folderSet);
        // Every picture is announced before Prepare, which makes them as one batch; the Gets come
        // last.
        for (const Want& w : wants) together.Want(w.file, w.w, w.h);
        together.Prepare();
        for (const Want& w : wants) {
            SCOPED_TRACE(w.file + " at " + std::to_string(w.w) + " x " + std::to_string(w.h) +
                         (folderSet.empty() ? "" : ", with the raster folder"));
            const auto* a = alone.Get(w.file, w.w, w.h);
            const auto* b = together.Get(w.file, w.w, w.h);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->width, b->width);
            EXPECT_EQ(a->height, b->height);
            EXPECT_EQ(a->opaque, b->opaque);
            EXPECT_TRUE(pixelsOf(a) == pixelsOf(b));
        }
        // Prepare made them all; the Gets only took them.
        EXPECT_EQ(together.rasterCount(), wants.size());
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(disk) / "small.pack"));
}

// A FIFO in place of a font or a picture (a stray mkfifo, a network share) must not hold the frame:
// it is refused at once with a warning, and the text or picture is not drawn.
TEST(RenderTextureCache, AFifoInPlaceOfAFontOrAPictureIsRefusedWithoutWaiting) {
    ScratchFolder folder;
    Target target(64, 64);
    const std::filesystem::path fonts = folder.path() / "fonts";
    std::filesystem::create_directories(fonts);
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((fonts / "DejaVuSans.ttf").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.path() / "picture.png").c_str(), 0600), 0);
    WarningCounter warnings;
    TTF_Init();
    {
        // The inner block destroys both caches before TTF_Quit, as fonts must be closed while
        // SDL_ttf is still running.
        engine::render::TextCache texts(target.renderer.get(), fonts.string());
        EXPECT_EQ(texts.Get("06:00", {.pixelSize = 48}), nullptr);
        TextureCache pictures(target.renderer.get(), TextureCache::Policy::Exact);
        EXPECT_EQ(pictures.Get((folder.path() / "picture.png").string(), 32, 32), nullptr);
    }
    TTF_Quit();
    ASSERT_FALSE(warnings.lines.empty());
    // The text is asked for first, so the first warning is about the font. The picture is judged
    // by its null result alone.
    EXPECT_NE(warnings.lines[0].find("it is a FIFO, not a file"), std::string::npos) << warnings.lines[0];
}
