#include "engine/render/Canvas.h"

#include <gtest/gtest.h>

#include "engine/render/render_test_util.h"

using namespace engine::render;
using namespace render_test;
using engine::Color;

namespace {
// The 1920 × 1080 canvas on a 192 × 108 surface: one pixel is ten canvas units.
class RenderCanvas : public ::testing::Test {
  protected:
    engine::render::SdlLibraries libraries;
    ScratchFolder folder;
    Target target{192, 108};
    Canvas canvas{target.renderer.get(), TextureCache::Policy::Exact};
    std::string white = folder.Write("white.svg", RectSvg(10, 10));

    static constexpr SDL_Color kWhite{255, 255, 255, 255};
    static constexpr SDL_Color kBlack{0, 0, 0, 255};

    void Begin() { canvas.BeginFrame(Color::Black()); }
    // Expects white or black at each (x, y) surface pixel.
    void ExpectPattern(std::initializer_list<std::tuple<int, int, bool>> points, const char* what) {
        for (auto [x, y, lit] : points) {
            const SDL_Color c = target.At(x, y);
            EXPECT_TRUE(Near(c, lit ? kWhite : kBlack)) << what << " at " << x << "," << y << ": " << Str(c);
        }
    }
};
}  // namespace

TEST_F(RenderCanvas, ScalesTheCanvasOntoTheTarget) {
    Begin();
    EXPECT_FLOAT_EQ(canvas.scale(), 0.1f);
    canvas.DrawImage({.file = white, .box = {0, 0, 960, 1080}});
    ExpectPattern({{0, 0, true}, {95, 107, true}, {96, 0, false}, {191, 107, false}}, "left half");
}

TEST_F(RenderCanvas, LinearFillsShowThePartFromTheirOrigin) {
    struct Case {
        Fill fill;
        std::initializer_list<std::tuple<int, int, bool>> points;
        const char* what;
    };
    const Case cases[] = {
        {{FillStyle::Horizontal, 0.5f, false},
         {{40, 54, true}, {150, 54, false}},
         "horizontal from the left"},
        {{FillStyle::Horizontal, 0.5f, true},
         {{40, 54, false}, {150, 54, true}},
         "horizontal from the right"},
        {{FillStyle::Vertical, 0.5f, false}, {{96, 20, false}, {96, 90, true}}, "vertical from the bottom"},
        {{FillStyle::Vertical, 0.5f, true}, {{96, 20, true}, {96, 90, false}}, "vertical from the top"},
        {{FillStyle::Horizontal, 0.0f, false}, {{2, 54, false}, {150, 54, false}}, "empty"},
        {{FillStyle::Vertical, 1.0f, false}, {{2, 2, true}, {189, 105, true}}, "full"},
    };
    for (const Case& c : cases) {
        Begin();
        canvas.DrawImage({.file = white, .box = {0, 0, 1920, 1080}, .fill = c.fill});
        ExpectPattern(c.points, c.what);
    }
}

