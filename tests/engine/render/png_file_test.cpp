#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "engine/render/render_test_util.h"

using namespace render_test;

TEST(RenderPngFile, WritesTheFramesColoursAndSaysWhyItCannot) {
    engine::render::SdlLibraries libraries;
    ScratchFolder folder;
    // Every channel distinct, in both of the layouts the game draws into.
    for (Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_ABGR8888)}) {
        engine::render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, format));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                row[x] = SDL_MapRGBA(s->format, Uint8(x * 30), Uint8(y * 80), Uint8(200 - x * 10), 255);
            }
        const std::string file = (folder.path() / "shot.png").string();
        std::string error;
        ASSERT_TRUE(engine::render::WritePngFile(s.get(), file, error)) << error;
        engine::render::SurfacePtr back(IMG_Load(file.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        ASSERT_EQ(back->w, 7);
        ASSERT_EQ(back->h, 3);
        engine::render::SurfacePtr argb(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  y * argb->pitch);
                SDL_Color c;
                SDL_GetRGBA(row[x], argb->format, &c.r, &c.g, &c.b, &c.a);
                EXPECT_EQ(c.r, x * 30);
                EXPECT_EQ(c.g, y * 80);
                EXPECT_EQ(c.b, 200 - x * 10);
            }
    }
    engine::render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    std::string error;
    EXPECT_FALSE(
        engine::render::WritePngFile(s.get(), (folder.path() / "no" / "such" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}
