// CPU cost of drawing one frame of a typical screen through SDL's software renderer onto a
// 1920 × 1080 surface (the screenshot path, and what a machine without a GPU does every frame): a
// full-screen picture, 40 world sprites (tinted, a third translucent, a quarter turned), 10 texts and 2
// gauges (a vertical and a radial fill), beside a bare frame that only clears and presents the same canvas.
// After both have run it prints how many bare frames one typical frame costs.
//
// Then the night's real screens, built by the game's own scene builders: the office with figures at
// both doors, camera 1-A with the figures that start the night there, and the main menu. Each is
// measured beside a replay of the very same frame through bare SDL: every texture the frame used,
// copied 1:1 at its own size with plain blending and no colour or alpha mods, and the same fills.
// The printed ratio (game frame / bare replay) says what our drawing costs above SDL's floor.
//
//   build/draw_bench
//   build/draw_bench --benchmark_repetitions=5    # the ratio then uses the medians
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Ronald.h"
#include "game/night/Parameters.h"
#include "game/office/CamerasController.h"
#include "game/scenes/Scenes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Canvas.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Sdl.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long> allocations{0};
}

// A counting allocator: every operator new in the process goes through here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using engine::render::Canvas;

// The screenshot path's set-up: a software renderer on a surface of the canvas's size.
struct Offscreen {
    engine::render::SdlLibraries libraries;
    engine::render::SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, Canvas::kWidth, Canvas::kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    engine::render::RendererPtr renderer{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<engine::render::SceneDrawer> drawer;
    Offscreen() {
        if (!renderer) return;
        canvas = std::make_unique<Canvas>(renderer.get(), engine::render::TextureCache::Policy::Exact);
        drawer = std::make_unique<engine::render::SceneDrawer>(*canvas);
    }
    ~Offscreen() {
        drawer.reset();
        canvas.reset();  // textures go before their renderer
    }
};

engine::GameObject& Box(engine::Scene& s, const std::string& name, engine::Rect r) {
    engine::GameObject& o = s.Create(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchor({0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return o;
}

void BuildTypicalScreen(engine::Scene& s) {
    // A mini-game's screen: the picture behind the world's sprites, the canvas's texts and gauges on top.
    s.Create("Camera").AddComponent<engine::Camera2D>();
    auto& picture = s.Create("Picture").AddComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Resources::Load<engine::Sprite>("Images/Menu/title");
    picture.size = {10.0f * Canvas::kWidth / Canvas::kHeight, 10};  // the camera's whole view
    picture.sortingOrder = -1;

    const engine::SpriteRef props[] = {
        engine::Resources::Load<engine::Sprite>("Images/Office/dictaphone_on"),
        engine::Resources::Load<engine::Sprite>("Images/Office/dictaphone_off")};
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& o = s.Create("Sprite" + std::to_string(i));
        o.transform.localPosition = {-8.0f + float(i % 10) * 1.8f, -3.5f + float(i / 10) * 2.2f};
        o.transform.localScale = {0.6f + 0.1f * float(i % 4), 0.6f + 0.1f * float(i % 4)};
        if (i % 4 == 3) o.transform.localRotation = 15.0f * float(i % 7);
        auto& sr = o.AddComponent<engine::SpriteRenderer>();
        sr.sprite = props[i % 2];
        sr.color = {1, 0.9f, 0.8f, i % 3 == 0 ? 0.7f : 1.0f};
        sr.sortingOrder = i % 3;
    }

    const char* labels[] = {"06:00",    "Night 1",   "Power 64%", "CAM 1-A",     "Stage",
                            "Corridor", "Storeroom", "Score 120", "Tap to wind", "Alarm"};
    for (int i = 0; i < 10; ++i) {
        engine::GameObject& o = Box(s, std::string("Text") + std::to_string(i),
                                    {40.0f + float(i % 2) * 1420, 40.0f + float(i / 2) * 200, 380, 90});
        auto& t = o.AddComponent<engine::Text>(labels[i]);
        t.fontSize = 36.0f + 6.0f * float(i % 4);
        t.color = {0.85f, 0.82f, 0.77f, 1};
        t.font = i % 3 == 0 ? "Bold" : "";
    }

    auto& wind = Box(s, "WindGauge", {860, 700, 200, 200}).AddComponent<engine::Image>();
    wind.color = {0.8f, 0.3f, 0.2f, 1};
    wind.fillMethod = engine::FillMethod::Radial360;
    wind.fillOrigin = engine::FillOrigin::Top;
    wind.fillAmount = 0.35f;
    auto& power = Box(s, "PowerGauge", {1860, 300, 30, 480}).AddComponent<engine::Image>();
    power.color = {0.7f, 0.7f, 0.6f, 1};
    power.fillMethod = engine::FillMethod::Vertical;
    power.fillOrigin = engine::FillOrigin::Bottom;
    power.fillAmount = 0.6f;
}

void BM_TypicalScreen(benchmark::State& state) {
    Offscreen screen;
    if (!screen.drawer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    engine::SceneManager::Register("DrawBench", BuildTypicalScreen);
    engine::SceneManager::LoadNow("DrawBench");
    engine::Engine::Frame(1.0f / 60);
    // The first frame rasterises every picture and text; the window does that once, not per frame.
    screen.drawer->Draw(engine::SceneManager::Current());
    const std::size_t rastersBefore = screen.canvas->textures().rasterCount();
    for (auto _ : state) {
        screen.drawer->Draw(engine::SceneManager::Current());
        SDL_RenderPresent(screen.renderer.get());
    }
    // Should stay 0: nothing is rasterised once every picture has been drawn at its size.
    state.counters["rasters"] = double(screen.canvas->textures().rasterCount() - rastersBefore);
    state.counters["textures"] = double(screen.canvas->textures().textureCount());
    state.counters["texts"] = double(screen.canvas->texts().textCount());
    engine::SceneManager::UnloadCurrent();
}
BENCHMARK(BM_TypicalScreen)->Unit(benchmark::kMillisecond);

void BM_BareFrame(benchmark::State& state) {
    Offscreen screen;
    if (!screen.drawer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        screen.canvas->BeginFrame(engine::Color::Black());
        screen.canvas->EndFrame();
        SDL_RenderPresent(screen.renderer.get());
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

// ---- the real screens ----

// The enemies' moves are theirs to make; the bench walks them to the doors as a night would.
template <class Enemy>
struct Walk : Enemy {
    static void To(Rooms room) { Enemy::SetRoom(room); }
};

enum class Screen { Office, Camera, Menu };

void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Frame(1.0f / 60);
}

// Builds the screen through the game's scenes, as a player reaches it.
bool Reach(Screen screen) {
    static bool ready = false;
    if (!ready) {
        const auto folder = std::filesystem::temp_directory_path() / "brindlecote-draw-bench";
        std::filesystem::create_directories(folder);
        engine::Settings::Open(folder);
        engine::Localization::Initialize();
        RegisterScenes();
        engine::audio::InstallAudioSystems();
        ready = true;
    }
    engine::SceneManager::UnloadCurrent();
    engine::Routines::Reset();
    engine::Time::Reset();
    engine::Random::Seed(3);
    if (screen == Screen::Menu) {
        engine::SceneManager::LoadNow("MainMenu");
        Step(2);
        return engine::SceneManager::Current() != nullptr;
    }
    Parameters::CurrentNight = 2;
    Parameters::SelectedDifficulty = Difficulty::Normal;
    engine::SceneManager::LoadNow("Game");
    Step(2);
    engine::Scene* scene = engine::SceneManager::Current();
    if (!scene) return false;
    if (screen == Screen::Office) {
        Walk<Bert>::To(Rooms::OfficeLeft);
        Walk<Garry>::To(Rooms::OfficeRight);
    } else {
        // At the start of a night Bert, Garry and Ronald stand in 1-A.
        engine::GameObject* panel = scene->Find("CameraPanel");
        if (!panel) return false;
        panel->SetActive(true);
        if (auto* cameras = panel->GetComponent<CamerasController>()) cameras->OpenCamera("1-A");
    }
    Step(2);
    return true;
}

// Draws the frame as the game does, and records its copies for the bare replay.
struct RealScreen {
    Offscreen offscreen;
    std::vector<engine::render::DrawnCopy> copies;
    bool ok = false;
    explicit RealScreen(Screen screen) {
        if (!offscreen.drawer || !Reach(screen)) return;
        offscreen.drawer->Draw(engine::SceneManager::Current());  // rasterises every picture once
        offscreen.canvas->RecordInto(&copies);
        offscreen.drawer->Draw(engine::SceneManager::Current());
        offscreen.canvas->RecordInto(nullptr);
        ok = true;
    }
    ~RealScreen() { engine::SceneManager::UnloadCurrent(); }
};

void DrawReal(benchmark::State& state, Screen screen) {
    RealScreen real(screen);
    if (!real.ok) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    // A few frames as the window plays them, so held colours have their copies before counting.
    for (int i = 0; i < 4; ++i) {
        engine::Engine::Frame(1.0f / 60);
        real.offscreen.drawer->Draw(engine::SceneManager::Current());
    }
    const std::size_t rastersBefore = real.offscreen.canvas->textures().rasterCount();
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        real.offscreen.drawer->Draw(engine::SceneManager::Current());
        SDL_RenderPresent(real.offscreen.renderer.get());
        ++frames;
    }
    // Heap allocations of one whole frame of the window: the game's frame and its drawing.
    const long drawn = allocations.load();
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Frame(1.0f / 60);
        real.offscreen.drawer->Draw(engine::SceneManager::Current());
    }
    state.counters["draw_allocs"] = double(drawn - before) / double(std::max(frames, 1L));
    state.counters["frame_allocs"] = double(allocations.load() - drawn) / 60.0;
    state.counters["rasters"] = double(real.offscreen.canvas->textures().rasterCount() - rastersBefore);
    state.counters["copies"] = double(real.copies.size());
}

// The same frame through bare SDL: each texture 1:1 at its own size, plain blending, no mods.
void DrawBare(benchmark::State& state, Screen screen) {
    RealScreen real(screen);
    if (!real.ok) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    SDL_Renderer* r = real.offscreen.renderer.get();
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetScale(r, 1, 1);
    for (const auto& c : real.copies)
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
    for (auto _ : state) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& c : real.copies) {
            const SDL_Rect at{int(c.target.x), int(c.target.y), c.source.w, c.source.h};
            if (c.texture) {
                SDL_RenderCopy(r, c.texture, &c.source, &at);
            } else {
                const SDL_Rect box{int(c.target.x), int(c.target.y), int(c.target.w), int(c.target.h)};
                SDL_SetRenderDrawBlendMode(r, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(r, &box);
            }
        }
        SDL_RenderPresent(r);
    }
    state.counters["copies"] = double(real.copies.size());
}

void BM_Office(benchmark::State& state) { DrawReal(state, Screen::Office); }
void BM_OfficeBare(benchmark::State& state) { DrawBare(state, Screen::Office); }
void BM_Camera(benchmark::State& state) { DrawReal(state, Screen::Camera); }
void BM_CameraBare(benchmark::State& state) { DrawBare(state, Screen::Camera); }
void BM_Menu(benchmark::State& state) { DrawReal(state, Screen::Menu); }
void BM_MenuBare(benchmark::State& state) { DrawBare(state, Screen::Menu); }
BENCHMARK(BM_Office)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Camera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuBare)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the typical frame's CPU time over the bare frame's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Repetitions report their runs and then their aggregates, or only the aggregates.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Iteration)
                cpu_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            else if (r.aggregate_name == "median")
                median_[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double typical = Median("BM_TypicalScreen"), bare = Median("BM_BareFrame");
        if (typical > 0 && bare > 0)
            std::printf("typical screen / bare frame (CPU time per frame): %.2f ms / %.2f ms = %.1f\n",
                        typical, bare, typical / bare);
        for (const char* name : {"Office", "Camera", "Menu"}) {
            const double game = Median(std::string("BM_") + name), floor = Median(std::string("BM_") + name + "Bare");
            if (game > 0 && floor > 0)
                std::printf("%s: game frame / bare SDL of the same textures 1:1: %.2f ms / %.2f ms = %.2f\n", name,
                            game, floor, game / floor);
        }
    }

  private:
    double Median(const std::string& name) {
        if (const auto m = median_.find(name); m != median_.end()) return m->second;
        auto& v = cpu_[name];
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> cpu_;
    std::map<std::string, double> median_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
