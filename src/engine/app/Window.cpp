#include "engine/app/Window.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/Replay.h"
#include "engine/app/Systems.h"
#include "engine/app/TraceSession.h"
#include "engine/audio/device/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/render/Canvas.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Sdl.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {
using render::Canvas;
using render::SceneDrawer;

// Draws each frame of the window at the end of Engine::Frame.
struct WindowDraw final : FrameSystem {
    Canvas* canvas = nullptr;
    SceneDrawer* drawer = nullptr;
    void Tick() override {
        drawer->Draw(SceneManager::Current());
        SDL_RenderPresent(canvas->sdl());
    }
};

bool WritePng(SDL_Surface* surface, const std::string& pngPath) {
    const std::filesystem::path path(pngPath);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!render::WritePngFile(surface, pngPath, error)) {
        Log::Warning("Cannot write the screenshot {}: {}", pngPath, error);
        return false;
    }
    return true;
}

// Reads back what the window's renderer drew (the whole output, letterbox bars included).
bool ReadBackWindow(SDL_Renderer* renderer, const std::string& pngPath) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    render::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    // Read the whole output, not the letterboxed viewport.
    SDL_RenderSetViewport(renderer, nullptr);
    const int rc =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    if (rc != 0) {
        Log::Warning("Cannot read the window back: {}", SDL_GetError());
        return false;
    }
    return WritePng(surface.get(), pngPath);
}

// Whether the GL renderer's pictures are made by the CPU anyway (Mesa's llvmpipe, softpipe, swrast):
// SDL's own software renderer then starts far quicker, needs a fraction of the memory and draws as fast.
bool DrawnInSoftware(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
    // WebGL: how it is drawn is the browser's business, and there is no GL library to ask.
    (void)renderer;
    return false;
#endif
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// No GPU device node at all: every GL there would be a software one.
bool NoGpu() {
#ifdef __linux__
    std::error_code ec;
    return !std::filesystem::exists("/dev/dri", ec);
#else
    return false;
#endif
}

render::RendererPtr CreateRenderer(SDL_Window* window, bool vsync) {
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    auto software = [&] {
        // The window's surface goes straight to X11; without this hint SDL would present it through
        // a GL texture, which on a software GL costs what we just avoided.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return render::RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | sync));
    };
    // A renderer the player asked SDL for is theirs to have.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!chosen && NoGpu()) {
        Log::Info("No GPU; drawing in software");
        return software();
    }
    render::RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync));
    if (renderer && !chosen && DrawnInSoftware(renderer.get())) {
        Log::Info("OpenGL is drawn by the CPU here; drawing with SDL's software renderer instead");
        renderer.reset();
        return software();
    }
    if (renderer) return renderer;
    Log::Info("No accelerated renderer ({}); drawing in software", SDL_GetError());
    return software();
}
}  // namespace

std::string NoDisplayMessage(const std::string& reason) {
    return "brindlecote: no display to open a window on (" + reason +
           "); run `brindlecote --headless` to play without one";
}

namespace {
// Everything a window's run holds, from opening to closing. It lives on the heap because in the
// browser the frame loop is the page's (emscripten_set_main_loop): RunWindow returns to it before
// the first frame, and nothing of the run may live on RunWindow's stack. The members are in the
// order they are set up, so they are let go in the reverse one.
struct WindowRun {
    WindowOptions options;
    render::SubsystemHold video;
    TraceSession trace;
    // What the start does on another core while SDL opens the display (StartAside).
    std::thread aside;
    std::unique_ptr<render::SdlLibraries> libraries;
    render::SurfacePtr icon;
    std::vector<std::string> asideWarnings;
    render::WindowPtr window;
    render::RendererPtr renderer;
    bool vsynced = false;
    audio::AudioDevice sound;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<SceneDrawer> drawer;
    WindowDraw draw;
    ReplayRecorder recorder;
    std::unique_ptr<FrontEndInput> input;
    render::SubsystemHold pads;
    Uint64 frequency = 0, last = 0;
    long frames = 0;
    bool drawing = false;

    explicit WindowRun(const WindowOptions& o) : options(o) {}
    ~WindowRun() {
        if (aside.joinable()) aside.join();
        if (drawing) Engine::RemoveSystem(draw);
    }

