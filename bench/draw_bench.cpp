// CPU cost of drawing one frame of a typical screen through SDL's software renderer onto a
// 1920 × 1080 surface (what a window without a GPU does every frame, with the window's policy): a
// full-screen picture, 40 world sprites (tinted, a third translucent, a quarter turned), 10 texts and 2
// gauges (a vertical and a radial fill), beside a bare frame that only clears and presents the same canvas.
// After both have run it prints how many bare frames one typical frame costs.
//
// Then the game's real screens, built by its own scene builders: the office with figures at both
// doors, camera 1-A with the figures that start the night there, the main menu and the three
// mini-games. The SDL calls of one frame are recorded (this program stands between the engine and
// SDL's drawing functions) and each screen is measured beside two floors:
//   (a) the least it takes to draw that picture: every texture the frame drew, copied 1:1 at its own
//       size where the frame put it, blended only where the game blends it (opaque art is not), no
//       colour or alpha mods, the same fills, and a clear only where the game cleared;
//   (b) SDL replaying exactly the calls the game made, mods, blend modes, turned quads and clips
//       included; its frame is checked to be the game's, byte for byte. What the game costs above it
//       is the engine's own work.
// Beside them, the heap allocations (malloc and friends, SDL's included) of the drawing and of 60
// whole frames: the game's frame, its drawing and the present.
//
//   build/draw_bench
//   build/draw_bench --benchmark_repetitions=5    # the ratios then use the medians
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Sdl.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Ronald.h"
#include "game/office/CamerasController.h"
#include "game/profile/Parameters.h"
#include "game/scenes/Scenes.h"

namespace {
std::atomic<long> allocations{0};
}

// A counting allocator: every heap allocation in the process goes through here, SDL's own (C) ones
// and operator new's alike, as this program's definitions come before the C library's.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    *p = __libc_memalign(alignment, size);
    return *p ? 0 : 12;  // ENOMEM
}
}