TEST_F(RenderCanvas, RadialFillSweepsFromItsStartInEitherDirection) {
    // Quadrants: top-right, bottom-right, bottom-left, top-left.
    const int tr[] = {150, 20}, br[] = {150, 90}, bl[] = {40, 90}, tl[] = {40, 20};
    struct Case {
        float amount;
        bool reverse;
        float start;  // degrees clockwise from 12 o'clock
        bool lit[4];
    };
    const Case cases[] = {
        {0.25f, false, 0, {true, false, false, false}}, {0.5f, false, 0, {true, true, false, false}},
        {0.75f, false, 0, {true, true, true, false}},   {0.25f, true, 0, {false, false, false, true}},
        {0.6f, true, 0, {false, false, true, true}},    {0.25f, false, 90, {false, true, false, false}},
        {0.5f, false, 270, {true, false, false, true}}, {0.25f, true, 90, {true, false, false, false}},
        {0.5f, true, 180, {true, true, false, false}},  {1.0f, false, 180, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        Begin();
        canvas.DrawImage({.file = white,
                          .box = {0, 0, 1920, 1080},
                          .fill = {FillStyle::Radial, c.amount, c.reverse, c.start}});
        const std::string what = "radial " + std::to_string(c.amount) + (c.reverse ? " reversed" : "") +
                                 " from " + std::to_string(c.start);
        ExpectPattern({{tr[0], tr[1], c.lit[0]},
                       {br[0], br[1], c.lit[1]},
                       {bl[0], bl[1], c.lit[2]},
                       {tl[0], tl[1], c.lit[3]}},
                      what.c_str());
    }
}

TEST_F(RenderCanvas, TintAndAlphaModulateThePicture) {
    Begin();
    canvas.DrawImage({.file = white, .box = {0, 0, 960, 1080}, .color = {1, 0.25f, 0, 1}});
    canvas.DrawImage({.file = white, .box = {960, 0, 960, 1080}, .color = {1, 1, 1, 0.5f}});
    EXPECT_TRUE(Near(target.At(40, 54), {255, 64, 0, 255})) << Str(target.At(40, 54));
    EXPECT_TRUE(Near(target.At(150, 54), {128, 128, 128, 255})) << Str(target.At(150, 54));
}

TEST_F(RenderCanvas, RotationTurnsCounterClockwiseAboutThePivot) {
    Begin();
    // A bar from the centre to the right, turned a quarter about its left end: it points up.
    canvas.DrawImage({.file = white, .box = {960, 520, 500, 40}, .rotation = 90, .pivot = {0, 0.5f}});
    ExpectPattern({{96, 20, true}, {96, 90, false}, {140, 54, false}}, "turned bar");
}

TEST_F(RenderCanvas, TextsAreDrawnInsideTheirBox) {
    Begin();
    canvas.DrawText("BRINDLECOTE", {0, 0, 1920, 300}, {.fontSize = 200, .align = TextAlign::Center});
    int lit = 0;
    for (int x = 0; x < 192; ++x)
        for (int y = 0; y < 108; ++y)
            if (target.At(x, y).r > 128) {
                ++lit;
                EXPECT_LT(y, 30) << "a glyph outside the box at " << x << "," << y;
            }
    EXPECT_GT(lit, 40);

    // Too long for its box: shrinking keeps it inside.
    Begin();
    const std::string words = "the night is long and the building is very quiet until it is not";
    EXPECT_TRUE(
        canvas.DrawText(words, {0, 500, 1920, 120}, {.fontSize = 60, .verticalAlign = VerticalAlign::Top}));
    for (int x = 0; x < 192; ++x)
        for (int y = 0; y < 108; ++y)
            if (target.At(x, y).r > 128) {
                EXPECT_TRUE(y >= 50 && y < 62) << x << "," << y;
            }
}

TEST_F(RenderCanvas, NothingIsDrawnForEmptyInput) {
    Begin();
    canvas.DrawImage({.file = white, .box = {0, 0, 0, 1080}});
    canvas.DrawImage({.file = white, .box = {0, 0, 1920, 1080}, .color = {1, 1, 1, 0}});
    canvas.DrawImage({.file = white, .box = {0, 0, 1920, 1080}, .fill = {FillStyle::Radial, 0}});
    canvas.DrawText("", {0, 0, 1920, 1080}, {});
    ExpectPattern({{0, 0, false}, {96, 54, false}, {191, 107, false}}, "nothing");
    EXPECT_EQ(canvas.textures().rasterCount(), 0u);
}

TEST_F(RenderCanvas, WithoutAPictureAnImageIsAPlainRectangleFillsIncluded) {
    Begin();
    const std::string none;
    canvas.DrawImage({.file = none, .box = {0, 0, 1920, 1080}, .fill = {FillStyle::Horizontal, 0.5f}});
    ExpectPattern({{40, 54, true}, {150, 54, false}}, "plain half");
    Begin();
    canvas.DrawImage({.file = none, .box = {0, 0, 1920, 1080}, .fill = {FillStyle::Radial, 0.25f}});
    ExpectPattern({{150, 20, true}, {150, 90, false}, {40, 90, false}, {40, 20, false}}, "plain quarter");
}

TEST_F(RenderCanvas, AColourHeldFromFrameToFrameDrawsFromABakedCopyWithTheSamePixels) {
    // Half-transparent art over a grey ground, so both the tint and the blending show.
    const std::string art = folder.Write(
        "art.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"5\" "
        "height=\"10\" fill=\"#ffffff\"/><rect x=\"5\" width=\"5\" height=\"10\" fill=\"#80c0ff\" "
        "fill-opacity=\"0.6\"/></svg>");
    struct Case {
        Color color;
        float brightness;
    };
    const Case cases[] = {
        {{1, 0.5f, 0.25f, 1}, 1}, {{0.8f, 0.9f, 1, 0.7f}, 1}, {{0.86f, 0.94f, 0.84f, 1}, 0.6f}};
    for (const Case& c : cases) {
        std::vector<SDL_Color> first;
        for (int frame = 0; frame < 4; ++frame) {
            Begin();
            canvas.FillRect({0, 0, 1920, 1080}, {0.3f, 0.3f, 0.3f, 1});
            canvas.DrawImage(
                {.file = art, .box = {0, 0, 1920, 1080}, .color = c.color, .brightness = c.brightness});
            for (int x : {40, 150}) {
                const SDL_Color now = target.At(x, 54);
                if (frame == 0)
                    first.push_back(now);
                else
                    EXPECT_TRUE(Near(now, first[x == 40 ? 0 : 1], 3))
                        << "frame " << frame << " at " << x << ": " << Str(now) << " vs "
                        << Str(first[x == 40 ? 0 : 1]);
            }
            canvas.EndFrame();
        }
        // The first frame drew with SDL's mods; the steady colour then came from a baked copy.
        const auto* t = canvas.textures().Get(art, 192, 108);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->tints.bytes(), 0) << "no baked copy for a held colour";
        // What the mods make: the white half is the colour itself (times the brightness).
        const SDL_Color white = first[0];
        const float a = c.color.a, k = c.brightness;
        EXPECT_TRUE(Near(white,
                         {Uint8(std::lround((c.color.r * k * a + 0.3f * (1 - a)) * 255)),
                          Uint8(std::lround((c.color.g * k * a + 0.3f * (1 - a)) * 255)),
                          Uint8(std::lround((c.color.b * k * a + 0.3f * (1 - a)) * 255)), 255},
                         3))
            << Str(white);
    }
}

