/*
 * Turns boxes in canvas units into SDL calls, with straight fills and copies landing on whole
 * pixels. BeginFrame must come first: it reads the scale used by the conversions and stores the
 * clear, which the first draw carries out or drops, or EndFrame if nothing was drawn. Pictures and
 * labels come as rasters from textures_ and texts_ and meet in Copy, which chooses between turned,
 * tinted, straight and geometry drawing. Plain fills and radial fans go to the renderer directly.
 * While gathering_ is set, pictures and labels are only requested from the caches; labelsOnly_
 * still fits and renders texts but draws nothing.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Tints.h"

namespace engine::render {
namespace {
// Clamping comes first because a value outside 0 to 1 would wrap round in the Uint8. Rounds to
// nearest: 0.5 gives 127.5, so 128.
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

// The logical size makes SDL scale and letterbox later calls. scale_ stays 1 until BeginFrame
// reads the real one, so pixel sizes asked for before that are in canvas units.
Canvas::Canvas(SDL_Renderer* renderer, TextureCache::Policy policy)
    : renderer_(renderer), textures_(renderer, policy), texts_(renderer, AssetsFontFolder()) {
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    software_ = IsSoftwareRenderer(renderer_);
}

void Canvas::BeginFrame(Color clear) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // The floor keeps scale_ above zero, since Snap, Copy and DrawText divide by it.
    scale_ = std::max(std::min(sx, sy), 0.01f);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clear_ = ToSdl(clear);
    int w = 0, h = 0;
    // At an output of 1280 × 720 the scale is 2/3 and the canvas comes to exactly that size, so
    // this is true. At 1280 × 800 the canvas is still 720 high, bars remain, and the clear can't
    // be skipped. A failed size query counts as not filling.
    fillsOutput_ = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 &&
                   std::abs(float(w) - kWidth * scale_) < 0.5f &&
                   std::abs(float(h) - kHeight * scale_) < 0.5f;
    pendingClear_ = true;
}

// Every path that draws has to call this before its first SDL draw call; a clear carried out later
// would wipe what was already drawn. The flag drops first, so the clear runs at most once a frame,
// and in a labels-only frame it is discarded.
void Canvas::FlushClear() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    if (labelsOnly_) return;
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderClear(renderer_);
}

void Canvas::EndFrame() {
    // A frame in which nothing was drawn still has to show the clear colour instead of the
    // previous content.
    FlushClear();
    ++frame_;
    textures_.EndFrame(frame_);
    texts_.EndFrame(frame_);
}

// Never less than one pixel, so a sliver still gets a raster. 100 units at scale 2/3 are 66.67, so
// 67 pixels.
int Canvas::PixelsX(float units) const {
    return std::max(1, int(std::lround(units * scale_)));
}
int Canvas::PixelsY(float units) const {
    return std::max(1, int(std::lround(units * scale_)));
}

// Rounds the two edges, not the width, so boxes that touch in canvas units touch on screen with no
// gap or overlap. At scale 0.5 a box at 10 that is 25 wide covers pixels 5 to 18, and its
// neighbour at 35 starts at 18. The result is divided by the scale again because SDL multiplies by
// it.
SDL_FRect Canvas::Snap(const Box& box) const {
    const float x0 = std::round(box.x * scale_), y0 = std::round(box.y * scale_);
    const float x1 = std::round((box.x + box.w) * scale_), y1 = std::round((box.y + box.h) * scale_);
    return {(x0 + kSnapSlack) / scale_, (y0 + kSnapSlack) / scale_, (x1 - x0 + kSnapSlack) / scale_,
            (y1 - y0 + kSnapSlack) / scale_};
}

void Canvas::FillRect(const Box& box, Color color) {
    if (gathering_ || labelsOnly_) return;
    if (box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    const SDL_Color c = ToSdl(color);
    // The clear may be dropped only if no pixel can show through: the rounded alpha is 255, the
    // box covers the canvas, there are no bars, and no clip cuts the fill short.
    const bool whole = c.a == 255 && fillsOutput_ && box.x <= 0 && box.y <= 0 && box.x + box.w >= kWidth &&
                       box.y + box.h >= kHeight && !SDL_RenderIsClipEnabled(renderer_);
    if (whole) pendingClear_ = false;  // every pixel is about to be painted anyway
    FlushClear();
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r = Snap(box);
    SDL_RenderFillRectF(renderer_, &r);
}

// Made at the first call and kept for the canvas's life. Its 4 × 4 size matches the Source that
// DrawImage prepares for pictures without a file. Null if SDL can't create it, and a later call
// then tries again.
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

// An unturned box goes through FillRect, which snaps its edges and may save the clear; a turned
// one keeps its exact corners.
void Canvas::FillBox(const Box& box, Color color, float rotation) {
    if (gathering_) return;
    if (rotation == 0) {
        FillRect(box, color);
        return;
    }
    if (labelsOnly_ || box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    FillTurned(box, ToSdl(color), rotation);
}

void Canvas::FillTurned(const Box& box, SDL_Color c, float rotation) {
    FlushClear();
    // Two triangles: no texture to stretch, nothing allocated.
    const float rad = rotation * std::numbers::pi_v<float> / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
    std::array<SDL_Vertex, 4> v{};
    const Vec2 corners[4] = {
        {-box.w / 2, -box.h / 2}, {box.w / 2, -box.h / 2}, {box.w / 2, box.h / 2}, {-box.w / 2, box.h / 2}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i];  // counter-clockwise on a y-down screen
        // With y pointing down, this sign of the sine turns counter-clockwise: at 90 degrees an
        // offset of (1, 0) becomes (0, -1), from right to up.
        v[std::size_t(i)] = {{centre.x + d.x * cs + d.y * sn, centre.y - d.x * sn + d.y * cs}, c, {0, 0}};
    }
    // The two triangles share the diagonal from corner 0 to corner 2.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, kQuad, 6);
}

// The caller's texture comes without tint or turn caches and isn't known to be opaque, so Copy
// tints it with SDL's mods and always blends it.
void Canvas::DrawTexture(SDL_Texture* texture, const Box& box, Color color, const SDL_Rect* source,
                         float rotation, Vec2 pivot, bool flipX, bool flipY) {
    if (!texture || gathering_ || labelsOnly_) return;
    Source from{texture, 0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &from.width, &from.height);
    Copy(from, box, color, source, rotation, pivot, flipX, flipY);
}

namespace {
// 0 to 3 for a rotation of exactly that many quarter turns (mod a whole turn), else -1.
int QuarterTurns(float rotation) {
    // -90 gives -1 turn and so 3; 450 gives 5 and so 1. The size limit keeps the cast to long in
    // range and also rejects infinity; NaN fails the comparison with its own floor.
    const float turns = rotation / 90.0f;
    if (turns != std::floor(turns) || std::fabs(turns) > 1e6f) return -1;
    return int(((long(turns) % 4) + 4) % 4);
}
}  // namespace

// The one place where picture and label textures are copied. Tries a ready-turned copy first, then
// a tinted one, and ends in a straight copy or, for other angles and flips, in CopyTurned. If
// drawn is given it receives the rectangle covered in output pixels, or an empty one when geometry
// was used.
void Canvas::Copy(const Source& from, const Box& box, Color color, const SDL_Rect* source, float rotation,
                  Vec2 pivot, bool flipX, bool flipY, SDL_Rect* drawn) {
    if (!from.texture || box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    // A whole picture mirrored or at a quarter turn is its turned copy, copied straight. Mirrored top
    // to bottom is mirrored left to right and turned half a turn in its box; both ways, half a turn.
    if (const int quarter = QuarterTurns(rotation);
        quarter >= 0 && (quarter > 0 || flipX || flipY) && from.turns && software_ && !source) {
        // Flips and turns can cancel out: 180 degrees with both flips gives turn (2 + 2) % 4 = 0,
        // not mirrored, which is the original picture. That is why a null t is acceptable below
        // for this one case; for others it means no copy was available, and the geometry path
        // takes over.
        const int turn = (quarter + (flipY ? 2 : 0)) % 4;
        const bool mirrored = flipX != flipY;
        const Turns::Turned* t =
            turn == 0 && !mirrored ? nullptr : from.turns->Get(renderer_, from.texture, turn, mirrored);
        if (t || (turn == 0 && !mirrored)) {
            const Vec2 at{box.x + pivot.x * box.w, box.y + pivot.y * box.h};
            const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
            // The box's centre swings about the pivot, and an odd number of quarters swaps width
            // and height. A 100 × 40 box at (0, 0) with its pivot at the top-left and one quarter
            // turn: the centre offset (50, 20) becomes (20, -50), giving a 40 × 100 box at (0,
            // -100).
            Vec2 d = centre - at;
            for (int i = 0; i < quarter; ++i) d = {d.y, -d.x};  // a quarter counter-clockwise, y down
            const bool side = quarter % 2 == 1;
            const float w = side ? box.h : box.w, h = side ? box.w : box.h;
            const Box turned{at.x + d.x - w / 2, at.y + d.y - h / 2, w, h};
            const Source up =
                t ? Source{t->up.texture.get(), t->up.width, t->up.height, t->up.opaque, &t->tints}
                  : Source{from.texture, from.width, from.height, from.opaque, from.tints};
            // The nested call has no rotation, flips or turn cache, so it can't come back into
            // this branch. It still applies the tint, now from the turned copy's own cache.
            Copy(up, turned, color, nullptr, 0, {0.5f, 0.5f}, false, false, drawn);
            return;
        }
    }
    FlushClear();
    SDL_Color c = ToSdl(color);
    SDL_Texture* texture = from.texture;
    bool opaque = from.opaque;
    // A colour held from frame to frame is baked into a copy; otherwise SDL's mods tint it.
    if (from.tints && software_ && (c.r & c.g & c.b & c.a) != 255) {
        // The bitwise AND is 255 only if all four channels are, so an untinted picture at full
        // alpha skips the cache. If no tinted copy comes back, the mods below do the work.
        bool tintedOpaque = false;
        if (SDL_Texture* tinted = from.tints->Get(renderer_, from.texture, c, frame_, tintedOpaque)) {
            texture = tinted;
            opaque = tintedOpaque;
            // The colour is already in the tinted copy; leaving it in c would apply it twice.
            c = {255, 255, 255, 255};
        }
    }
    // Mods and blend mode stay on a texture between draws, and cached textures are shared, so all
    // three are set for each copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect whole{0, 0, from.width, from.height};
    const SDL_Rect& src = source ? *source : whole;
    if (rotation == 0 && !flipX && !flipY) {
        // Edges on whole pixels; a raster made for this box is copied at exactly its own size, so SDL
        // takes its unscaled path even where rounding the two edges would make it a pixel wider.
        const float x0 = std::round(box.x * scale_), y0 = std::round(box.y * scale_);
        float w = std::round((box.x + box.w) * scale_) - x0, h = std::round((box.y + box.h) * scale_) - y0;
        // At scale 1, a box at 0.4 that is 10.2 wide is rasterised 10 pixels wide, but its edges
        // round to 0 and 11. Taking the source's 10 avoids stretching it by a pixel.
        if (std::fabs(w - float(src.w)) <= 1) w = float(src.w);
        if (std::fabs(h - float(src.h)) <= 1) h = float(src.h);
        const SDL_FRect dst{(x0 + kSnapSlack) / scale_, (y0 + kSnapSlack) / scale_, (w + kSnapSlack) / scale_,
                            (h + kSnapSlack) / scale_};
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        // In output pixels, not canvas units, so that DrawImage can lay its veil over exactly the
        // pixels copied here.
        if (drawn) *drawn = {int(x0), int(y0), int(w), int(h)};
        return;
    }
    if (drawn) *drawn = {};
    CopyTurned(texture, src, from.width, from.height, box, c, rotation, pivot, flipX, flipY);
}

// Expects Copy to have carried out the clear and set the blend mode. Flips swap texture
// coordinates while the corners stay put, so the picture mirrors inside its box and the pivot
// keeps its place. The coordinates are fractions of the whole texture, so a partial source is
// mirrored within its own part.
void Canvas::CopyTurned(SDL_Texture* texture, const SDL_Rect& source, int width, int height, const Box& box,
                        SDL_Color c, float rotation, Vec2 pivot, bool flipX, bool flipY) {
    // A textured quad: SDL_RenderCopyEx would build and rotate a surface on every call.
    const float rad = rotation * std::numbers::pi_v<float> / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 at{box.x + pivot.x * box.w, box.y + pivot.y * box.h};
    const float u0 = float(source.x) / float(width), u1 = float(source.x + source.w) / float(width);
    const float v0 = float(source.y) / float(height), v1 = float(source.y + source.h) / float(height);
    const SDL_FPoint uv[4] = {{flipX ? u1 : u0, flipY ? v1 : v0},
                              {flipX ? u0 : u1, flipY ? v1 : v0},
                              {flipX ? u0 : u1, flipY ? v0 : v1},
                              {flipX ? u1 : u0, flipY ? v0 : v1}};
    const Vec2 corners[4] = {
        {box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}};
    std::array<SDL_Vertex, 4> v{};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - at;  // counter-clockwise on a y-down screen
        v[std::size_t(i)] = {{at.x + d.x * cs + d.y * sn, at.y - d.x * sn + d.y * cs}, c, uv[i]};
    }
    // The vertices carry the colour; the texture's own mods stay neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v.data(), 4, kQuad, 6);
}

// Pictures that would leave no mark drop out before the gathering branch, so no raster is
// requested for them.
void Canvas::DrawImage(const ImageDraw& image) {
    const Box& box = image.box;
    if (labelsOnly_ || box.w <= 0 || box.h <= 0 || image.color.a <= 0) return;
    const Fill& fill = image.fill;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method != FillStyle::None && amount <= 0) return;
    Color color = image.color;
    const float brightness = std::clamp(image.brightness, 0.0f, 1.0f);

    if (gathering_) {
        // The size must be worked out just as for Get below, or the picture prepared in advance
        // would not be the one drawn.
        if (!image.file.empty()) textures_.Want(image.file, PixelsX(box.w), PixelsY(box.h));
        return;
    }
    Source from{nullptr, 4, 4};
    const CachedTexture* cached = nullptr;
    if (image.file.empty()) {
        color = {color.r * brightness, color.g * brightness, color.b * brightness, color.a};
        // A plain rectangle in the colour: filled, not a stretched texture.
        if (fill.method == FillStyle::None || amount >= 1) {
            if (image.rotation == 0)
                FillRect(box, color);
            else
                FillBox(box, color, image.rotation);
            return;
        }
        if (fill.method != FillStyle::Radial && image.rotation == 0) {
            // Only the filled part is drawn. A vertical fill of 0.25 in a box at y 100 and 200
            // high is 50 high and starts at 250, growing upwards from the bottom edge.
            Box part = box;
            if (fill.method == FillStyle::Horizontal) {
                part.w = box.w * amount;
                if (fill.reverse) part.x = box.x + box.w - part.w;
            } else {
                part.h = box.h * amount;
                if (!fill.reverse) part.y = box.y + box.h - part.h;
            }
            FillRect(part, color);
            return;
        }
        from.texture = White();  // turned linear fills and radial ones
    } else if ((cached = textures_.Get(image.file, PixelsX(box.w), PixelsY(box.h)))) {
        from = {cached->texture.get(), cached->width,  cached->height,
                cached->opaque,        &cached->tints, &cached->turns};
    }
    // Without a texture, whether from the cache or from White, the image is left out and the frame
    // goes on.
    if (!from.texture) return;

    if (fill.method == FillStyle::None || amount >= 1) {
        // Opaque art under a flicker: the steady tint from its copy, the dip as a veil over it.
        const bool veil = brightness < 1 && cached && cached->opaque && color.a >= 1 && image.rotation == 0 &&
                          !image.flipX && !image.flipY;
        if (!veil) color = {color.r * brightness, color.g * brightness, color.b * brightness, color.a};
        SDL_Rect drawn{};
        Copy(from, box, color, nullptr, image.rotation, image.pivot, image.flipX, image.flipY, &drawn);
        if (veil && drawn.w > 0) {
            // A brightness of 0.75 gives black at alpha 64, which leaves about three quarters of
            // the picture's light. The picture's own colour doesn't change, so its tinted copy
            // stays usable as the brightness moves.
            const SDL_Color dark{0, 0, 0, Channel(1 - brightness)};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, dark.a);
            const SDL_FRect r{(float(drawn.x) + kSnapSlack) / scale_, (float(drawn.y) + kSnapSlack) / scale_,
                              (float(drawn.w) + kSnapSlack) / scale_, (float(drawn.h) + kSnapSlack) / scale_};
            SDL_RenderFillRectF(renderer_, &r);
        }
        return;
    }
    color = {color.r * brightness, color.g * brightness, color.b * brightness, color.a};
    if (fill.method == FillStyle::Radial) {
        DrawRadial(from.texture, image, ToSdl(color));
        return;
    }
    // A linear fill shows the part of the picture from its origin edge up to the amount.
    SDL_Rect src{0, 0, from.width, from.height};
    Box dst = box;
    if (fill.method == FillStyle::Horizontal) {
        // At least one source pixel, so a tiny amount still has something to copy. For a raster
        // 200 wide and an amount of 0.25, reverse takes source columns 150 to 199 and the right
        // quarter of the box.
        src.w = std::max(1, int(std::lround(from.width * amount)));
        dst.w = box.w * amount;
        if (fill.reverse) {
            src.x = from.width - src.w;
            dst.x = box.x + box.w - dst.w;
        }
    } else {
        src.h = std::max(1, int(std::lround(from.height * amount)));
        dst.h = box.h * amount;
        if (!fill.reverse) {  // from the bottom
            src.y = from.height - src.h;
            dst.y = box.y + box.h - dst.h;
        }
    }
    // The pivot stays where it was in the whole box.
    const Vec2 pivot{(box.x + image.pivot.x * box.w - dst.x) / dst.w,
                     (box.y + image.pivot.y * box.h - dst.y) / dst.h};
    // The recomputed pivot may lie outside 0 to 1: in a box 100 wide with its pivot at 0.5, a
    // reversed fill of 0.25 starts at 75 and is 25 wide, so the pivot becomes (50 - 75) / 25 = -1.
    // The division is sound because the amount and the box's sides are above zero here.
    Copy(from, dst, color, &src, image.rotation, pivot, image.flipX, image.flipY);
}

void Canvas::DrawRadial(SDL_Texture* texture, const ImageDraw& image, SDL_Color color) {
    FlushClear();
    // A fan of triangles from the centre out to the box's edge, in the picture's own unit square so
    // that the sweep follows its corners.
    const float amount = std::clamp(image.fill.amount, 0.0f, 1.0f);
    const float sweep = amount * 2 * std::numbers::pi_v<float>;
    const float sign = image.fill.reverse ? -1.0f : 1.0f;
    // Angles run in the direction of the sweep; the start is given clockwise from 12 o'clock.
    const float pi = std::numbers::pi_v<float>;
    // Brought into 0 to 360, then mirrored for a reversed sweep, whose angles count
    // counter-clockwise. A start of 90 becomes 270, which with the negative sign still points to 3
    // o'clock.
    float start = std::fmod(image.fill.startDegrees, 360.0f);
    if (start < 0) start += 360;
    if (image.fill.reverse && start != 0) start = 360 - start;
    start *= pi / 180;
    // Scales the direction until its longer component is 0.5, which puts the point on the unit
    // square's edge. Angle 0 gives (0.5, 0), the middle of the top; 45 degrees gives (1, 0), the
    // top-right corner.
    auto edgePoint = [&](float angle) {
        const float dx = sign * std::sin(angle), dy = -std::cos(angle);
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return SDL_FPoint{0.5f + dx * t, 0.5f + dy * t};
    };
    std::array<float, 8> angles{};
    std::size_t n = 0;
    angles[n++] = start;
    // Each corner inside the sweep needs its own angle, or a triangle's straight side would cut it
    // off. From 0 with an amount of 0.5 the angles are 0, 45, 135 and 180 degrees, so three
    // triangles. Eight candidates cover two whole turns, since start plus sweep can approach 720
    // degrees.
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
        // Flips change only which part of the picture is sampled; the sweep keeps its start and
        // direction on screen.
        SDL_FPoint tex{image.flipX ? 1 - uv.x : uv.x, image.flipY ? 1 - uv.y : uv.y};
        return SDL_Vertex{{p.x, p.y}, color, tex};
    };
    // Room for the seven triangles that eight angles could form, three vertices each.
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

// Used by both the gathering and the drawing pass, so the two ask for the same label. A box
// without width or height passes 0, not the minimum of 1 that PixelsX and PixelsY would give.
Canvas::LabelPixels Canvas::PixelsOf(const Box& box, const TextDraw& style) const {
    return {std::max(1, int(std::lround(style.fontSize * scale_))), box.w > 0 ? PixelsX(box.w) : 0,
            box.h > 0 ? PixelsY(box.h) : 0};
}

// The answer concerns the fit, not whether anything was drawn: empty or fully transparent text
// counts as fitting, and a label that couldn't be rendered still reports its fit.
bool Canvas::DrawText(const std::string& text, const Box& box, const TextDraw& style) {
    if (text.empty() || style.color.a <= 0) return true;
    const LabelPixels px = PixelsOf(box, style);
    if (gathering_) {
        texts_.Want(text, px.size, style.bold, style.wrap, px.boxWidth, px.boxHeight, style.align);
        return true;
    }
    const TextCache::Fitted& fitted =
        texts_.Fit(text, px.size, style.bold, style.wrap, px.boxWidth, px.boxHeight);
    TextStyle ts;
    ts.pixelSize = fitted.pixelSize;
    ts.bold = style.bold;
    ts.align = style.align;
    ts.wrapWidth = 0;  // the lines are already broken
    const CachedText* t = texts_.Get(fitted.text, ts);
    // Tested after Get, so a labels-only pass still renders each label before leaving.
    if (!t || labelsOnly_) return fitted.fits;
    // The raster's size goes back to canvas units for aligning. A label 150 pixels wide at scale
    // 0.5 is 300 units, so centred in a box at 100 that is 400 wide it starts at 150. One larger
    // than its box sticks out equally on both sides when centred.
    const float w = float(t->width) / scale_, h = float(t->height) / scale_;
    float x = box.x, y = box.y;
    if (style.align == TextAlign::Center) x = box.x + (box.w - w) / 2;
    if (style.align == TextAlign::Right) x = box.x + box.w - w;
    if (style.verticalAlign == VerticalAlign::Middle) y = box.y + (box.h - h) / 2;
    if (style.verticalAlign == VerticalAlign::Bottom) y = box.y + box.h - h;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * scale_) / scale_;
    y = std::round(y * scale_) / scale_;
    // Passed as not opaque, so it is blended and the space around the glyphs stays clear.
    Copy({t->texture.get(), t->width, t->height, false, &t->tints}, {x, y, w, h}, style.color, nullptr, 0,
         {0.5f, 0.5f}, false, false);
    return fitted.fits;
}

void Canvas::SetClip(const Box& box) {
    if (gathering_ || labelsOnly_) return;
    FlushClear();
    // In canvas units: SDL scales the clip rectangle itself.
    SDL_Rect r{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)), int(std::ceil(box.h))};
    SDL_Rect current;
    // Boxes that don't meet leave a clip of zero size, so nothing shows; a null rectangle would
    // switch clipping off.
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &current);
        SDL_Rect both;
        if (!SDL_IntersectRect(&current, &r, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

// Removes the clip altogether, since no outer box is remembered. After nested clips, a caller that
// still needs the outer one must set it again.
void Canvas::ClearClip() {
    if (gathering_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine::render
