#include "engine/render/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {
Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// A quarter of a pixel: enough for SDL's float-to-int conversion to land on the pixel we meant,
// whether it truncates or rounds.
constexpr float kSnapSlack = 0.25f;
}  // namespace

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Canvas::Canvas(SDL_Renderer* renderer, TextureCache::Policy policy)
    : renderer_(renderer), textures_(renderer, policy), texts_(renderer, AssetsFontFolder()) {
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
}

void Canvas::BeginFrame(Color clear) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    scale_ = std::max(std::min(sx, sy), 0.01f);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Canvas::EndFrame() {
    ++frame_;
    textures_.EndFrame(frame_);
    texts_.EndFrame(frame_);
}

int Canvas::PixelsX(float units) const {
    return std::max(1, int(std::lround(units * scale_)));
}
int Canvas::PixelsY(float units) const {
    return std::max(1, int(std::lround(units * scale_)));
}

SDL_FRect Canvas::Snap(const Box& box) const {
    const float x0 = std::round(box.x * scale_), y0 = std::round(box.y * scale_);
    const float x1 = std::round((box.x + box.w) * scale_), y1 = std::round((box.y + box.h) * scale_);
    return {(x0 + kSnapSlack) / scale_, (y0 + kSnapSlack) / scale_, (x1 - x0 + kSnapSlack) / scale_,
            (y1 - y0 + kSnapSlack) / scale_};
}

void Canvas::FillRect(const Box& box, Color color) {
    if (box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r = Snap(box);
    SDL_RenderFillRectF(renderer_, &r);
}

SDL_Texture* Canvas::White() {
    if (!white_) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) return nullptr;
        SDL_FillRect(s.get(), nullptr, 0xffffffffu);
        white_.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
        if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    }
    return white_.get();
}

void Canvas::FillBox(const Box& box, Color color, float rotation) {
    if (rotation == 0) {
        FillRect(box, color);
        return;
    }
    DrawTexture(White(), box, color, nullptr, rotation);
}

void Canvas::DrawTexture(SDL_Texture* texture, const Box& box, Color color, const SDL_Rect* source,
                         float rotation, Vec2 pivot, bool flipX, bool flipY) {
    if (!texture || box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotation == 0 && flip == 0) {
        const SDL_FRect dst = Snap(box);
        SDL_RenderCopyF(renderer_, texture, source, &dst);
        return;
    }
    const SDL_FRect dst{box.x, box.y, box.w, box.h};
    const SDL_FPoint center{pivot.x * box.w, pivot.y * box.h};
    // SDL turns clockwise on a y-down screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(renderer_, texture, source, &dst, -double(rotation), &center, SDL_RendererFlip(flip));
}

void Canvas::DrawImage(const ImageDraw& image) {
    const Box& box = image.box;
    if (box.w <= 0 || box.h <= 0 || image.color.a <= 0) return;
    const Fill& fill = image.fill;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method != FillStyle::None && amount <= 0) return;

    struct Size {
        int width, height;
    } size{4, 4};
    SDL_Texture* texture = nullptr;
    if (image.file.empty()) {
        texture = White();  // a plain rectangle in the colour, fills included
    } else if (const CachedTexture* t = textures_.Get(image.file, PixelsX(box.w), PixelsY(box.h))) {
        texture = t->texture.get();
        size = {t->width, t->height};
    }
    if (!texture) return;
    const Size* t = &size;

    if (fill.method == FillStyle::None || amount >= 1) {
        DrawTexture(texture, box, image.color, nullptr, image.rotation, image.pivot, image.flipX,
                    image.flipY);
        return;
    }
    if (fill.method == FillStyle::Radial) {
        DrawRadial(texture, image, ToSdl(image.color));
        return;
    }
    // A linear fill shows the part of the picture from its origin edge up to the amount.
    SDL_Rect src{0, 0, t->width, t->height};
    Box dst = box;
    if (fill.method == FillStyle::Horizontal) {
        src.w = std::max(1, int(std::lround(t->width * amount)));
        dst.w = box.w * amount;
        if (fill.reverse) {
            src.x = t->width - src.w;
            dst.x = box.x + box.w - dst.w;
        }
    } else {
        src.h = std::max(1, int(std::lround(t->height * amount)));
        dst.h = box.h * amount;
        if (!fill.reverse) {  // from the bottom
            src.y = t->height - src.h;
            dst.y = box.y + box.h - dst.h;
        }
    }
    // The pivot stays where it was in the whole box.
    const Vec2 pivot{(box.x + image.pivot.x * box.w - dst.x) / dst.w,
                     (box.y + image.pivot.y * box.h - dst.y) / dst.h};
    DrawTexture(texture, dst, image.color, &src, image.rotation, pivot, image.flipX, image.flipY);
}