TEST_F(RenderCanvas, ARasterIsCopiedAtItsOwnSizeWhereRoundingBothEdgesWouldStretchIt) {
    // 100 one-pixel stripes at 0.1 pixel per unit, from x = 0.4 px: its edges round to 0 and 101.
    std::string stripes = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"10\">";
    for (int x = 0; x < 100; ++x)
        stripes += "<rect x=\"" + std::to_string(x) + "\" width=\"1\" height=\"10\" fill=\"" +
                   (x % 2 == 0 ? "#ffffff" : "#000000") + "\"/>";
    stripes += "</svg>";
    const std::string file = folder.Write("stripes.svg", stripes);
    Begin();
    canvas.FillRect({0, 0, 1920, 1080}, {1, 0, 0, 1});
    canvas.DrawImage({.file = file, .box = {4, 0, 1004, 100}});
    for (int x = 0; x < 100; ++x) {
        const SDL_Color c = target.At(x, 5);
        EXPECT_TRUE(Near(c, x % 2 == 0 ? kWhite : kBlack, 40)) << "column " << x << ": " << Str(c);
    }
    EXPECT_TRUE(Near(target.At(100, 5), {255, 0, 0, 255}))
        << "the raster was stretched: " << Str(target.At(100, 5));
}

TEST(RenderCanvasClear, AWholeCanvasFillStandsInForTheClearButLetterboxBarsAreStillCleared) {
    engine::render::SdlLibraries libraries;
    struct Case {
        int width;
        int barX;  // a pixel in the letterbox bar, or -1
        const char* what;
    };
    for (const Case& c :
         {Case{192, -1, "the canvas covers the output"}, Case{212, 2, "bars left and right"}}) {
        SCOPED_TRACE(c.what);
        Target target{c.width, 108};
        Canvas canvas{target.renderer.get(), TextureCache::Policy::Exact};
        for (int frame = 0; frame < 2; ++frame) {
            // What the last frame left behind, everywhere.
            SDL_FillRect(target.surface.get(), nullptr, SDL_MapRGBA(target.surface->format, 255, 0, 0, 255));
            canvas.BeginFrame(Color::Black());
            canvas.FillRect({0, 0, 1920, 1080}, {0, 1, 0, 1});
            canvas.EndFrame();
            EXPECT_TRUE(Near(target.At(c.width / 2, 54), {0, 255, 0, 255}))
                << Str(target.At(c.width / 2, 54));
            if (c.barX >= 0) {
                EXPECT_TRUE(Near(target.At(c.barX, 54), {0, 0, 0, 255})) << Str(target.At(c.barX, 54));
                EXPECT_TRUE(Near(target.At(c.width - 1 - c.barX, 54), {0, 0, 0, 255}));
            }
        }
        // Nothing drawn at all: the frame is still cleared.
        SDL_FillRect(target.surface.get(), nullptr, SDL_MapRGBA(target.surface->format, 255, 0, 0, 255));
        canvas.BeginFrame(Color::Black());
        canvas.EndFrame();
        EXPECT_TRUE(Near(target.At(c.width / 2, 54), {0, 0, 0, 255})) << Str(target.At(c.width / 2, 54));
    }
}

