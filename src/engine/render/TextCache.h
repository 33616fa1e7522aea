#pragma once
// Rendered text for one SDL renderer: SDL_ttf draws each distinct label once, white on transparent,
// and the texture is tinted when it is drawn. Fonts are the game's own, under assets/fonts/.
//
//   TextCache texts(renderer, AssetsFontFolder());
//   const CachedText* t = texts.Get("06:00", {.pixelSize = 48, .bold = true});
//   SDL_SetTextureColorMod(t->texture.get(), 255, 80, 40);   // then copy it at t->width × t->height
//   texts.EndFrame(frame);   // forgets labels of earlier scenes that have not been drawn for a while
//
// A missing font file logs one warning; texts are then skipped, never a crash.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/Sdl.h"
#include "engine/render/Tints.h"

namespace engine::render {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    TextAlign align = TextAlign::Left;
};

struct CachedText {
    TexturePtr texture;
    int width = 0;  // pixels
    int height = 0;
    long lastUsed = 0;
    mutable Tints tints;  // coloured copies (software renderer)
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, std::string fontFolder);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's texture; null for an empty text or when the font cannot be used.
    const CachedText* Get(const std::string& text, const TextStyle& style);
    // The label laid out for a box of boxWidth × boxHeight pixels (0: unbounded) by engine::FitText,
    // from the font's own measures: the pixel size, the lines joined by '\n' (drawn with a wrap width
    // of 0), and whether it fits. Cached like the textures.
    struct Fitted {
        std::string text;
        int pixelSize = 0;
        bool fits = true;
        long lastUsed = 0;
    };
    const Fitted& Fit(const std::string& text, int pixelSize, bool bold, bool wrap, int boxWidth,
                      int boxHeight);
    // Labels about to be drawn, told ahead (Want, with what Fit and Get will be asked) and then
    // fitted and rendered together on worker threads (MakeWanted, which returns at once): a screen's
    // first frame draws dozens, each fitted at one or more sizes and hinted glyph by glyph, while the
    // frame's pictures are being made. Fit and Get then wait for the label they are asked for, if it
    // is not made yet, and find it as they would have made it; they only upload the pixels. The
    // frame's end waits for the rest.
    void Want(const std::string& text, int pixelSize, bool bold, bool wrap, int boxWidth, int boxHeight,
              TextAlign align);
    void MakeWanted();
    void EndFrame(long frame);
    // A new scene is drawn from this frame on: its labels are kept for its life (at most kSceneLabels
    // of them); labels only earlier scenes drew go once undrawn for kKeepFrames.
    void NewScene() { sceneStart_ = frame_; }
    void Clear();
    std::size_t textCount() const { return texts_.size(); }

    static constexpr long kKeepFrames = 120;
    static constexpr std::size_t kSceneLabels = 1024;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 512;

  private:
    TTF_Font* Font(int pixelSize, bool bold);
    // A face of the style at the size, read from the font file's bytes in memory: FreeType reads a
    // face in many small pieces, each a seek and a read of the file when it is opened from disk.
    TTF_Font* OpenFace(int pixelSize, bool bold);
    struct FontFile {
        std::unique_ptr<char[]> data;  // not a string: its bytes would be zeroed before being read
        std::size_t size = 0;
    };
    // The font file's bytes, read at the first call; null when it cannot be (OpenFace says why).
    const FontFile* FontBytes(bool bold);
    // One font per style whose size is changed to measure at any size without opening a face each.
    TTF_Font* MeasuringFont(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    std::string folder_;
    // The bytes of the regular and the bold font, read at their first use; the faces read them, so
    // they are let go after every face.
    FontFile fontFiles_[2];
    bool fontRead_[2] = {false, false};
    std::string fontProblem_[2];
    std::map<std::pair<int, bool>, FontPtr> fonts_;
    bool warned_[2] = {false, false};
    // Looked up by a view of the text, so a label drawn every frame is not copied every frame.
    struct KeyView {
        std::string_view text;
        int size;
        bool bold;
        int wrap, align;
        auto Tie() const { return std::tie(text, size, bold, wrap, align); }
    };
    struct Key {
        std::string text;
        int size;
        bool bold;
        int wrap, align;
        KeyView View() const { return {text, size, bold, wrap, align}; }
    };
    struct KeyLess {
        using is_transparent = void;
        static KeyView V(const Key& k) { return k.View(); }
        static KeyView V(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return V(a).Tie() < V(b).Tie();
        }
    };
    std::map<Key, CachedText, KeyLess> texts_;
    // Layouts, keyed as the textures are with the box in place of the wrap width and alignment.
    std::map<Key, Fitted, KeyLess> fitted_;
    struct Wanted {
        std::string text;
        int size, boxWidth, boxHeight;
        bool bold, wrap;
        TextAlign align;
    };
    std::vector<Wanted> wanted_;
    // Rendered by MakeWanted and not uploaded yet, keyed as the textures are.
    std::map<Key, SurfacePtr, KeyLess> made_;
    // The labels being made: their jobs, and which job each layout and texture comes from.
    struct Batch;
    std::unique_ptr<Batch> batch_;
    std::map<Key, std::size_t, KeyLess> pendingFits_, pendingMade_;
    void Await(std::size_t job);  // takes the job's labels and faces once it is done
    void AwaitAll();
    FontPtr measuring_[2];
    // The size each measuring font is set to: setting a size, even the same one, empties SDL_ttf's
    // glyph cache, and every glyph of the next measure is then loaded and hinted again.
    int measuringSize_[2] = {0, 0};
    long frame_ = 0;
    long sceneStart_ = 0;
};

// assets/fonts of this build.
std::string AssetsFontFolder();

}  // namespace engine::render
