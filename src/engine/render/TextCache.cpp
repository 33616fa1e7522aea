#include "engine/render/TextCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine::render {

std::string AssetsFontFolder() {
    return (Resources::assetsFolder() / "fonts").string();
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder)
    : renderer_(renderer), folder_(std::move(fontFolder)) {}

TextCache::~TextCache() {
    // Closing a font after SDL_ttf has shut down would crash; then the fonts are already gone with it.
    if (!TTF_WasInit())
        for (auto& [key, font] : fonts_) (void)font.release();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    const std::string file = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    // A FIFO or a folder in the font's place would hold the first text for ever.
    const auto kind = NotAFile(file);
    FontPtr font(kind ? nullptr : TTF_OpenFont(file.c_str(), pixelSize));
    if (!font && !warned_[bold]) {
        warned_[bold] = true;
        Log::Warning("Cannot open the font {}: {}; texts in it are not drawn", file,
                     kind ? fmt::format("it is {}, not a file", *kind) : std::string(TTF_GetError()));
    }
    TTF_Font* raw = font.get();
    if (font) fonts_.emplace(key, std::move(font));
    return raw;
}

int TextCache::LineHeight(const TextStyle& style) {
    TTF_Font* font = Font(style.pixelSize, style.bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

bool TextCache::Measure(const std::string& text, const TextStyle& style, int& width, int& height) {
    width = height = 0;
    if (text.empty()) return true;
    TTF_Font* font = Font(style.pixelSize, style.bold);
    if (!font) return false;
    if (style.wrapWidth <= 0 && text.find('\n') == std::string::npos)
        return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0;
    // Wrapped: SDL_ttf has no measure for it, so render and look (the result is cached by Get anyway).
    const CachedText* t = Get(text, style);
    if (!t) return false;
    width = t->width;
    height = t->height;
    return true;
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

void TextCache::EndFrame(long frame) {
    frame_ = frame;
    const bool keepScene = texts_.size() <= kSceneLabels;
    std::erase_if(texts_, [&](auto& kv) {
        if (keepScene && kv.second.lastUsed >= sceneStart_) return false;
        kv.second.tints.Forget(frame, kKeepFrames);
        return frame - kv.second.lastUsed > kKeepFrames;
    });
}

void TextCache::Clear() {
    texts_.clear();
    fonts_.clear();
}

}  // namespace engine::render