// A picture mirrored either way or both, at any quarter turn, is drawn from a turned copy of its
// raster; the picture is the one the turned quad draws, mirrored in its box and then turned.
TEST_F(RenderCanvas, AMirroredOrQuarterTurnedPictureIsItsTurnedCopyAndLooksAsTheQuadDid) {
    // Only the top-left quarter is lit, so every mirror and turn shows.
    const std::string corner = folder.Write(
        "corner.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\" "
        "fill=\"#ffffff\"/></svg>");
    const engine::render::Box box{600, 200, 600, 600};  // 60 × 60 pixels, turned about its centre
    auto draw = [&](float rotation, bool flipX, bool flipY) {
        Begin();
        canvas.DrawImage({.file = corner, .box = box, .rotation = rotation, .flipX = flipX, .flipY = flipY});
        std::vector<SDL_Color> pixels;
        for (int y = 20; y < 80; ++y)
            for (int x = 60; x < 120; ++x) pixels.push_back(target.At(x, y));
        canvas.EndFrame();
        return pixels;
    };
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int flips = 0; flips < 4; ++flips) {
            const bool flipX = flips & 1, flipY = flips & 2;
            // Mirrored in the box, then turned counter-clockwise: (column, row) to (row, 1 - column).
            int column = flipX ? 1 : 0, row = flipY ? 1 : 0;
            for (int i = 0; i < quarter; ++i) std::tie(column, row) = std::pair{row, 1 - column};
            const std::string what = std::to_string(quarter * 90) + "° flipX " + std::to_string(flipX) +
                                     " flipY " + std::to_string(flipY);
            const auto copied = draw(float(quarter * 90), flipX, flipY);
            for (int c = 0; c < 2; ++c)
                for (int r = 0; r < 2; ++r) {
                    const SDL_Color at = copied[std::size_t((15 + 30 * r) * 60 + 15 + 30 * c)];
                    EXPECT_TRUE(Near(at, c == column && r == row ? kWhite : kBlack))
                        << what << ": quarter " << c << "," << r << " " << Str(at);
                }
            // The quad a hair off the quarter turn draws the same picture, give or take a pixel at its
            // edges (the triangle filler and the copy round them apart).
            const auto quad = draw(float(quarter * 90) + 0.001f, flipX, flipY);
            int differ = 0;
            for (std::size_t i = 0; i < copied.size(); ++i) differ += !Near(copied[i], quad[i], 24);
            EXPECT_LE(differ, 4 * 30) << what;  // at most a pixel along the lit square's edges
        }
    const auto* raster = canvas.textures().Get(corner, 60, 60);
    ASSERT_NE(raster, nullptr);
    EXPECT_GT(raster->turns.bytes(), 7 * 60 * 60 * 4 - 1) << "every other orientation is a copy";
}

