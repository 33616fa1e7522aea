#include "engine/render/TextCache.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/render/Workers.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextLayout.h"

namespace engine::render {

std::string AssetsFontFolder() {
    return (Resources::assetsFolder() / "fonts").string();
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder)
    : renderer_(renderer), folder_(std::move(fontFolder)) {}

TextCache::~TextCache() {
    AwaitAll();
    // Closing a font after SDL_ttf has shut down would crash; then the fonts are already gone with it.
    if (!TTF_WasInit()) {
        for (auto& [key, font] : fonts_) (void)font.release();
        for (auto& font : measuring_) (void)font.release();
    }
}

namespace {
// FreeType's faces may be used on several threads at once, each face on one, but making and letting
// go of them touches the library they share.
std::mutex& FaceMaking() {
    static std::mutex m;
    return m;
}

TTF_Font* OpenFromBytes(const char* bytes, std::size_t size, int pixelSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return nullptr;
    std::lock_guard lock(FaceMaking());
    return TTF_OpenFontRW(rw, 1, pixelSize);  // SDL_ttf closes the stream with the face
}
}  // namespace

const TextCache::FontFile* TextCache::FontBytes(bool bold) {
    const std::string file = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    FontFile& bytes = fontFiles_[bold];
    if (!fontRead_[bold]) {
        fontRead_[bold] = true;
        // A FIFO or a folder in the font's place would hold the first text for ever.
        if (const auto kind = NotAFile(file)) {
            fontProblem_[bold] = fmt::format("it is {}, not a file", *kind);
        } else {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
            if (size > 0 && size <= std::numeric_limits<int>::max()) {
                bytes.data.reset(new char[std::size_t(size)]);  // left unset: the read fills it
                bytes.size = in.seekg(0).read(bytes.data.get(), size) ? std::size_t(size) : 0;
            }
        }
    }
    return bytes.size ? &bytes : nullptr;
}

TTF_Font* TextCache::OpenFace(int pixelSize, bool bold) {
    const FontFile* bytes = FontBytes(bold);
    TTF_Font* font = bytes ? OpenFromBytes(bytes->data.get(), bytes->size, pixelSize) : nullptr;
    if (!font && !warned_[bold]) {
        warned_[bold] = true;
        std::string problem = fontProblem_[bold];
        if (problem.empty()) problem = bytes ? TTF_GetError() : "it cannot be read";
        Log::Warning("Cannot open the font {}: {}; texts in it are not drawn",
                     folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"), problem);
    }
    return font;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    FontPtr font(OpenFace(pixelSize, bold));
    TTF_Font* raw = font.get();
    if (font) fonts_.emplace(key, std::move(font));
    return raw;
}

namespace {

// White on transparent, to be tinted when drawn.
SurfacePtr RenderLabel(TTF_Font* font, const std::string& text, TextAlign align, int wrapWidth) {
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                     Uint32(std::max(wrapWidth, 0))));
}

// Widths are kept for the one layout they are measured for: a line that fits is measured while the
// paragraph is broken and again when the lines are checked, and shaping it is the dear part.
class FontMetrics final : public TextMetrics {
  public:
    FontMetrics(std::function<TTF_Font*(int)> font) : font_(std::move(font)) {}
    float Width(std::string_view line, int size) override {
        if (line.empty()) return 0;
        std::pair<int, std::string> key(size, line);  // SDL_ttf takes a C string
        if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
        TTF_Font* f = font_(size);
        int w = 0, h = 0;
        if (!f) return 0;
        const float width = TTF_SizeUTF8(f, key.second.c_str(), &w, &h) == 0 ? float(w) : 0.0f;
        widths_.emplace(std::move(key), width);
        return width;
    }
    // As SDL_ttf sets lines: one font height, and a line skip for every further line.
    float Height(int lines, int size) override {
        TTF_Font* f = font_(size);
        if (!f || lines <= 0) return 0;
        return float(TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f));
    }

  private:
    std::function<TTF_Font*(int)> font_;
    std::map<std::pair<int, std::string>, float> widths_;
};

// At the label's own size the face that will draw it measures it, and the glyphs it loads serve the
// drawing too; smaller sizes, tried when the text does not fit, share one face whose size changes.
TextCache::Fitted FitLabel(const std::string& text, int size, bool wrap, int boxWidth, int boxHeight,
                           const std::function<TTF_Font*(int)>& own,
                           const std::function<TTF_Font*(int)>& measuring, long frame) {
    FontMetrics metrics([&](int s) { return s == size ? own(s) : measuring(s); });
    const TextFit fit =
        FitText(text, {float(std::max(boxWidth, 0)), float(std::max(boxHeight, 0))}, size, wrap, metrics);
    return {fit.Joined(), std::clamp(fit.size, TextCache::kMinPixelSize, TextCache::kMaxPixelSize), fit.fits,
            frame};
}

// One thread's faces of one style, made from the font's bytes as TextCache makes its own: one per
// size, and the one for measuring at other sizes. They are let go on the thread that made the job.
struct Faces {
    const char* bytes = nullptr;
    std::size_t byteCount = 0;
    std::map<int, FontPtr> bySize;
    FontPtr measuring;
    int measuringSize = 0;