// ---- SDL's drawing calls, recorded ----
// This program's own definitions of the drawing functions the engine calls come first for the engine
// (linked into this program), so one frame's calls can be recorded; each forwards to SDL's.
namespace {
struct Call {
    enum Kind {
        Clear,
        DrawColor,
        DrawBlend,
        Fill,
        Copy,
        Geometry,
        TextureColor,
        TextureAlpha,
        TextureBlend,
        Clip,
        Logical,
        Scale
    } kind;
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect target{};
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool clip = false;
    SDL_Rect clipRect{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
std::vector<Call>* recording = nullptr;

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
struct Sdl {
    decltype(&::SDL_RenderClear) clear = Next<decltype(&::SDL_RenderClear)>("SDL_RenderClear");
    decltype(&::SDL_SetRenderDrawColor) drawColor =
        Next<decltype(&::SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    decltype(&::SDL_SetRenderDrawBlendMode) drawBlend =
        Next<decltype(&::SDL_SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode");
    decltype(&::SDL_RenderFillRectF) fill = Next<decltype(&::SDL_RenderFillRectF)>("SDL_RenderFillRectF");
    decltype(&::SDL_RenderCopyF) copy = Next<decltype(&::SDL_RenderCopyF)>("SDL_RenderCopyF");
    decltype(&::SDL_RenderGeometry) geometry = Next<decltype(&::SDL_RenderGeometry)>("SDL_RenderGeometry");
    decltype(&::SDL_SetTextureColorMod) textureColorMod =
        Next<decltype(&::SDL_SetTextureColorMod)>("SDL_SetTextureColorMod");
    decltype(&::SDL_SetTextureAlphaMod) textureAlphaMod =
        Next<decltype(&::SDL_SetTextureAlphaMod)>("SDL_SetTextureAlphaMod");
    decltype(&::SDL_SetTextureBlendMode) textureBlend =
        Next<decltype(&::SDL_SetTextureBlendMode)>("SDL_SetTextureBlendMode");
    decltype(&::SDL_RenderSetClipRect) clipRect =
        Next<decltype(&::SDL_RenderSetClipRect)>("SDL_RenderSetClipRect");
    decltype(&::SDL_RenderSetLogicalSize) logical =
        Next<decltype(&::SDL_RenderSetLogicalSize)>("SDL_RenderSetLogicalSize");
    decltype(&::SDL_RenderSetScale) scale = Next<decltype(&::SDL_RenderSetScale)>("SDL_RenderSetScale");
};
const Sdl& RealSdl() {
    static const Sdl sdl;
    return sdl;
}
void Note(Call c) {
    if (recording) recording->push_back(std::move(c));
}

// The recorded calls, made again in order.
void Replay(SDL_Renderer* r, const std::vector<Call>& calls) {
    const Sdl& sdl = RealSdl();
    for (const Call& c : calls) {
        switch (c.kind) {
            case Call::Clear:
                sdl.clear(r);
                break;
            case Call::DrawColor:
                sdl.drawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                break;
            case Call::DrawBlend:
                sdl.drawBlend(r, c.blend);
                break;
            case Call::Fill:
                sdl.fill(r, &c.target);
                break;
            case Call::Copy:
                sdl.copy(r, c.texture, &c.source, &c.target);
                break;
            case Call::Geometry:
                sdl.geometry(r, c.texture, c.vertices.data(), int(c.vertices.size()),
                             c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
                break;
            case Call::TextureColor:
                sdl.textureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                break;
            case Call::TextureAlpha:
                sdl.textureAlphaMod(c.texture, c.color.a);
                break;
            case Call::TextureBlend:
                sdl.textureBlend(c.texture, c.blend);
                break;
            case Call::Clip:
                sdl.clipRect(r, c.clip ? &c.clipRect : nullptr);
                break;
            case Call::Logical:
                sdl.logical(r, c.source.w, c.source.h);
                break;
            case Call::Scale:
                sdl.scale(r, c.target.w, c.target.h);
                break;
        }
    }
}
}  // namespace

extern "C" {
int SDL_RenderClear(SDL_Renderer* r) {
    Note({Call::Clear});
    return RealSdl().clear(r);
}
int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    Note({.kind = Call::DrawColor, .color = {red, green, blue, alpha}});
    return RealSdl().drawColor(r, red, green, blue, alpha);
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    Note({.kind = Call::DrawBlend, .blend = mode});
    return RealSdl().drawBlend(r, mode);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    Note({.kind = Call::Fill, .target = *rect});
    return RealSdl().fill(r, rect);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* source, const SDL_FRect* target) {
    if (recording) {
        Call c{.kind = Call::Copy, .texture = t, .source = *source, .target = *target};
        recording->push_back(std::move(c));
    }
    return RealSdl().copy(r, t, source, target);
}
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count,
                       const int* indices, int indexCount) {
    if (recording) {
        Call c{.kind = Call::Geometry, .texture = t};
        c.vertices.assign(vertices, vertices + count);
        if (indices) c.indices.assign(indices, indices + indexCount);
        // Floor (a) puts the texture's whole picture at the corner of the quad's bounds, or fills
        // the bounds of a plain one in its colour.
        float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        c.source = {0, 0, w, h};
        c.target = t ? SDL_FRect{x0, y0, float(w), float(h)} : SDL_FRect{x0, y0, x1 - x0, y1 - y0};
        c.color = vertices[0].color;
        recording->push_back(std::move(c));
    }
    return RealSdl().geometry(r, t, vertices, count, indices, indexCount);
}
int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
    Note({.kind = Call::TextureColor, .texture = t, .color = {red, green, blue, 255}});
    return RealSdl().textureColorMod(t, red, green, blue);
}
int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
    Note({.kind = Call::TextureAlpha, .texture = t, .color = {255, 255, 255, alpha}});
    return RealSdl().textureAlphaMod(t, alpha);
}
int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    Note({.kind = Call::TextureBlend, .texture = t, .blend = mode});
    return RealSdl().textureBlend(t, mode);
}
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Note({.kind = Call::Clip, .clip = rect != nullptr, .clipRect = rect ? *rect : SDL_Rect{}});
    return RealSdl().clipRect(r, rect);
}
int SDL_RenderSetLogicalSize(SDL_Renderer* r, int w, int h) {
    Note({.kind = Call::Logical, .source = {0, 0, w, h}});
    return RealSdl().logical(r, w, h);
}
int SDL_RenderSetScale(SDL_Renderer* r, float x, float y) {
    Note({.kind = Call::Scale, .target = {0, 0, x, y}});
    return RealSdl().scale(r, x, y);
}
}  // extern "C"

