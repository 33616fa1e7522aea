#pragma once
// Owning holders for SDL handles: a unique_ptr with a deleter per SDL type, so nothing SDL creates
// outlives its owner or is freed twice.
//
//   render::SurfacePtr s(IMG_Load(path));           // freed with SDL_FreeSurface when s goes
//   render::TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
//   if (!t) Log::Warning("texture: {}", SDL_GetError());
//
// Subsystems are initialised once through SdlLibraries (TTF and IMG); its Acquire is reference counted
// so the window and the screenshot path may both hold it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::render {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_RWops* p) const { SDL_RWclose(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// An SDL subsystem (SDL_INIT_VIDEO, SDL_INIT_AUDIO...) held for the holder's lifetime.
class SubsystemHold {
  public:
    SubsystemHold() = default;
    explicit SubsystemHold(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    SubsystemHold(SubsystemHold&& o) noexcept : flags_(o.flags_) { o.flags_ = 0; }
    SubsystemHold& operator=(SubsystemHold&& o) noexcept {
        if (this != &o) {
            Release();
            flags_ = o.flags_;
            o.flags_ = 0;
        }
        return *this;
    }
    ~SubsystemHold() { Release(); }
    bool ok() const { return flags_ != 0; }

  private:
    void Release() {
        if (flags_) SDL_QuitSubSystem(flags_);
        flags_ = 0;
    }
    Uint32 flags_ = 0;
};

// SDL_ttf and SDL_image, initialised while at least one holder lives. Made on another thread (the
// window loads them while SDL opens the display), it leaves its warnings in `warnings` for the
// caller to log, since the log is the main thread's.
class SdlLibraries {
  public:
    explicit SdlLibraries(std::vector<std::string>* warnings = nullptr);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

}  // namespace engine::render