    TTF_Font* At(int size) {
        size = std::clamp(size, TextCache::kMinPixelSize, TextCache::kMaxPixelSize);
        FontPtr& font = bySize[size];
        if (!font) font.reset(OpenFromBytes(bytes, byteCount, size));
        return font.get();
    }
    TTF_Font* Measuring(int size) {
        size = std::clamp(size, TextCache::kMinPixelSize, TextCache::kMaxPixelSize);
        if (!measuring) {
            if (!At(size)) return nullptr;
            measuring.reset(OpenFromBytes(bytes, byteCount, size));
            measuringSize = measuring ? size : 0;
        } else if (measuringSize != size) {
            measuringSize = TTF_SetFontSize(measuring.get(), size) == 0 ? size : 0;
            if (!measuringSize) return nullptr;
        }
        return measuring.get();
    }
};

}  // namespace

const CachedText* TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const KeyView view{text, size, style.bold, std::max(style.wrapWidth, 0), int(style.align)};
    auto it = texts_.find(view);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SurfacePtr surface;
    if (batch_)
        if (const auto pending = pendingMade_.find(view); pending != pendingMade_.end())
            Await(pending->second);
    if (const auto made = made_.find(view); made != made_.end()) {
        surface = std::move(made->second);
        made_.erase(made);
    } else {
        TTF_Font* font = Font(size, style.bold);
        if (!font) return nullptr;
        surface = RenderLabel(font, text, style.align, style.wrapWidth);
    }
    if (!surface) return nullptr;
    Upload up = UploadSurface(renderer_, surface.get());
    if (!up.texture) return nullptr;
    CachedText& t = texts_[Key{text, size, style.bold, std::max(style.wrapWidth, 0), int(style.align)}];
    t.texture = std::move(up.texture);
    t.width = surface->w;
    t.height = surface->h;
    t.lastUsed = frame_;
    return &t;
}

TTF_Font* TextCache::MeasuringFont(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    FontPtr& font = measuring_[bold];
    if (!font) {
        if (!Font(pixelSize, bold)) return nullptr;  // warns once
        font.reset(OpenFace(pixelSize, bold));
        if (!font) return nullptr;
        measuringSize_[bold] = pixelSize;
    } else if (measuringSize_[bold] != pixelSize) {
        measuringSize_[bold] = 0;
        if (TTF_SetFontSize(font.get(), pixelSize) != 0) return nullptr;
        measuringSize_[bold] = pixelSize;
    }
    return font.get();
}

