#pragma once
// SDL is opened at its first call (SdlLibrary.cpp). A run that will open a window can have it opened
// on another thread meanwhile: the dynamic loader binds SDL's sixty libraries while the main thread
// reads the command line, the settings and the string tables, and the first SDL call then waits for
// that thread instead of loading SDL itself.
//
//   if (!headless) engine::LoadSdlAside();
namespace engine {

#ifdef __EMSCRIPTEN__
inline void LoadSdlAside() {}  // the page links SDL
#else
void LoadSdlAside();
#endif

}  // namespace engine