namespace {
using engine::render::Canvas;

// A software renderer on a surface of the canvas's size, with the window's texture policy: the
// frames measured are the window's (a screenshot's policy names every picture in a pass of its own
// first, which a window does only at a new scene's first frame).
struct Offscreen {
    engine::render::SdlLibraries libraries;
    engine::render::SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, Canvas::kWidth, Canvas::kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    engine::render::RendererPtr renderer{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<engine::render::SceneDrawer> drawer;
    Offscreen() {
        if (!renderer) return;
        canvas = std::make_unique<Canvas>(renderer.get(), engine::render::TextureCache::Policy::Settle);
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

enum class Screen { Office, Camera, Menu, Catch, Puzzle, Bar };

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
    if (screen == Screen::Menu || screen == Screen::Catch || screen == Screen::Puzzle ||
        screen == Screen::Bar) {
        const char* scene = screen == Screen::Menu     ? "MainMenu"
                            : screen == Screen::Catch  ? "MiniGame1"
                            : screen == Screen::Puzzle ? "MiniGame2"
                                                       : "MiniGame3";
        engine::SceneManager::LoadNow(scene);
        Step(screen == Screen::Menu ? 2 : 120);  // the mini-games: under way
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

void Scrub(std::vector<std::uint32_t>& pixels, SDL_Surface* surface) {
    pixels.resize(std::size_t(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&pixels[std::size_t(y) * surface->w],
                    static_cast<const char*>(surface->pixels) + y * surface->pitch,
                    std::size_t(surface->w) * 4);
}

// Draws the frame as the game does, and records its SDL calls for the floors.
struct RealScreen {
    Offscreen offscreen;
    std::vector<Call> calls;
    std::vector<std::uint32_t> picture;  // the game's frame
    bool ok = false;
    explicit RealScreen(Screen screen) {
        if (!offscreen.drawer || !Reach(screen)) return;
        // A few frames as the window plays them: every picture rasterised at its settled size, held
        // colours tinted.
        for (int i = 0; i < 2 * engine::render::TextureCache::kSettleFrames; ++i) {
            engine::Engine::Frame(1.0f / 60);
            offscreen.drawer->Draw(engine::SceneManager::Current());
        }
        recording = &calls;
        offscreen.drawer->Draw(engine::SceneManager::Current());
        recording = nullptr;
        Scrub(picture, offscreen.surface.get());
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
    const std::size_t rastersBefore = real.offscreen.canvas->textures().rasterCount();
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        real.offscreen.drawer->Draw(engine::SceneManager::Current());
        SDL_RenderPresent(real.offscreen.renderer.get());
        ++frames;
    }
    // Heap allocations of one whole frame of the window: the game's frame, its drawing and the
    // present (where the software renderer carries out the frame's copies).
    const long drawn = allocations.load();
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Frame(1.0f / 60);
        real.offscreen.drawer->Draw(engine::SceneManager::Current());
        SDL_RenderPresent(real.offscreen.renderer.get());
    }
    state.counters["draw_allocs"] = double(drawn - before) / double(std::max(frames, 1L));
    state.counters["frame_allocs"] = double(allocations.load() - drawn) / 60.0;
    state.counters["rasters"] = double(real.offscreen.canvas->textures().rasterCount() - rastersBefore);
    state.counters["calls"] = double(real.calls.size());
}

// Floor (a): each texture 1:1 at its own size where the frame drew it, blended only where the game
// blends it, no mods; the same fills; a clear only where the game cleared.
void FloorPicture(benchmark::State& state, Screen screen) {
    RealScreen real(screen);
    if (!real.ok) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    SDL_Renderer* r = real.offscreen.renderer.get();
    struct Draw {
        SDL_Texture* texture;
        SDL_Rect source, at;
        SDL_BlendMode blend;
        SDL_Color fill;
    };
    std::vector<Draw> draws;
    bool clears = false;
    // The surface is the canvas's size, so canvas units are pixels.
    std::map<SDL_Texture*, SDL_BlendMode> blends;
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_Color drawColor{};
    for (const Call& c : real.calls) {
        switch (c.kind) {
            case Call::Clear:
                clears = clears || draws.empty();
                break;
            case Call::DrawColor:
                drawColor = c.color;
                break;
            case Call::DrawBlend:
                drawBlend = c.blend;
                break;
            case Call::TextureBlend:
                blends[c.texture] = c.blend;
                break;
            case Call::Fill: {
                const SDL_Rect box{int(c.target.x), int(c.target.y), int(c.target.w), int(c.target.h)};
                draws.push_back({nullptr, {}, box, drawBlend, drawColor});
                break;
            }
            case Call::Geometry:
                if (!c.texture) {
                    const SDL_Rect box{int(c.target.x), int(c.target.y), int(c.target.w), int(c.target.h)};
                    draws.push_back({nullptr,
                                     {},
                                     box,
                                     c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                                     c.color});
                    break;
                }
                [[fallthrough]];
            case Call::Copy: {
                const SDL_Rect at{int(c.target.x), int(c.target.y), c.source.w, c.source.h};
                draws.push_back({c.texture,
                                 c.source,
                                 at,
                                 blends.count(c.texture) ? blends[c.texture] : SDL_BLENDMODE_BLEND,
                                 {}});
                break;
            }
            default:
                break;
        }
    }
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetClipRect(r, nullptr);
    for (const Draw& d : draws)
        if (d.texture) {
            RealSdl().textureColorMod(d.texture, 255, 255, 255);
            RealSdl().textureAlphaMod(d.texture, 255);
        }
    for (auto _ : state) {
        if (clears) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        for (const Draw& d : draws) {
            if (d.texture) {
                SDL_SetTextureBlendMode(d.texture, d.blend);
                SDL_RenderCopy(r, d.texture, &d.source, &d.at);
            } else {
                SDL_SetRenderDrawBlendMode(r, d.blend);
                SDL_SetRenderDrawColor(r, d.fill.r, d.fill.g, d.fill.b, d.fill.a);
                SDL_RenderFillRect(r, &d.at);
            }
        }
        SDL_RenderPresent(r);
    }
    state.counters["draws"] = double(draws.size());
}

// Floor (b): exactly the calls the game made, replayed through SDL.
void FloorCalls(benchmark::State& state, Screen screen) {
    RealScreen real(screen);
    if (!real.ok) {
        state.SkipWithError("the screen could not be built");
        return;
    }
    SDL_Renderer* r = real.offscreen.renderer.get();
    // Over a picture the game's frame cannot have left, so that every pixel must come from the replay.
    SDL_FillRect(real.offscreen.surface.get(), nullptr, 0xffff00ffu);
    Replay(r, real.calls);
    std::vector<std::uint32_t> replayed;
    Scrub(replayed, real.offscreen.surface.get());
    if (replayed != real.picture) {
        state.SkipWithError("the replay's frame differs from the game's");
        return;
    }
    for (auto _ : state) {
        Replay(r, real.calls);
        SDL_RenderPresent(r);
    }
    state.counters["calls"] = double(real.calls.size());
}

#define SCREEN(name)                                             \
    void BM_##name(benchmark::State& state) {                    \
        DrawReal(state, Screen::name);                           \
    }                                                            \
    void BM_##name##FloorA(benchmark::State& state) {            \
        FloorPicture(state, Screen::name);                       \
    }                                                            \
    void BM_##name##FloorB(benchmark::State& state) {            \
        FloorCalls(state, Screen::name);                         \
    }                                                            \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond);         \
    BENCHMARK(BM_##name##FloorA)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_##name##FloorB)->Unit(benchmark::kMillisecond);
SCREEN(Office)
SCREEN(Camera)
SCREEN(Menu)
SCREEN(Catch)
SCREEN(Puzzle)
SCREEN(Bar)
#undef SCREEN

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
        for (const char* name : {"Office", "Camera", "Menu", "Catch", "Puzzle", "Bar"}) {
            const double game = Median(std::string("BM_") + name),
                         a = Median(std::string("BM_") + name + "FloorA"),
                         b = Median(std::string("BM_") + name + "FloorB");
            if (game > 0 && a > 0 && b > 0)
                std::printf(
                    "%-6s %.2f ms: / floor (a) the picture 1:1 %.2f ms = %.2f; / floor (b) its calls "
                    "replayed "
                    "%.2f ms = %.2f\n",
                    name, game, a, game / a, b, game / b);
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