    // Connecting to the display and Xlib's reading of the locale's compose table are most of any SDL
    // window's start. Meanwhile another thread loads SDL_image and SDL_ttf and rasterises the icon
    // (neither needs the display nor the engine), and the string tables are parsed.
    void StartAside();
    // Waits for that work and logs what it had to say.
    void JoinAside();

    // Sets the window up and loads the start scene; 0, or the status to exit with.
    int Open();
    // One turn of the loop: input, then a frame. False once the window is to close.
    bool Step();
    // Ends the trace and the recording and unloads the scene; the status to exit with.
    int Close();
};

void WindowRun::StartAside() {
    Localization::ParseAhead();
    const SpriteRef sprite =
        options.icon.empty() ? nullptr : Resources::LoadSprite(options.icon, Resources::Missing::Quiet);
    auto work = [this, file = sprite ? sprite->file : std::string()] {
        libraries = std::make_unique<render::SdlLibraries>(&asideWarnings);
        // Desktops scale the icon down for title bars and task lists; 128 pixels stays sharp in both.
        if (!file.empty()) icon = render::LoadImageSurface(file, 128, 128);
    };
#ifdef __EMSCRIPTEN__
    work();  // the page has no threads
#else
    try {
        aside = std::thread(work);
    } catch (const std::system_error&) {
        work();
    }
#endif
}

void WindowRun::JoinAside() {
    if (aside.joinable()) aside.join();
    for (const std::string& line : std::exchange(asideWarnings, {})) Log::Warning("{}", line);
}

int WindowRun::Open() {
    // SDL itself is loaded by this first call, before the other thread's libraries, which need it.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    StartAside();
    // The game expects touches as touches and the mouse as the mouse; we map both to the pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    video = render::SubsystemHold(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!video.ok() || SDL_GetNumVideoDisplays() < 1) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(SDL_GetError()).c_str());
        return 1;
    }
    // With no X11 or Wayland, SDL falls back to drivers that show nothing; a window there is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        std::fprintf(stderr, "%s\n",
                     NoDisplayMessage("only SDL's " + driver + " video driver is available").c_str());
        return 1;
    }
    // The trace opens with the lines held from the program's start (settings, analytics), as a headless
    // run's does; the window's and the sound device's own lines stay out of it, since a replay has
    // neither to log them.
    if (!trace.Open(options.tracePath)) return 2;
    trace.CopyLog(false);
    JoinAside();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen || Application::fullscreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window.reset(SDL_CreateWindow("Brindlecote", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 320), std::max(options.height, 180), flags));
    if (!window) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(SDL_GetError()).c_str());
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 320, 180);
    if (icon) SDL_SetWindowIcon(window.get(), icon.get());
    icon.reset();
    renderer = CreateRenderer(window.get(), options.vsync);
    if (!renderer) {
        std::fprintf(stderr, "brindlecote: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    // A software renderer's present does not wait for the screen, whatever its flags say.
    vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    Log::Info("Drawing with the {} renderer{}", info.name ? info.name : "?", vsynced ? ", vsync on" : "");

    // Input routing, tweens, contacts and audio (idempotent).
    InstallSystems();
    sound.Open(false);  // it plays from the first present on (Step)

    canvas = std::make_unique<Canvas>(renderer.get(), render::TextureCache::Policy::Settle);
    // The title's raster from the last start, instead of rasterising it before the first frame.
    if (const auto folder = CacheFolder(); !folder.empty()) {
        Log::Debug("Cache folder {}", folder.string());
        canvas->textures().SetDiskFolder((folder / "rasters").string());
    }
    drawer = std::make_unique<SceneDrawer>(*canvas);
    draw.canvas = canvas.get();
    draw.drawer = drawer.get();

    // From here on the run is as a headless one: seed, scene, then frames of recorded input.
    trace.CopyLog(true);
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    if (!options.recordPath.empty()) {
        if (!recorder.Open(options.recordPath, Replay::ForThisRun(seed, options.flags))) {
            std::fprintf(stderr, "brindlecote: --record: cannot write '%s'\n", options.recordPath.c_str());
            return 2;
        }
    }
    Random::Seed(seed);
    if (!options.startScene.empty() && !SceneManager::Current() &&
        !SceneManager::LoadNow(options.startScene)) {
        std::fprintf(stderr, "brindlecote: there is no scene named '%s'\n", options.startScene.c_str());
        return 1;
    }
    Engine::AddSystem(FrameStage::Draw, draw);
    drawing = true;
    Platform::SetSystemAccess(true);
    input = std::make_unique<FrontEndInput>(window.get(), renderer.get());
    input->ReportSize();
    Application::SetFullscreenHandler(
        [this](bool on) { SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); });

    frequency = SDL_GetPerformanceFrequency();
    last = SDL_GetPerformanceCounter();
    return 0;
}

