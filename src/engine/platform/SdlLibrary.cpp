/*
 * Defines functions under the names of SDL and its companions that pass each call to the real
 * library. The first call of a forwarder goes to Symbol, which has Load open the library and then
 * looks the function up; the pointer is kept in a static, so later calls go straight through. All
 * forwarders of one library share its Library record, whose once flag lets a single thread open it
 * while others wait. LoadSdlAside may start that work early, but nothing depends on it having been
 * called. A failed load or lookup ends the process, so no forwarder ever holds a null pointer.
 */
#ifndef __EMSCRIPTEN__  // the web build links SDL and its companions into the page
// SDL, SDL_image and SDL_ttf, opened at their first call instead of linked. Debian's SDL names some
// sixty libraries of its own (X11, Wayland, PulseAudio, ALSA and what they need), all bound at load,
// and SDL_image and SDL_ttf bring TIFF, WebP, JPEG, FreeType and HarfBuzz: linking them made the
// dynamic loader the largest cost of every start, a headless run that draws nothing included.
// These are the functions the engine calls, with SDL's own signatures (the headers check them),
// each forwarding to the library's. A call the engine adds fails to link until it is listed here.
//
// The functions are found with RTLD_NEXT, as a linked library's would be: a library preloaded
// before SDL's (bench/first_present.cpp) and a program that defines some of them itself
// (bench/draw_bench.cpp; these definitions are weak) still come first.
#include "engine/platform/SdlLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The once flag and the atomic make a record impossible to copy, so it is passed by reference and
// each library has exactly one.
struct Library {
    const char* file;
    std::once_flag once{};
    // Read outside the once flag, possibly while another thread is loading, hence atomic. While it
    // is false, the IF_LOADED functions return ret(): TTF_WasInit answers 0 and TTF_Quit does
    // nothing. It records only loads made through Load, so SDL arriving as a dependency of
    // SDL_image does not set sdl's flag.
    std::atomic<bool> loaded{false};
};
// The names carry the ABI number because the plain .so names usually come with development
// packages only. The records are initialised with constants, before any code runs, so even a
// static initialiser elsewhere can call a forwarder.
Library sdl{"libSDL2-2.0.so.0"}, image{"libSDL2_image-2.0.so.0"}, ttf{"libSDL2_ttf-2.0.so.0"};

// Without the library there is no window, sound or text to fall back to: the program stops, as
// the dynamic loader stopped it when the library was linked.
[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "brindlecote: %s\n", what);
    // _exit flushes no stdio buffers, so the message is pushed out first. It also skips atexit
    // handlers and static destructors, which matters when the failure is met on the loading thread
    // while the main thread is still running.
    std::fflush(stderr);
    ::_exit(127);
}

void Load(Library& library) {
    // A thread that arrives while another is loading waits here until dlopen is done, so on return
    // the library is open for every caller. Later calls pass straight through.
    std::call_once(library.once, [&library] {
        // RTLD_GLOBAL is what lets the RTLD_NEXT lookup in Symbol find the library's functions; a
        // locally opened library would stay out of that search. RTLD_NOW binds everything at once,
        // so an unresolved symbol shows up here and not in the middle of a run. The handle is
        // dropped and never closed, which keeps the stored function pointers valid until the
        // process ends.
        if (!dlopen(library.file, RTLD_NOW | RTLD_GLOBAL)) Missing(dlerror());
        library.loaded = true;
    });
}

void* Symbol(Library& library, const char* name) {
    // Must come before the lookup: until the library is open there may be no next definition to
    // find.
    Load(library);
    // RTLD_NEXT starts searching after the object this code is in. A search from the beginning
    // could return the forwarder itself, which would then call itself without end.
    void* fn = dlsym(RTLD_NEXT, name);
    // An installed library older than the headers can lack a function. That is noticed at the
    // first call of the function, not when the library opens.
    if (!fn) Missing(dlerror());
    return fn;
}

}  // namespace