void Canvas::DrawRadial(SDL_Texture* texture, const ImageDraw& image, SDL_Color color) {
    // A fan of triangles from the centre out to the box's edge, in the picture's own unit square so
    // that the sweep follows its corners.
    const float amount = std::clamp(image.fill.amount, 0.0f, 1.0f);
    const float sweep = amount * 2 * std::numbers::pi_v<float>;
    const float sign = image.fill.reverse ? -1.0f : 1.0f;
    // Angles run in the direction of the sweep; the start is given clockwise from 12 o'clock.
    const float pi = std::numbers::pi_v<float>;
    float start = std::fmod(image.fill.startDegrees, 360.0f);
    if (start < 0) start += 360;
    if (image.fill.reverse && start != 0) start = 360 - start;
    start *= pi / 180;
    auto edgePoint = [&](float angle) {
        const float dx = sign * std::sin(angle), dy = -std::cos(angle);
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return SDL_FPoint{0.5f + dx * t, 0.5f + dy * t};
    };
    std::array<float, 8> angles{};
    std::size_t n = 0;
    angles[n++] = start;
    for (int k = 0; k < 8 && n < angles.size() - 1; ++k) {
        const float corner = (0.25f + 0.5f * float(k)) * pi;
        if (corner > start && corner < start + sweep) angles[n++] = corner;
    }
    angles[n++] = start + sweep;

    const Box& box = image.box;
    const float rad = image.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 pivot{box.x + image.pivot.x * box.w, box.y + image.pivot.y * box.h};
    auto vertex = [&](SDL_FPoint uv) {
        Vec2 p{box.x + uv.x * box.w, box.y + uv.y * box.h};
        if (rad != 0) {  // counter-clockwise on a y-down screen
            const Vec2 d = p - pivot;
            p = {pivot.x + d.x * cs + d.y * sn, pivot.y - d.x * sn + d.y * cs};
        }
        SDL_FPoint tex{image.flipX ? 1 - uv.x : uv.x, image.flipY ? 1 - uv.y : uv.y};
        return SDL_Vertex{{p.x, p.y}, color, tex};
    };
    std::array<SDL_Vertex, 21> verts{};
    std::size_t count = 0;
    const SDL_Vertex centre = vertex({0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < n; ++i) {
        verts[count++] = centre;
        verts[count++] = vertex(edgePoint(angles[i]));
        verts[count++] = vertex(edgePoint(angles[i + 1]));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, verts.data(), int(count), nullptr, 0);
}

void Canvas::DrawText(const std::string& text, const Box& box, const TextDraw& style) {
    if (text.empty() || style.color.a <= 0) return;
    TextStyle ts;
    ts.pixelSize = std::max(1, int(std::lround(style.fontSize * scale_)));
    ts.bold = style.bold;
    ts.align = style.align;
    ts.wrapWidth = style.wrap && box.w > 0 ? PixelsX(box.w) : 0;
    const CachedText* t = texts_.Get(text, ts);
    if (style.shrinkToFit && box.h > 0) {
        const int limit = PixelsY(box.h);
        while (t && t->height > limit && ts.pixelSize > TextCache::kMinPixelSize) {
            ts.pixelSize = std::max(TextCache::kMinPixelSize, ts.pixelSize * 9 / 10);
            t = texts_.Get(text, ts);
        }
    }
    if (!t) return;
    const float w = float(t->width) / scale_, h = float(t->height) / scale_;
    float x = box.x, y = box.y;
    if (style.align == TextAlign::Center) x = box.x + (box.w - w) / 2;
    if (style.align == TextAlign::Right) x = box.x + box.w - w;
    if (style.verticalAlign == VerticalAlign::Middle) y = box.y + (box.h - h) / 2;
    if (style.verticalAlign == VerticalAlign::Bottom) y = box.y + box.h - h;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * scale_) / scale_;
    y = std::round(y * scale_) / scale_;
    DrawTexture(t->texture.get(), {x, y, w, h}, style.color);
}

void Canvas::SetClip(const Box& box) {
    // In canvas units: SDL scales the clip rectangle itself.
    SDL_Rect r{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)), int(std::ceil(box.h))};
    SDL_Rect current;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &current);
        SDL_Rect both;
        if (!SDL_IntersectRect(&current, &r, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void Canvas::ClearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine::render
