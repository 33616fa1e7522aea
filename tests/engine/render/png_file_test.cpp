/*
 * Writes surfaces out as PNG, loads them back through SDL_image and compares the colours pixel by
 * pixel. One generator, colour, both paints the source and gives the expected value on the way
 * back, so no reference pictures are stored. The last part checks the refusal: a path that cannot
 * be opened must give false and a message.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/PngFile.h"
#include "engine/render/render_test_util.h"

using namespace render_test;

TEST(RenderPngFile, WritesTheFramesColoursAndSaysWhyItCannot) {
    engine::render::SdlLibraries libraries;
    ScratchFolder folder;
    // Every channel distinct, in both of the layouts the game draws into; the tall one spans several of
    // the strips compressed apart (flat runs, gradients and noise across their seams), the one-colour
    // ones have codes of very few symbols; libpng reads each back, checking the stream and its checksum.
    struct Size {
        int w, h;
    };
    for (Size size : {Size{7, 3}, Size{301, 150}, Size{130, 70}, Size{1, 1}})
        for (Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_ABGR8888)}) {
            // The order of the tests picks the pattern. 7 x 3 is a gradient that stays within a
            // byte (x * 30 reaches 180), and sizes other than 301 wide are one colour. In 301 x
            // 150, rows 0-19, 50-69 and 100-119 are flat; the rest is gradient left of x = 150 and
            // noise from there on.
            const auto colour = [&](int x, int y) {
                if (size.h == 3) return SDL_Color{Uint8(x * 30), Uint8(y * 80), Uint8(200 - x * 10), 255};
                if (size.w != 301) return SDL_Color{9, 9, 9, 255};  // one colour: codes of very few symbols
                const std::uint32_t n = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
                if (y % 50 < 20) return SDL_Color{40, 44, 48, 255};  // flat
                if (x < 150) return SDL_Color{Uint8(x), Uint8(y), Uint8(x + y), 255};
                return SDL_Color{Uint8(n), Uint8(n >> 8), Uint8(n >> 16), 255};
            };
            engine::render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, format));
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x) {
                    // The pitch counts bytes and may exceed w * 4, so the row is found in bytes
                    // before the cast to pixels.
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                    const SDL_Color c = colour(x, y);
                    row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
                }
            const std::string file = (folder.path() / "shot.png").string();
            std::string error;
            ASSERT_TRUE(engine::render::WritePngFile(s.get(), file, error)) << error;
            engine::render::SurfacePtr back(IMG_Load(file.c_str()));
            ASSERT_TRUE(back) << IMG_GetError();
            ASSERT_EQ(back->w, size.w);
            ASSERT_EQ(back->h, size.h);
            // The loader picks its own pixel layout, perhaps three bytes a pixel, while the loop
            // below reads whole Uint32s.
            engine::render::SurfacePtr argb(
                SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            // Mismatches are counted and reported once, since the largest picture has 45150
            // pixels.
            int wrong = 0;
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x) {
                    const auto* row = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                    SDL_Color c;
                    SDL_GetRGBA(row[x], argb->format, &c.r, &c.g, &c.b, &c.a);
                    const SDL_Color want = colour(x, y);
                    if (c.r != want.r || c.g != want.g || c.b != want.b) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << size.w << " x " << size.h << ", format " << SDL_GetPixelFormatName(format);
        }
    // The folders no/such do not exist, so this holds only while the writer does not create parent
    // folders.
    engine::render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    std::string error;
    EXPECT_FALSE(
        engine::render::WritePngFile(s.get(), (folder.path() / "no" / "such" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}
