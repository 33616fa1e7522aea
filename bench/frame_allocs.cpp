// Loaded into a windowed program with LD_PRELOAD by bench/frame_allocs.sh: counts the heap
// allocations (malloc, calloc, realloc and the aligned forms, so operator new too) that the program's
// main thread makes in each frame, a frame being the turn of the loop that ends with an
// SDL_RenderPresent. The first $FRAME_ALLOCS_SKIP frames (default 120: the first pictures rasterised,
// the first texts laid out) are left out, and so is whatever comes after the last present (closing).
// At exit it writes to $FRAME_ALLOCS_FILE the frames counted, the allocations, the busiest frames and,
// with FRAME_ALLOCS_STACKS=1, every distinct call stack that allocated with its count (as
// "module+offset" addresses, which the script resolves). Other threads' allocations (the sound
// device's) are counted apart.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

constexpr int kDepth = 20;
constexpr int kPending = 512;  // stacks held for the frame under way
constexpr int kStacks = 8192;  // distinct stacks kept
constexpr int kBusiest = 16;

struct Stack {
    void* frames[kDepth];
    int depth = 0;
    long count = 0;
};

bool started = false;  // the first present has been seen
pthread_t mainThread;
long skip = 120;
bool stacks = false;
long frame = 0;       // presents seen
long current = 0;     // the main thread's allocations in the frame under way
long counted = 0;     // frames counted
long total = 0;       // their allocations
long framesWith = 0;  // counted frames with any
std::atomic<long> others{0};
struct Busy {
    long frame, count;
} busiest[kBusiest];
Stack pending[kPending];
int pendingCount = 0;
Stack table[kStacks];
int tableCount = 0;
thread_local bool inside = false;

void Note() {
    if (!started) return;
    if (!pthread_equal(pthread_self(), mainThread)) {
        others.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    ++current;
    if (!stacks || inside || frame < skip || pendingCount == kPending) return;
    inside = true;
    Stack& s = pending[pendingCount++];
    s.depth = backtrace(s.frames, kDepth);
    inside = false;
}

void Commit(const Stack& s) {
    for (int i = 0; i < tableCount; ++i)
        if (table[i].depth == s.depth &&
            std::memcmp(table[i].frames, s.frames, sizeof(void*) * s.depth) == 0) {
            ++table[i].count;
            return;
        }
    if (tableCount == kStacks) return;
    table[tableCount] = s;
    table[tableCount++].count = 1;
}

void EndFrame() {
    if (frame >= skip) {
        ++counted;
        total += current;
        if (current > 0) ++framesWith;
        int least = 0;
        for (int i = 1; i < kBusiest; ++i)
            if (busiest[i].count < busiest[least].count) least = i;
        if (current > busiest[least].count) busiest[least] = {frame, current};
        for (int i = 0; i < pendingCount; ++i) Commit(pending[i]);
    }
    pendingCount = 0;
    current = 0;
    ++frame;
}

void Report() {
    const char* path = std::getenv("FRAME_ALLOCS_FILE");
    std::FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out) return;
    std::fprintf(out, "frames %ld\nallocations %ld\nper_frame %.4f\nframes_with %ld\nother_threads %ld\n",
                 counted, total, counted ? double(total) / double(counted) : 0.0, framesWith, others.load());
    for (const Busy& b : busiest)
        if (b.count > 0) std::fprintf(out, "busy frame %ld: %ld\n", b.frame, b.count);
    for (int i = 0; i < tableCount; ++i) {
        std::fprintf(out, "stack %ld", table[i].count);
        for (int d = 1; d < table[i].depth; ++d) {  // the first is Note's caller in this library
            Dl_info info{};
            if (dladdr(table[i].frames[d], &info) && info.dli_fname)
                std::fprintf(
                    out, " %s+0x%lx", info.dli_fname,
                    static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(table[i].frames[d]) -
                                               reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1));
        }
        std::fputc('\n', out);
    }
    if (out != stderr) std::fclose(out);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Note();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size) {
    Note();
    *p = __libc_memalign(alignment, size);
    return *p ? 0 : 12;  // ENOMEM
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    if (!started) {
        if (const char* s = std::getenv("FRAME_ALLOCS_SKIP")) skip = std::atol(s);
        stacks = std::getenv("FRAME_ALLOCS_STACKS") != nullptr;
        if (stacks) {
            void* warm[4];
            backtrace(warm, 4);  // its first call loads the unwinder, which allocates
        }
        mainThread = pthread_self();
        std::atexit(Report);
        started = true;
        return;
    }
    EndFrame();
}

}  // extern "C"