const TextCache::Fitted& TextCache::Fit(const std::string& text, int pixelSize, bool bold, bool wrap,
                                        int boxWidth, int boxHeight) {
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const KeyView view{text, size, bold, std::max(boxWidth, 0) * 2 + int(wrap), std::max(boxHeight, 0)};
    auto it = fitted_.find(view);
    if (it == fitted_.end() && batch_)
        if (const auto pending = pendingFits_.find(view); pending != pendingFits_.end()) {
            Await(pending->second);
            it = fitted_.find(view);
        }
    if (it == fitted_.end()) {
        Fitted f{text, size, true, frame_};
        if (!text.empty() && MeasuringFont(size, bold))
            f = FitLabel(
                text, size, wrap, boxWidth, boxHeight, [&](int s) { return Font(s, bold); },
                [&](int s) { return MeasuringFont(s, bold); }, frame_);
        it = fitted_.emplace(Key{text, size, bold, view.wrap, view.align}, std::move(f)).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void TextCache::Want(const std::string& text, int pixelSize, bool bold, bool wrap, int boxWidth,
                     int boxHeight, TextAlign align) {
    if (text.empty()) return;
    wanted_.push_back({text, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), std::max(boxWidth, 0),
                       std::max(boxHeight, 0), bold, wrap, align});
}

// One job per style and size, each on one thread with faces of its own.
struct TextCache::Batch {
    struct Job {
        bool bold = false;
        int size = 0;
        std::vector<const Wanted*> labels;
        std::vector<std::optional<Fitted>> fits;  // known ones given, the others made
        std::vector<SurfacePtr> surfaces;
        Faces faces;
        bool taken = false;
    };
    std::vector<Wanted> wanted;
    std::vector<Job> jobs;
    long frame = 0;
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done;  // under mutex
    std::thread runner;

    void Run(std::size_t i) {
        Job& job = jobs[i];
        Faces& faces = job.faces;
        job.surfaces.resize(job.labels.size());
        for (std::size_t k = 0; k < job.labels.size(); ++k) {
            const Wanted& w = *job.labels[k];
            std::optional<Fitted>& fit = job.fits[k];
            if (!fit) {
                if (!faces.Measuring(w.size)) continue;
                fit = FitLabel(
                    w.text, w.size, w.wrap, w.boxWidth, w.boxHeight, [&](int s) { return faces.At(s); },
                    [&](int s) { return faces.Measuring(s); }, frame);
            }
            if (fit->text.empty()) continue;
            if (TTF_Font* face = faces.At(fit->pixelSize))
                job.surfaces[k] = RenderLabel(face, fit->text, w.align, 0);
        }
        std::lock_guard lock(mutex);
        done[i] = 1;
        doneChanged.notify_all();
    }
    ~Batch() {
        if (runner.joinable()) runner.join();
    }
};

void TextCache::MakeWanted() {
    AwaitAll();
    auto batch = std::make_unique<Batch>();
    batch->wanted = std::exchange(wanted_, {});
    batch->frame = frame_;
    std::vector<Batch::Job>& jobs = batch->jobs;
    for (const Wanted& w : batch->wanted) {
        const Key fitKey{w.text, w.size, w.bold, w.boxWidth * 2 + int(w.wrap), w.boxHeight};
        if (pendingFits_.count(fitKey)) continue;  // the same label twice
        std::optional<Fitted> fit;
        if (const auto known = fitted_.find(fitKey.View()); known != fitted_.end()) {
            const KeyView made{known->second.text, known->second.pixelSize, w.bold, 0, int(w.align)};
            if (known->second.text.empty() || texts_.find(made) != texts_.end() ||
                made_.find(made) != made_.end())
                continue;
            fit = known->second;
        }
        // Without the font Fit and Get find nothing made and say why, as they would have.
        if (!FontBytes(w.bold)) continue;
        auto job = std::find_if(jobs.begin(), jobs.end(),
                                [&](const Batch::Job& j) { return j.bold == w.bold && j.size == w.size; });
        if (job == jobs.end()) {
            job = jobs.emplace(jobs.end());
            job->bold = w.bold;
            job->size = w.size;
            job->faces.bytes = FontBytes(w.bold)->data.get();
            job->faces.byteCount = FontBytes(w.bold)->size;
        }
        pendingFits_.emplace(fitKey, std::size_t(job - jobs.begin()));
        if (fit)
            pendingMade_.emplace(Key{fit->text, fit->pixelSize, w.bold, 0, int(w.align)},
                                 std::size_t(job - jobs.begin()));
        job->labels.push_back(&w);
        job->fits.push_back(std::move(fit));
    }
    if (jobs.empty()) return;
    batch->done.assign(jobs.size(), 0);
    Batch& b = *batch;
    batch_ = std::move(batch);
    const auto all = [&b] { ForEachOnWorkers(b.jobs.size(), [&b](std::size_t i) { b.Run(i); }); };
    if (WorkerCount() > 1) {
        try {
            b.runner = std::thread(all);
            return;
        } catch (const std::system_error&) {
        }
    }
    all();  // no threads to be had: made here and now
}

void TextCache::Await(std::size_t i) {
    Batch& b = *batch_;
    Batch::Job& job = b.jobs[i];
    if (job.taken) return;
    {
        std::unique_lock lock(b.mutex);
        b.doneChanged.wait(lock, [&] { return b.done[i] != 0; });
    }
    job.taken = true;
    for (std::size_t k = 0; k < job.labels.size(); ++k) {
        const Wanted& w = *job.labels[k];
        if (!job.fits[k]) continue;
        const Fitted& fit = *job.fits[k];
        fitted_.try_emplace(Key{w.text, w.size, w.bold, w.boxWidth * 2 + int(w.wrap), w.boxHeight}, fit);
        if (job.surfaces[k])
            made_.try_emplace(Key{fit.text, fit.pixelSize, w.bold, 0, int(w.align)},
                              std::move(job.surfaces[k]));
    }
    // The faces stay for the frames to come, where the cache has none of that size yet; the others
    // go, while other jobs may still be making faces.
    for (auto& [size, face] : job.faces.bySize)
        if (face) fonts_.try_emplace({size, job.bold}, std::move(face));
    std::lock_guard lock(FaceMaking());
    job.faces = Faces{};
}

void TextCache::AwaitAll() {
    if (!batch_) return;
    for (std::size_t i = 0; i < batch_->jobs.size(); ++i) Await(i);
    batch_.reset();
    pendingFits_.clear();
    pendingMade_.clear();
}

void TextCache::EndFrame(long frame) {
    AwaitAll();
    made_.clear();  // made for this frame and not drawn in it
    frame_ = frame;
    const bool keepScene = texts_.size() <= kSceneLabels;
    std::erase_if(texts_, [&](auto& kv) {
        if (keepScene && kv.second.lastUsed >= sceneStart_) return false;
        kv.second.tints.Forget(frame, kKeepFrames);
        return frame - kv.second.lastUsed > kKeepFrames;
    });
    // Layouts go with their labels.
    const bool keepLayouts = fitted_.size() <= kSceneLabels;
    std::erase_if(fitted_, [&](auto& kv) {
        if (keepLayouts && kv.second.lastUsed >= sceneStart_) return false;
        return frame - kv.second.lastUsed > kKeepFrames;
    });
}

void TextCache::Clear() {
    AwaitAll();
    texts_.clear();
    fitted_.clear();
    wanted_.clear();
    made_.clear();
    for (auto& f : measuring_) f.reset();
    measuringSize_[0] = measuringSize_[1] = 0;
    fonts_.clear();
}

}  // namespace engine::render
