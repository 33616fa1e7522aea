/*
 * Builds small scenes, draws them in software and judges the picture by single pixels read back
 * from the surface. A test gives LoadBuilt a lambda that fills the scene, calls Draw, and probes
 * points in canvas units. Where state matters, it changes a component and draws again, often
 * comparing with a colour saved from the earlier frame. There is one surface per test, so anything
 * needed from a frame has to be read before the next Draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Notice.h"
#include "engine/render/MonitorEffect.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/VideoScreen.h"
#include "engine/render/render_test_util.h"
#include "engine/resources/temp_assets.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ui_fixture.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;
using render::Canvas;
using render::SceneDrawer;
using render_test::Near;
using render_test::Str;

namespace {
// The scene drawn onto a 192 × 108 surface: one pixel is ten canvas units.
class RenderSceneDrawer : public uitest::UiTest {
  protected:
    // The member order matters, as destruction runs backwards: the drawer goes before the canvas
    // it was given, the canvas before the target whose renderer it uses, and the SDL libraries
    // last.
    render::SdlLibraries libraries;
    enginetest::TempAssets assets;
    render_test::Target target{192, 108};
    Canvas canvas{target.renderer.get(), render::TextureCache::Policy::Exact};
    SceneDrawer drawer{canvas};

    SpriteRef white;
    void SetUp() override {
        UiTest::SetUp();
        // The file has to exist before the Load below asks for it. Should the load fail, the fatal
        // assertion in SetUp makes gtest skip the test body.
        assets.Write("images/white.svg", render_test::RectSvg(100, 100));
        white = Resources::Load<Sprite>("Images/white");
        ASSERT_TRUE(white);
    }
    // The division by ten truncates, so {30, 44} reads pixel (3, 4). Points must stay below 1920
    // and 1080, since Target::At does not check them.
    SDL_Color At(Vec2 canvasPoint) { return target.At(int(canvasPoint.x / 10), int(canvasPoint.y / 10)); }
    void Draw() { drawer.Draw(SceneManager::Current()); }
    // The object must already have an Image, as those made by ImageBox here do. The image is
    // returned so that a caller can go on to change it, for example to disable it.
    static Image& Paint(GameObject& o, Color c) {
        auto& i = *o.GetComponent<Image>();
        i.color = c;
        return i;
    }
};

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255}, kGreen{0, 255, 0, 255};
}  // namespace

TEST_F(RenderSceneDrawer, LaterSiblingsAndChildrenDrawOnTopAndInactiveOnesNotAtAll) {
    LoadBuilt("Order", [](Scene& s) {
        Paint(ImageBox(s, "Back", {0, 0, 1920, 1080}), {1, 0, 0, 1});
        GameObject& front = ImageBox(s, "Front", {0, 0, 960, 1080});
        Paint(front, {0, 0, 1, 1});
        Paint(ImageBox(s, "Child", {0, 0, 480, 540}, &front), {0, 1, 0, 1});
        GameObject& hidden = ImageBox(s, "Hidden", {960, 0, 960, 1080});
        Paint(hidden, {0, 1, 0, 1});
        hidden.SetActive(false);
        GameObject& off = ImageBox(s, "Disabled", {960, 540, 960, 540});
        Paint(off, {0, 0, 1, 1}).SetEnabled(false);
    });
    Draw();
    // Both points on the right lie under Hidden and the second also under Disabled, so red there
    // means that neither was drawn. The point {700, 800} is in Front but past Child's 480 x 540,
    // and {200, 200} is in both, where the child must win.
    EXPECT_TRUE(Near(At({1500, 200}), kRed)) << Str(At({1500, 200}));
    EXPECT_TRUE(Near(At({1500, 800}), kRed)) << Str(At({1500, 800}));
    EXPECT_TRUE(Near(At({700, 800}), kBlue)) << Str(At({700, 800}));
    EXPECT_TRUE(Near(At({200, 200}), kGreen)) << Str(At({200, 200}));
}

// The window's notice (the data folder cannot be written) sits along the top edge over any scene,
// its ember rule beneath it, and leaves the rest of the picture alone.
TEST_F(RenderSceneDrawer, TheNoticeStaysAlongTheTopOverTheScene) {
    LoadBuilt("Under", [](Scene& s) { Paint(ImageBox(s, "Back", {0, 0, 1920, 1080}), {0, 0, 1, 1}); });
    Draw();
    EXPECT_TRUE(Near(At({960, 15}), kBlue)) << Str(At({960, 15}));
    Notice::Show("Your progress is not being saved");
    Draw();
    // The surface keeps the last picture drawn, so the notice can be taken down here and its
    // pixels still be read below. The Draw after them shows that it is really gone.
    Notice::Reset();
    // These fall on pixel rows 1 and 4. The plate is judged by how little of the blue scene is
    // left, and the rule by strong red with little blue, so small changes of shade do not fail the
    // test.
    const SDL_Color plate = At({30, 15}), rule = At({30, 44});
    EXPECT_LT(plate.b, 60) << Str(plate);
    EXPECT_GT(rule.r, 150) << Str(rule);
    EXPECT_LT(rule.b, 80) << Str(rule);
    EXPECT_TRUE(Near(At({960, 300}), kBlue)) << Str(At({960, 300}));
    Draw();
    EXPECT_TRUE(Near(At({960, 15}), kBlue)) << "gone once reset";
}

TEST_F(RenderSceneDrawer, ImagesShowTheirSpriteFillAndControlState) {
    // The builder lambda fills these pointers in while LoadBuilt runs. They point at components of
    // the loaded scene, so they are good only as long as that scene stays loaded.
    Button* button = nullptr;
    Image* gauge = nullptr;
    LoadBuilt("Controls", [&](Scene& s) {
        GameObject& b = ImageBox(s, "Button", {0, 0, 960, 540});
        b.GetComponent<Image>()->sprite = white;
        button = &b.AddComponent<Button>();
        GameObject& g = ImageBox(s, "Gauge", {960, 0, 960, 1080});
        gauge = g.GetComponent<Image>();
        gauge->sprite = white;
        gauge->color = {1, 0, 0, 1};
        gauge->fillMethod = FillMethod::Vertical;
        gauge->fillOrigin = FillOrigin::Bottom;
        // The gauge is 1080 high and fills from the bottom, so half of it covers y from 540 to
        // 1080. The probe at 200 is in the empty part and the one at 900 in the full part.
        gauge->fillAmount = 0.5f;
    });
    Draw();
    EXPECT_TRUE(Near(At({400, 200}), {255, 255, 255, 255})) << Str(At({400, 200}));
    EXPECT_TRUE(Near(At({1400, 200}), kBlack)) << "the gauge's empty top half";
    EXPECT_TRUE(Near(At({1400, 900}), kRed)) << "its full bottom half";

    button->interactable = false;
    Draw();
    // The button was white before, so below 200 shows that it dimmed and above 20 that it did not
    // vanish.
    const SDL_Color disabled = At({400, 200});
    EXPECT_LT(disabled.r, 200) << Str(disabled);  // greyed and faded over black
    EXPECT_GT(disabled.r, 20) << Str(disabled);
}

TEST_F(RenderSceneDrawer, ControlsWithoutPicturesStillShowTheirState) {
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    LoadBuilt("Bare", [&](Scene& s) {
        toggle = &Box(s, "Toggle", {0, 0, 400, 100}).AddComponent<Toggle>();
        slider = &Box(s, "Slider", {0, 500, 1920, 60}).AddComponent<Slider>();
        Box(s, "Plate", {1000, 0, 400, 100}).AddComponent<Button>();
    });
    // Inside the check box, and near both ends of the slider's track.
    const Vec2 check{28, 50}, low{100, 530}, high{1800, 530};
    Draw();
    // Colours of the off and empty states, saved as the baseline: the checks after the second Draw
    // ask for at least 61 more red than here, and so do not depend on exact theme colours.
    const SDL_Color off = At(check), lowEmpty = At(low), highEmpty = At(high);
    EXPECT_FALSE(Near(At({1200, 50}), kBlack)) << "a button with no picture is a plate";
    toggle->SetIsOn(true);
    slider->SetValue(1);
    Draw();
    EXPECT_GT(At(check).r, off.r + 60) << Str(off) << " then " << Str(At(check));
    EXPECT_GT(At(high).r, highEmpty.r + 60) << "the track fills up to the knob";
    (void)lowEmpty;
}

TEST_F(RenderSceneDrawer, TextsAreDrawnInTheirRectByAlignment) {
    LoadBuilt("Texts", [](Scene& s) {
        auto& t = Box(s, "Label", {0, 0, 1920, 300}).AddComponent<Text>("IIIIIIII");
        t.fontSize = 200;
        t.alignment = TextAlignment::TopRight;
    });
    Draw();
    int left = 0, right = 0, below = 0;
    for (int x = 0; x < 192; ++x)
        for (int y = 0; y < 108; ++y) {
            // Skips the background and the faint edges of glyphs, so only clearly lit pixels are
            // counted.
            if (target.At(x, y).r < 128) continue;
            (x < 96 ? left : right) += 1;
            // The label's box is 300 canvas units high, which is pixel rows 0 to 29; row 30 is the
            // first one outside it.
            if (y >= 30) ++below;
        }
    // The minimum shows that text was drawn at all; without it, an empty picture would pass the
    // two checks for zero.
    EXPECT_GT(right, 20);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(below, 0);
}

TEST_F(RenderSceneDrawer, AWordTooWideShrinksWholeInsideItsBoxAndOneThatCannotIsWarnedOfOnce) {
    std::vector<std::string> warnings;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    LoadBuilt("Texts", [](Scene& s) {
        // Wider than its box at its size: made smaller, on one line, never "Cerve" over "za".
        auto& word = Box(s, "Word", {0, 0, 900, 300}).AddComponent<Text>("Cerveza");
        word.fontSize = 300;
        word.alignment = TextAlignment::TopLeft;
        // Too wide even at the smallest it may be made.
        Box(s, "Long", {0, 600, 300, 300}).AddComponent<Text>("Refrescooooooooooo").fontSize = 300;
    });
    // Drawn twice on purpose: the text that cannot fit is met in both frames, yet exactly one
    // warning is expected.
    Draw();
    Draw();
    int lit = 0;
    // Only rows 0 to 59 are scanned, because Long's box starts at y = 600, row 60. Word's box of
    // 900 x 300 is 90 x 30 pixels, so a lit pixel beyond that has left the box.
    for (int x = 0; x < 192; ++x)
        for (int y = 0; y < 60; ++y) {
            if (target.At(x, y).r < 128) continue;
            ++lit;
            EXPECT_TRUE(x < 90 && y < 30) << "a glyph outside the word's box at " << x << "," << y;
        }
    EXPECT_GT(lit, 20);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Long does not fit its box of 300 x 300"), std::string::npos) << warnings[0];
    Log::SetListener(nullptr);
}

TEST_F(RenderSceneDrawer, WorldSpritesFollowTheCameraAndTheirSortingOrder) {
    LoadBuilt("World", [&](Scene& s) {
        // The size is half the height of the view: 10 world units fill 1080 canvas units, which
        // gives the 108.
        s.Create("Camera").AddComponent<Camera2D>().orthographicSize = 5;  // 108 canvas units per world unit
        GameObject& a = s.Create("Over");
        auto& over = a.AddComponent<SpriteRenderer>();
        over.sprite = white;
        over.color = {0, 0, 1, 1};
        over.sortingOrder = 1;
        GameObject& b = s.Create("Under");  // later in the tree, but a lower order
        auto& under = b.AddComponent<SpriteRenderer>();
        under.sprite = white;
        under.size = {2, 2};
        under.color = {1, 0, 0, 1};
        GameObject& c = s.Create("Right");
        c.transform.localPosition = {6, 0};
        auto& right = c.AddComponent<SpriteRenderer>();
        right.sprite = white;
        right.color = {0, 1, 0, 1};
    });
    Draw();
    EXPECT_TRUE(Near(At({960, 540}), kBlue)) << Str(At({960, 540}));       // 1 × 1 world unit, on top
    // Over reaches 54 canvas units from the centre and Under 108, so a point 80 to the right is on
    // Under alone.
    EXPECT_TRUE(Near(At({960 + 80, 540}), kRed)) << Str(At({1040, 540}));  // 2 × 2 underneath
    EXPECT_TRUE(Near(At({960 + 6 * 108, 540}), kGreen));                   // x to the right
    EXPECT_TRUE(Near(At({960, 200}), kBlack));
}

TEST_F(RenderSceneDrawer, ParticlesAreDrawnWhereTheEmitterPutsThem) {
    ParticleEmitter* burst = nullptr;
    LoadBuilt("Burst", [&](Scene& s) {
        burst = &Box(s, "Burst", {900, 500, 120, 80}).AddComponent<ParticleEmitter>();
        burst->startColor = {1, 0, 0, 1};
        // With no speed the particles stay where they start, so the probe at the middle of the
        // emitter's box, 900 + 60 and 500 + 40, can find them.
        burst->startSpeedMin = burst->startSpeedMax = 0;
        burst->startSizeMin = burst->startSizeMax = 60;
        burst->burstCount = 5;
    });
    Draw();
    EXPECT_TRUE(Near(At({960, 540}), kBlack));
    // No frame is run between Play and Draw, so the burst has to be there at once.
    burst->Play();
    Draw();
    EXPECT_GT(At({960, 540}).r, 200) << Str(At({960, 540}));
}

TEST_F(RenderSceneDrawer, TheMonitorLookAddsNoiseThatMovesWithTheFrames) {
    GameObject* view = nullptr;
    LoadBuilt("Monitor", [&](Scene& s) {
        view = &ImageBox(s, "View", {0, 0, 1920, 1080});
        Paint(*view, {0.5f, 0.5f, 0.5f, 1});
    });
    // Takes every third pixel both ways, 64 x 36 = 2304 values. Green alone is enough for a grey
    // view.
    auto snapshot = [&] {
        std::vector<int> v;
        for (int x = 0; x < 192; x += 3)
            for (int y = 0; y < 108; y += 3) v.push_back(target.At(x, y).g);
        return v;
    };
    Draw();
    const auto plain = snapshot();
    view->AddComponent<MonitorEffect>();
    Draw();
    const auto first = snapshot();
    // A repeated Draw without a new frame must give the same noise; only Frames(1) below may
    // change it.
    Draw();
    EXPECT_EQ(snapshot(), first) << "the same frame looks the same";
    Frames(1);
    Draw();
    const auto next = snapshot();
    EXPECT_NE(first, plain);
    EXPECT_NE(next, first);
}

TEST_F(RenderSceneDrawer, ACutsceneShowsFullScreenAndATapSkipsIt) {
    assets.Write("cutscenes/test.json", R"({"title": "T", "shots": [
        {"image": "Images/white", "caption": "Someone left the lights on.", "duration": 2, "fadeIn": 1}]})");
    VideoPlayer* player = nullptr;
    int ends = 0;
    LoadBuilt("Video", [&](Scene& s) {
        Paint(ImageBox(s, "Behind", {0, 0, 1920, 1080}), {1, 0, 0, 1});
        GameObject& o = s.Create("Video");
        player = &o.AddComponent<VideoPlayer>();
        o.AddComponent<VideoScreen>();
    });
    auto sub = player->endReached.Subscribe([&] { ++ends; });
    player->SetClip(Resources::Load<VideoClip>("Cutscenes/test"));
    player->Play();
    // The fade lasts one second, so 30 frames are half of it at 60 a second, and the white picture
    // should be near 128.
    Frames(30);  // half way through the fade in
    Draw();
    const SDL_Color mid = At({960, 540});  // the square picture, fitted to the height
    EXPECT_GT(mid.r, 60) << Str(mid);
    EXPECT_LT(mid.r, 200) << Str(mid);
    // The scene behind is pure red: if it shone through the half-faded white, red would exceed
    // green.
    EXPECT_EQ(mid.g, mid.r) << "the scene behind is covered";
    // The square picture, fitted to 1080 high, spans x from 420 to 1500, so x = 200 is in the bar
    // beside it.
    EXPECT_TRUE(Near(At({200, 200}), kBlack)) << "black beside the picture";

    Tap({960, 540});
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    Input::KeyDown("Escape");  // a second skip after the end does nothing
    // Runs a frame with the key down before the count is checked again, so a late second end would
    // show.
    Frames(1);
    EXPECT_EQ(ends, 1);
}
