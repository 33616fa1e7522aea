#include "engine/render/TextCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextLayout.h"

namespace engine::render {

std::string AssetsFontFolder() {
    return (Resources::assetsFolder() / "fonts").string();
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder)
    : renderer_(renderer), folder_(std::move(fontFolder)) {}

TextCache::~TextCache() {
    // Closing a font after SDL_ttf has shut down would crash; then the fonts are already gone with it.
    if (!TTF_WasInit()) {
        for (auto& [key, font] : fonts_) (void)font.release();
        for (auto& font : measuring_) (void)font.release();
    }
}

TTF_Font* TextCache::OpenFace(int pixelSize, bool bold) {
    const std::string file = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    std::string& bytes = fontFiles_[bold];
    std::string problem;
    if (!fontRead_[bold]) {
        fontRead_[bold] = true;
        // A FIFO or a folder in the font's place would hold the first text for ever.
        if (const auto kind = NotAFile(file)) {
            problem = fmt::format("it is {}, not a file", *kind);
        } else {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
            if (size > 0 && size <= std::numeric_limits<int>::max()) {
                bytes.resize(std::size_t(size));
                if (!in.seekg(0).read(bytes.data(), size)) bytes.clear();
            }
        }
    }
    TTF_Font* font = nullptr;
    if (!bytes.empty())
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size())))
            font = TTF_OpenFontRW(rw, 1, pixelSize);  // SDL_ttf closes the stream with the face
    if (!font && !warned_[bold]) {
        warned_[bold] = true;
        if (problem.empty()) problem = bytes.empty() ? std::string("it cannot be read") : TTF_GetError();
        Log::Warning("Cannot open the font {}: {}; texts in it are not drawn", file, problem);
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

const CachedText* TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const KeyView view{text, size, style.bold, std::max(style.wrapWidth, 0), int(style.align)};
    auto it = texts_.find(view);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(size, style.bold);
    if (!font) return nullptr;
    const int align = style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                      : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(font, align);
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      Uint32(std::max(style.wrapWidth, 0))));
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

namespace {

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

}  // namespace

const TextCache::Fitted& TextCache::Fit(const std::string& text, int pixelSize, bool bold, bool wrap,
                                        int boxWidth, int boxHeight) {
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const KeyView view{text, size, bold, std::max(boxWidth, 0) * 2 + int(wrap), std::max(boxHeight, 0)};
    auto it = fitted_.find(view);
    if (it == fitted_.end()) {
        Fitted f{text, size, true, frame_};
        if (!text.empty() && MeasuringFont(size, bold)) {
            // At the label's own size the font that will draw it measures it, and the glyphs it loads
            // serve the drawing too; smaller sizes, tried when the text does not fit, share one font.
            FontMetrics metrics(
                [this, bold, size](int s) { return s == size ? Font(s, bold) : MeasuringFont(s, bold); });
            const TextFit fit = FitText(text, {float(std::max(boxWidth, 0)), float(std::max(boxHeight, 0))},
                                        size, wrap, metrics);
            f = {fit.Joined(), std::clamp(fit.size, kMinPixelSize, kMaxPixelSize), fit.fits, frame_};
        }
        it = fitted_.emplace(Key{text, size, bold, view.wrap, view.align}, std::move(f)).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void TextCache::EndFrame(long frame) {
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
    texts_.clear();
    fitted_.clear();
    for (auto& f : measuring_) f.reset();
    measuringSize_[0] = measuringSize_[1] = 0;
    fonts_.clear();
}

}  // namespace engine::render