bool WindowRun::Step() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (input->Handle(e) == FrontEndInput::Result::Quit) return false;
    if (Application::quitRequested()) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float delta = std::min(0.1f, float(double(now - last) / double(frequency)));
    last = now;
    if (options.beforeFrame) options.beforeFrame();
    recorder.EndFrame(delta);
    Engine::Frame(delta);
    ++frames;
    if (options.maxFrames > 0 && frames >= options.maxFrames) return false;
    if (frames == 1) {
        // The music's first blocks are decoded on the audio thread; until the first picture is up
        // that would take a core from it where every core is busy.
        sound.Play();
        // Game pads: the d-pad and the face buttons work the menus (FrontEndInput maps them to keys).
        // Opening them looks through the input devices, which the first picture need not wait for;
        // a pad plugged in already is announced at the next frame's input.
        pads = render::SubsystemHold(SDL_INIT_GAMECONTROLLER);
    }
#ifndef __EMSCRIPTEN__
    // Without vsync, keep to about 60 frames a second rather than spinning a core (the browser
    // paces its own loop to the screen).
    if (!vsynced) {
        const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
        if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
    }
#endif
    return true;
}

int WindowRun::Close() {
    trace.End(0);
    recorder.Close();
    if (!options.exitScreenshot.empty()) ReadBackWindow(renderer.get(), options.exitScreenshot);

    Engine::RemoveSystem(draw);
    drawing = false;
    Application::SetFullscreenHandler(nullptr);
    Platform::SetSystemAccess(false);
    SceneManager::UnloadCurrent();
    if (!trace.Close()) {
        std::fprintf(stderr, "brindlecote: --trace: cannot write '%s': the trace is incomplete\n",
                     options.tracePath.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int RunWindow(const WindowOptions& options) {
    auto run = std::make_unique<WindowRun>(options);
    if (const int status = run->Open(); status != 0) return status;
#ifdef __EMSCRIPTEN__
    // The page calls Step at each of its animation frames; RunWindow does not return here (the
    // browser's loop takes over), and the run is kept until the page closes.
    static std::unique_ptr<WindowRun> kept;
    kept = std::move(run);
    emscripten_set_main_loop_arg(
        [](void* p) {
            auto* r = static_cast<WindowRun*>(p);
            if (!r->Step()) {
                emscripten_cancel_main_loop();
                r->Close();
            }
        },
        kept.get(), 0, true);
    return 0;
#else
    while (run->Step()) {
    }
    return run->Close();
#endif
}

namespace {
// The screenshot path: a software renderer on a surface of the canvas's size, kept for the run so
// its textures are rasterised once (and the big ones not at all when the data folder has them).
struct Offscreen {
    render::SdlLibraries libraries;
    render::SurfacePtr surface;
    render::RendererPtr renderer;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<SceneDrawer> drawer;

    Offscreen() {
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, Canvas::kWidth, Canvas::kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer) return;
        canvas = std::make_unique<Canvas>(renderer.get(), render::TextureCache::Policy::Exact);
        // The window's raster folder: a screenshot copies the pictures' pixels instead of rasterising
        // them again.
        if (const auto folder = CacheFolder(); !folder.empty())
            canvas->textures().SetDiskFolder((folder / "rasters").string());
        drawer = std::make_unique<SceneDrawer>(*canvas);
    }
    ~Offscreen() {
        // Textures go before their renderer.
        drawer.reset();
        canvas.reset();
        renderer.reset();
    }
};
}  // namespace

bool SaveScreenshot(const std::string& pngPath, ScreenshotKind kind) {
    static Offscreen offscreen;
    if (!offscreen.drawer) {
        Log::Warning("Cannot draw a screenshot: {}", SDL_GetError());
        return false;
    }
    offscreen.canvas->SetLabelsOnly(kind == ScreenshotKind::LabelsOnly);
    offscreen.drawer->Draw(SceneManager::Current());
    if (kind == ScreenshotKind::LabelsOnly) return true;
    SDL_RenderFlush(offscreen.renderer.get());
    return WritePng(offscreen.surface.get(), pngPath);
}

}  // namespace engine
