// Loaded into a program with LD_PRELOAD by bench/first_frame.sh: writes the wall clock (nanoseconds
// since the epoch) to the file $FIRST_PRESENT_FILE once the program's first SDL_RenderPresent has
// returned, so the game and the bare window are timed to the same moment, their first picture, and
// not to their exit.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    real(renderer);
    if (!first) return;
    first = false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* file = std::getenv("FIRST_PRESENT_FILE"))
        if (std::FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(out);
        }
}
