#pragma once
// Drawing on the 1920 × 1080 logical canvas of one SDL renderer: pictures (tint, alpha, rotation,
// horizontal / vertical / radial fill), texts and plain rectangles. The window and the screenshot
// path each own a Canvas and draw the scene through the same calls.
//
//   Canvas canvas(renderer, TextureCache::Policy::Settle);
//   canvas.BeginFrame(Color::Black());                        // clears; reads the window's scale
//   canvas.DrawImage({.file = sprite->file, .box = {0, 0, 1920, 1080}});
//   canvas.DrawText("06:00", {1700, 20, 200, 60}, {.fontSize = 48, .align = TextAlign::Right});
//   canvas.EndFrame();                                        // lets the caches forget unused textures
//
// Boxes are in canvas units, x to the right and y down from the top-left corner. Pictures are
// rasterised at the pixel size they cover (canvas units × the renderer's scale) and copied 1:1.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine::render {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Box&) const = default;
};

enum class FillStyle { None, Horizontal, Vertical, Radial };

struct Fill {
    FillStyle method = FillStyle::None;
    float amount = 1;  // 0 to 1
    // Horizontal: false fills from the left, true from the right. Vertical: false from the bottom,
    // true from the top. Radial: false sweeps clockwise, true counter-clockwise.
    bool reverse = false;
    // Radial: where the sweep starts, in degrees clockwise from 12 o'clock (90: from 3 o'clock).
    float startDegrees = 0;
};

struct ImageDraw {
    const std::string& file;  // empty: a plain rectangle in the colour
    Box box;
    Color color = Color::White();
    float rotation = 0;      // degrees, counter-clockwise, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // in the box, 0 to 1 from its top-left corner
    Fill fill;
    bool flipX = false;
    bool flipY = false;
    // Multiplies the colour's red, green and blue (a monitor's flicker). On opaque art it is drawn as
    // a dark veil over the picture, so the picture's pre-tinted copy serves every frame.
    float brightness = 1;
};

enum class VerticalAlign { Top, Middle, Bottom };

struct TextDraw {
    float fontSize = 32;  // canvas units
    bool bold = false;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    Color color = Color::White();
    bool wrap = true;  // break lines at spaces to keep within the box's width
};

class Canvas {
  public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    Canvas(SDL_Renderer* renderer, TextureCache::Policy policy);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    void BeginFrame(Color clear);
    void EndFrame();
    // A pass that only gathers the pictures and labels the calls would draw (nothing is drawn, texts
    // are taken to fit), so EndGather can make the missing ones side by side before the real pass:
    // the labels on worker threads while the pictures are made (TextCache::MakeWanted).
    void BeginGather() { gathering_ = true; }
    void EndGather() {
        gathering_ = false;
        texts_.MakeWanted();
        textures_.Prepare();
    }
    bool gathering() const { return gathering_; }
    // Another scene is drawn from this frame on: the caches keep what it draws for its life.
    void NewScene() {
        textures_.NewScene();
        texts_.NewScene();
    }
    // Pixels per canvas unit.
    float scale() const { return scale_; }
    long frame() const { return frame_; }

    void FillRect(const Box& box, Color color);
    // A plain rectangle turned about its centre (counter-clockwise degrees).
    void FillBox(const Box& box, Color color, float rotation);
    void DrawImage(const ImageDraw& image);
    // A texture the caller owns, stretched over the box.
    void DrawTexture(SDL_Texture* texture, const Box& box, Color color, const SDL_Rect* source = nullptr,
                     float rotation = 0, Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false);
    // Fitted to the box as engine::FitText says (smaller, then wrapped at spaces); false when even
    // that leaves it wider or taller than the box.
    bool DrawText(const std::string& text, const Box& box, const TextDraw& style);

    // Drawing outside the box is cut off until ClearClip; boxes nest by intersection.
    void SetClip(const Box& box);
    void ClearClip();

    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }

    // Labels only: every text is fitted and rendered as it is for drawing (so DrawText's answer is
    // the same), but nothing reaches the renderer and no picture is opened. A check that every label
    // fits draws a frame this way at a fraction of a screenshot's cost.
    void SetLabelsOnly(bool on) { labelsOnly_ = on; }
    bool labelsOnly() const { return labelsOnly_; }

    // The box as SDL draws it: edges snapped to whole pixels so a picture rasterised at that size is
    // copied without scaling.
    SDL_FRect Snap(const Box& box) const;
    // The whole pixels a box covers at this scale.
    int PixelsX(float units) const;
    int PixelsY(float units) const;

  private:
    // A label's size and box in pixels at this scale, as TextCache takes them.
    struct LabelPixels {
        int size, boxWidth, boxHeight;
    };
    LabelPixels PixelsOf(const Box& box, const TextDraw& style) const;
    // What a copy draws from: a texture, its size, and (for our own rasters) what is known of it.
    struct Source {
        SDL_Texture* texture;
        int width, height;
        bool opaque = false;
        Tints* tints = nullptr;
        Turns* turns = nullptr;
    };
    void Copy(const Source& from, const Box& box, Color color, const SDL_Rect* source, float rotation,
              Vec2 pivot, bool flipX, bool flipY, SDL_Rect* drawn = nullptr);
    void CopyTurned(SDL_Texture* texture, const SDL_Rect& source, int width, int height, const Box& box,
                    SDL_Color color, float rotation, Vec2 pivot, bool flipX, bool flipY);
    void FillTurned(const Box& box, SDL_Color color, float rotation);
    void DrawRadial(SDL_Texture* texture, const ImageDraw& image, SDL_Color color);

    SDL_Texture* White();
    // The clear is held back until something is drawn: a first opaque fill of the whole canvas
    // makes it needless (the office and the menu start with one).
    void FlushClear();

    SDL_Renderer* renderer_;
    TexturePtr white_;
    bool software_ = false;
    bool pendingClear_ = false;
    bool gathering_ = false;
    bool labelsOnly_ = false;
    bool fillsOutput_ = false;  // the canvas covers the whole output: no letterbox bars to clear
    SDL_Color clear_{};
    TextureCache textures_;
    TextCache texts_;
    float scale_ = 1;
    long frame_ = 0;
};

SDL_Color ToSdl(Color c);

}  // namespace engine::render