// Opens SDL only; SDL_image and SDL_ttf still wait for their first call. An SDL call made
// meanwhile waits in Load for this thread instead of opening the library a second time. If SDL is
// missing, the process ends from here, even if it would never have called SDL.
void engine::LoadSdlAside() {
    try {
        // Detached because destroying a thread object that is still joinable calls std::terminate.
        // The lambda captures nothing and uses only the static record, so it doesn't depend on
        // this function's frame.
        std::thread([] { Load(sdl); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: SDL loads at its first call, as it would have.
    }
}

// One line per function, as its declaration reads in SDL's headers.
// clang-format off
#define FORWARD(library, ret, name, params, args)                                                  \
    extern "C" __attribute__((weak)) ret name params {                                              \
        static const auto fn = reinterpret_cast<decltype(&name)>(Symbol(library, #name));          \
        return fn args;                                                                              \
    }
// Shutting down, or asking whether it started, loads nothing that was never loaded.
#define IF_LOADED(library, ret, name, params, args)                                                \
    extern "C" __attribute__((weak)) ret name params {                                              \
        if (!library.loaded) return ret();                                                           \
        static const auto fn = reinterpret_cast<decltype(&name)>(Symbol(library, #name));          \
        return fn args;                                                                              \
    }

// This line becomes a weak SDL_CloseAudioDevice whose static fn is set from Symbol(sdl,
// "SDL_CloseAudioDevice") at the first call, once even if several threads call together. The
// parentheses around the parameters keep their commas from splitting the macro's arguments. A
// return type or parameter list that disagrees with SDL's header doesn't compile, but the library
// named first is not checked. Use IF_LOADED only where ret() is a right answer for a library that
// was never opened.
FORWARD(sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
FORWARD(sdl, int, SDL_ConvertPixels, (int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format, void* dst, int dst_pitch), (width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch))
FORWARD(sdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface* src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
FORWARD(sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format))
FORWARD(sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags))
FORWARD(sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface* surface), (surface))
FORWARD(sdl, SDL_Texture*, SDL_CreateTexture, (SDL_Renderer* renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
FORWARD(sdl, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer* renderer, SDL_Surface* surface), (renderer, surface))
FORWARD(sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
FORWARD(sdl, void, SDL_Delay, (Uint32 ms), (ms))
FORWARD(sdl, void, SDL_DestroyRenderer, (SDL_Renderer* renderer), (renderer))
FORWARD(sdl, void, SDL_DestroyTexture, (SDL_Texture* texture), (texture))
FORWARD(sdl, void, SDL_DestroyWindow, (SDL_Window* window), (window))
FORWARD(sdl, int, SDL_FillRect, (SDL_Surface* dst, const SDL_Rect* rect, Uint32 color), (dst, rect, color))
FORWARD(sdl, void, SDL_FreeSurface, (SDL_Surface* surface), (surface))
FORWARD(sdl, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
FORWARD(sdl, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
FORWARD(sdl, const char*, SDL_GetCurrentAudioDriver, (), ())
FORWARD(sdl, const char*, SDL_GetCurrentVideoDriver, (), ())
FORWARD(sdl, const char*, SDL_GetError, (), ())
FORWARD(sdl, const char*, SDL_GetHint, (const char* name), (name))
FORWARD(sdl, int, SDL_GetNumVideoDisplays, (), ())
FORWARD(sdl, Uint64, SDL_GetPerformanceCounter, (), ())
FORWARD(sdl, Uint64, SDL_GetPerformanceFrequency, (), ())
FORWARD(sdl, int, SDL_GetRendererInfo, (SDL_Renderer* renderer, SDL_RendererInfo* info), (renderer, info))
FORWARD(sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer* renderer, int* w, int* h), (renderer, w, h))
FORWARD(sdl, Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window))
FORWARD(sdl, void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
FORWARD(sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
FORWARD(sdl, SDL_bool, SDL_IntersectRect, (const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result), (A, B, result))
FORWARD(sdl, SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
FORWARD(sdl, int, SDL_LockSurface, (SDL_Surface* surface), (surface))
FORWARD(sdl, int, SDL_LockTexture, (SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch), (texture, rect, pixels, pitch))
FORWARD(sdl, Uint32, SDL_MapRGBA, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (format, r, g, b, a))
FORWARD(sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice, (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes), (device, iscapture, desired, obtained, allowed_changes))
FORWARD(sdl, int, SDL_OpenURL, (const char* url), (url))
FORWARD(sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
FORWARD(sdl, int, SDL_PollEvent, (SDL_Event* event), (event))
FORWARD(sdl, int, SDL_QueryTexture, (SDL_Texture* texture, Uint32* format, int* access, int* w, int* h), (texture, format, access, w, h))
IF_LOADED(sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
FORWARD(sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
FORWARD(sdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode))
FORWARD(sdl, int, SDL_RWclose, (SDL_RWops* context), (context))
FORWARD(sdl, Sint64, SDL_RWseek, (SDL_RWops* context, Sint64 offset, int whence), (context, offset, whence))
FORWARD(sdl, int, SDL_RenderClear, (SDL_Renderer* renderer), (renderer))
FORWARD(sdl, int, SDL_RenderCopyF, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect), (renderer, texture, srcrect, dstrect))
FORWARD(sdl, int, SDL_RenderFillRectF, (SDL_Renderer* renderer, const SDL_FRect* rect), (renderer, rect))
FORWARD(sdl, int, SDL_RenderFlush, (SDL_Renderer* renderer), (renderer))
FORWARD(sdl, int, SDL_RenderGeometry, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices, const int* indices, int num_indices), (renderer, texture, vertices, num_vertices, indices, num_indices))
FORWARD(sdl, void, SDL_RenderGetClipRect, (SDL_Renderer* renderer, SDL_Rect* rect), (renderer, rect))
FORWARD(sdl, void, SDL_RenderGetScale, (SDL_Renderer* renderer, float* scaleX, float* scaleY), (renderer, scaleX, scaleY))
FORWARD(sdl, SDL_bool, SDL_RenderIsClipEnabled, (SDL_Renderer* renderer), (renderer))
FORWARD(sdl, void, SDL_RenderPresent, (SDL_Renderer* renderer), (renderer))
FORWARD(sdl, int, SDL_RenderReadPixels, (SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch), (renderer, rect, format, pixels, pitch))
FORWARD(sdl, int, SDL_RenderSetClipRect, (SDL_Renderer* renderer, const SDL_Rect* rect), (renderer, rect))
FORWARD(sdl, int, SDL_RenderSetLogicalSize, (SDL_Renderer* renderer, int w, int h), (renderer, w, h))
FORWARD(sdl, int, SDL_RenderSetViewport, (SDL_Renderer* renderer, const SDL_Rect* rect), (renderer, rect))
FORWARD(sdl, void, SDL_RenderWindowToLogical, (SDL_Renderer* renderer, int windowX, int windowY, float* logicalX, float* logicalY), (renderer, windowX, windowY, logicalX, logicalY))
FORWARD(sdl, int, SDL_SetClipboardText, (const char* text), (text))
FORWARD(sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
FORWARD(sdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer* renderer, SDL_BlendMode blendMode), (renderer, blendMode))
FORWARD(sdl, int, SDL_SetRenderDrawColor, (SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
FORWARD(sdl, int, SDL_SetTextureAlphaMod, (SDL_Texture* texture, Uint8 alpha), (texture, alpha))
FORWARD(sdl, int, SDL_SetTextureBlendMode, (SDL_Texture* texture, SDL_BlendMode blendMode), (texture, blendMode))
FORWARD(sdl, int, SDL_SetTextureColorMod, (SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b))
FORWARD(sdl, int, SDL_SetWindowFullscreen, (SDL_Window* window, Uint32 flags), (window, flags))
FORWARD(sdl, void, SDL_SetWindowIcon, (SDL_Window* window, SDL_Surface* icon), (window, icon))
FORWARD(sdl, void, SDL_SetWindowMinimumSize, (SDL_Window* window, int min_w, int min_h), (window, min_w, min_h))
FORWARD(sdl, int, SDL_SoftStretchLinear, (SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect), (src, srcrect, dst, dstrect))
FORWARD(sdl, void, SDL_UnlockSurface, (SDL_Surface* surface), (surface))
FORWARD(sdl, void, SDL_UnlockTexture, (SDL_Texture* texture), (texture))
FORWARD(sdl, int, SDL_UpdateTexture, (SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch), (texture, rect, pixels, pitch))
FORWARD(sdl, char*, SDL_getenv, (const char* name), (name))

FORWARD(image, int, IMG_Init, (int flags), (flags))
FORWARD(image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops* src, int width, int height), (src, width, height))
FORWARD(image, SDL_Surface*, IMG_Load_RW, (SDL_RWops* src, int freesrc), (src, freesrc))
IF_LOADED(image, void, IMG_Quit, (), ())

FORWARD(ttf, void, TTF_CloseFont, (TTF_Font* font), (font))
FORWARD(ttf, int, TTF_FontHeight, (const TTF_Font* font), (font))
FORWARD(ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
FORWARD(ttf, int, TTF_Init, (), ())
FORWARD(ttf, TTF_Font*, TTF_OpenFontRW, (SDL_RWops* src, int freesrc, int ptsize), (src, freesrc, ptsize))
IF_LOADED(ttf, void, TTF_Quit, (), ())
FORWARD(ttf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped, (TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength), (font, text, fg, wrapLength))
FORWARD(ttf, int, TTF_SetFontSize, (TTF_Font* font, int ptsize), (font, ptsize))
FORWARD(ttf, void, TTF_SetFontWrappedAlign, (TTF_Font* font, int align), (font, align))
FORWARD(ttf, int, TTF_SizeUTF8, (TTF_Font* font, const char* text, int* w, int* h), (font, text, w, h))
IF_LOADED(ttf, int, TTF_WasInit, (), ())
// clang-format on

extern "C" __attribute__((weak)) int SDL_SetError(const char* fmt, ...) {
    // Written by hand because a variable argument list cannot be passed on to another variadic
    // function as the macros pass theirs. Setting an error opens SDL if nothing has yet.
    static const auto fn = reinterpret_cast<decltype(&SDL_SetError)>(Symbol(sdl, "SDL_SetError"));
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // The result is cut to fit, at most 1023 characters and the terminating null.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // The finished text goes through "%s" so that it isn't read as a format again: "%d%% done"
    // with 50 gives "50% done", where "% d" would itself count as a conversion and read an
    // argument that isn't there.
    return fn("%s", text);
}

#undef FORWARD
#undef IF_LOADED
#endif