// A new screen's labels are fitted and rendered on worker threads before its first frame is drawn:
// the frame must come out exactly as when each label is fitted and rendered as it is drawn, whether
// it fits at its size, shrinks, wraps, does not fit at all, or shares its style and size with others.
TEST(RenderCanvasLabels, LabelsMadeAheadOnTheWorkersDrawTheSamePixelsAsLabelsMadeWhenDrawn) {
    SdlLibraries libraries;
    struct Label {
        std::string text;
        Box box;
        TextDraw style;
    };
    const std::vector<Label> labels = {
        {"06:00", {1600, 20, 300, 80}, {.fontSize = 48, .bold = true, .align = TextAlign::Right}},
        {"BRINDLECOTE", {0, 120, 1920, 240}, {.fontSize = 180, .align = TextAlign::Center}},
        {"the night is long and the building is very quiet until it is not",
         {100, 400, 700, 150},
         {.fontSize = 60}},
        {"Sperrstunde", {900, 400, 160, 60}, {.fontSize = 40, .wrap = false}},  // shrinks, no wrap
        {"Refrescoooooooooooooooooo", {900, 500, 120, 40}, {.fontSize = 40}},   // never fits
        {"Ночь\nпервая", {1200, 600, 400, 200}, {.fontSize = 48, .align = TextAlign::Center}},
        {"Play", {100, 700, 300, 80}, {.fontSize = 48, .bold = true}},
        {"Play", {100, 800, 300, 80}, {.fontSize = 48, .bold = true}},  // the same label twice
        {"Options", {500, 700, 300, 80}, {.fontSize = 48, .bold = true}},
        {"Continue tonight", {500, 800, 200, 120}, {.fontSize = 48}},
        {"", {0, 0, 100, 100}, {}},
    };
    auto draw = [&](bool ahead, std::vector<bool>& fits) {
        auto target = std::make_unique<Target>(960, 540);
        Canvas canvas(target->renderer.get(), TextureCache::Policy::Exact);
        canvas.BeginFrame(Color::Black());
        if (ahead) {  // as SceneDrawer does a new screen's first frame
            canvas.BeginGather();
            for (const Label& l : labels) canvas.DrawText(l.text, l.box, l.style);
            canvas.EndGather();
        }
        for (const Label& l : labels) fits.push_back(canvas.DrawText(l.text, l.box, l.style));
        canvas.EndFrame();
        SDL_RenderFlush(target->renderer.get());
        return target;
    };
    std::vector<bool> fitsWhenDrawn, fitsAhead;
    const auto whenDrawn = draw(false, fitsWhenDrawn), ahead = draw(true, fitsAhead);
    EXPECT_EQ(fitsAhead, fitsWhenDrawn);
    EXPECT_FALSE(fitsWhenDrawn[4]);
    const SDL_Surface& a = *whenDrawn->surface;
    const SDL_Surface& b = *ahead->surface;
    int lit = 0, differ = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Uint32 pa = static_cast<const Uint32*>(a.pixels)[y * a.pitch / 4 + x];
            const Uint32 pb = static_cast<const Uint32*>(b.pixels)[y * b.pitch / 4 + x];
            lit += (pa & 0xffffff) != 0;
            differ += pa != pb;
        }
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(differ, 0);
}
