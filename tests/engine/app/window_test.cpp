/*
 * Runs the window loop and the screenshot writer for real, then reads back the PNG files, counters
 * and exit status they leave. Before each test the fixture points the data folder into a scratch
 * folder and registers two scenes: one whose probe counts updates and destructions, one that
 * paints a picture. The scenes go by name, either to SceneManager::LoadNow before a screenshot or
 * in the options of RunWindow, which loads and unloads its scene itself. Scenes, platform, time
 * and the data folder override are shared by the whole process, so teardown puts them back.
 */
#include "engine/app/Window.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace render_test;

namespace {
// Kept outside Probe so that the counts can still be read after the scene and its components are
// gone.
int destroyCount = 0;
int updateCount = 0;
struct Probe : engine::Component {
    void Update() override { ++updateCount; }
    void OnDestroy() override { ++destroyCount; }
};

class AppWindow : public ::testing::Test {
  protected:
    // Destroyed only after TearDown has run, so the override that points into it is dropped first.
    ScratchFolder folder;
    void SetUp() override {
        destroyCount = updateCount = 0;
        // The window keeps rasters in the data folder: this test's own, never the player's.
        engine::SetDataFolderOverride(folder.path() / "data");
        engine::SceneManager::Register("AppWindowTest",
                                       [](engine::Scene& s) { s.Create("Probe").AddComponent<Probe>(); });
        // Something to look at: red and blue halves with a label across the blue one.
        engine::SceneManager::Register("AppWindowPicture", [](engine::Scene& s) {
            // With anchor and pivot both at {0, 0} and the full height of 1080, x alone places a
            // half: 0 covers columns 0 to 959 and 960 covers 960 to 1919. The object is returned
            // so that it can become the label's parent.
            auto half = [&](const char* name, float x, engine::Color c) {
                auto& o = s.Create(name);
                auto& rt = o.AddComponent<engine::RectTransform>();
                rt.SetAnchor({0, 0});
                rt.pivot = {0, 0};
                rt.anchoredPosition = {x, 0};
                rt.sizeDelta = {960, 1080};
                o.AddComponent<engine::Image>().color = c;
                return &o;
            };
            half("Left", 0, {0.8f, 0.1f, 0.1f, 1});
            auto* right = half("Right", 960, {0.1f, 0.1f, 0.8f, 1});
            auto& label = s.Create("Label", right);
            label.AddComponent<engine::RectTransform>().Stretch();
            label.AddComponent<engine::Text>("WINDOW").fontSize = 160;
        });
    }
    void TearDown() override {
        engine::SetDataFolderOverride({});
        engine::SceneManager::UnloadCurrent();
        engine::Platform::Reset();
        engine::Time::Reset();
    }
    // Converts to a known 32-bit layout first, so the raw read below works whatever depth the PNG
    // was loaded with. The pitch counts bytes, so the row is found through a byte pointer and only
    // then indexed by whole pixels. x and y must lie inside the surface.
    static SDL_Color Pixel(SDL_Surface* s, int x, int y) {
        engine::render::SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        const Uint32 p =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
        SDL_Color c;
        SDL_GetRGBA(p, argb->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

const SDL_Color kBackground{0, 0, 0, 255};
}  // namespace

TEST_F(AppWindow, ScreenshotWritesTheCanvasAsAPngWithoutAWindow) {
    ASSERT_TRUE(engine::SceneManager::LoadNow("AppWindowTest"));
    // Neither of the two folders is made here, so saving has to create them.
    const std::string file = (folder.path() / "deep/folder/shot.png").string();
    ASSERT_TRUE(engine::SaveScreenshot(file));
    engine::render::SurfacePtr png(IMG_Load(file.c_str()));
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1920);
    EXPECT_EQ(png->h, 1080);
    EXPECT_TRUE(Near(Pixel(png.get(), 960, 540), kBackground, 1));

    // The "Copied" note shows in the next one.
    engine::Platform::ShareText("shared");
    ASSERT_TRUE(engine::SaveScreenshot(file));
    png.reset(IMG_Load(file.c_str()));
    ASSERT_NE(png, nullptr);
    // Row 940 is sampled at 80 places, every fourth pixel from 800 to 1116. More than 10 must
    // differ from the background, so a few stray pixels do not count as the note.
    int differing = 0;
    for (int x = 800; x < 1120; x += 4)
        if (!Near(Pixel(png.get(), x, 940), kBackground, 1)) ++differing;
    EXPECT_GT(differing, 10);
}

TEST_F(AppWindow, ScreenshotToAnUnwritablePlaceFails) {
    // A regular file stands where the path needs a folder, so the save fails whatever rights the
    // user running the tests has.
    const std::string blocker = folder.Write("file", "x");
    EXPECT_FALSE(engine::SaveScreenshot(blocker + "/shot.png"));
}

TEST_F(AppWindow, WindowRunsTheSceneAndUnloadsItWhenItCloses) {
    // SDL's dummy video driver (set for the tests) has a display but shows nothing.
    engine::WindowOptions options;
    options.startScene = "AppWindowTest";
    // The frame limit ends the loop without a quit event, and each frame must give exactly one
    // Update.
    options.maxFrames = 5;
    options.vsync = false;
    options.exitScreenshot = (folder.path() / "window.png").string();
    EXPECT_EQ(engine::RunWindow(options), 0);
    EXPECT_EQ(updateCount, 5);
    // Checked before TearDown unloads anything, so the destruction can only come from RunWindow.
    EXPECT_EQ(destroyCount, 1);
    EXPECT_EQ(engine::SceneManager::Current(), nullptr);
    EXPECT_FALSE(engine::Platform::systemAccess());

    engine::render::SurfacePtr png(IMG_Load(options.exitScreenshot.c_str()));
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // The options set no size, so this is the default one. The exit screenshot has the window's
    // size, not the canvas's 1920 by 1080.
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    EXPECT_TRUE(Near(Pixel(png.get(), 640, 360), kBackground, 1));
}

TEST_F(AppWindow, TheWindowShowsWhatAScreenshotShows) {
    engine::WindowOptions options;
    options.startScene = "AppWindowPicture";
    options.maxFrames = 2;
    options.vsync = false;
    options.width = 960;  // half the canvas: one window pixel is two canvas units
    options.height = 540;
    options.exitScreenshot = (folder.path() / "window.png").string();
    // The screenshot of the same scene, at the canvas's own size.
    ASSERT_TRUE(engine::SceneManager::LoadNow("AppWindowPicture"));
    const std::string shot = (folder.path() / "shot.png").string();
    // Taken before RunWindow, which loads the scene anew and leaves none loaded when it returns.
    ASSERT_TRUE(engine::SaveScreenshot(shot));
    ASSERT_EQ(engine::RunWindow(options), 0);

    engine::render::SurfacePtr window(IMG_Load(options.exitScreenshot.c_str()));
    engine::render::SurfacePtr headless(IMG_Load(shot.c_str()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(window->w, 960);
    // The grid has 80 by 45 points; 440 of them fall in the label's band and are skipped, leaving
    // 3160 to compare. Columns 944 and 968 are the nearest to the seam at 960, so the seam itself
    // is not sampled.
    int compared = 0, lit = 0;
    for (int y = 8; y < 1080; y += 24)
        for (int x = 8; x < 1920; x += 24) {
            const SDL_Color a = Pixel(headless.get(), x, y), b = Pixel(window.get(), x / 2, y / 2);
            // Edges of glyphs may land a pixel apart at the two scales: compare flat areas.
            if (x > 960 && y > 400 && y < 680) continue;
            EXPECT_TRUE(Near(a, b, 3)) << x << "," << y << ": " << Str(a) << " vs " << Str(b);
            ++compared;
        }
    // Window row 270 is canvas row 540, the middle of the label. Both halves have a green of only
    // 0.1, so a value above 200 has to be text. x / 2 visits each window pixel twice, so a count
    // above 20 means at least 11 pixels.
    for (int x = 980; x < 1900; ++x)
        if (Pixel(window.get(), x / 2, 270).g > 200) ++lit;
    EXPECT_GT(compared, 2000);
    EXPECT_GT(lit, 20) << "the label shows in the window too";
}

TEST_F(AppWindow, WithoutADisplayItSaysHowToRunHeadless) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the text getenv returned. Afterwards the old pointer
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    testing::internal::CaptureStderr();
    engine::WindowOptions options;
    options.startScene = "AppWindowTest";
    const int status = engine::RunWindow(options);
    const std::string err = testing::internal::GetCapturedStderr();
    // Restored ahead of the checks, so later tests get their driver back whatever these find.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // One newline means that the whole message is a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(engine::SceneManager::Current(), nullptr);  // nothing was started
}
