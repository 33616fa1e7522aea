// CPU cost of drawing one frame of a typical screen through SDL's software renderer onto a
// 1920 × 1080 surface (the screenshot path, and what a machine without a GPU does every frame): a
// full-screen picture, 40 world sprites (tinted, a third translucent, a quarter turned), 10 texts and 2
// gauges (a vertical and a radial fill), beside a bare frame that only clears and presents the same canvas.
// After both have run it prints how many bare frames one typical frame costs.
//
//   build/draw_bench
//   build/draw_bench --benchmark_repetitions=5    # the ratio then uses the medians
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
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
