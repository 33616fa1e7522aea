/*
 * Turns a scene's component tree into canvas calls in two passes over the same objects. The first
 * gathers sprites and free-standing particles into world_, sorts that list and draws it; the
 * second walks the tree again and draws rect-based objects and videos straight away, so tree order
 * alone decides what covers what there. Draw sets frame_ before anything is drawn, because the
 * monitor look reads it, and may run the scene pass twice, so the pass has to be repeatable. The
 * overflow warnings already given live in a set that outlasts frames and scenes.
 */
#include "engine/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Platform.h"
#include "engine/render/MonitorEffect.h"
#include "engine/render/VideoScreen.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"

namespace engine::render {
namespace {
// Multiplies channel by channel, alpha included, so a tint with alpha 0.5 also halves the opacity
// of what it tints.
Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Accepts null, so the result of a GetComponent lookup can be passed in unchecked.
bool Live(const Component* c) {
    return c && c->isActiveAndEnabled();
}

// A control's rect as a box and a turn about its centre.
struct Placed {
    Box box;
    float rotation = 0;
};
// Without rotation the world rect serves as it is. Otherwise the box is rebuilt upright from the
// turned corners: edge lengths give the size, the middle of a diagonal gives the centre. A 100 x
// 40 control turned by 90 degrees about (200, 100) yields the box {150, 80, 100, 40} with the
// rotation kept beside it.
Placed Place(const RectTransform& rt) {
    const float rotation = rt.WorldRotation();
    if (rotation == 0) {
        const Rect r = rt.WorldRect();
        return {{r.x, r.y, r.width, r.height}, 0};
    }
    const auto c = rt.WorldCorners();  // top-left, top-right, bottom-right, bottom-left
    const float w = (c[1] - c[0]).Length(), h = (c[3] - c[0]).Length();
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    return {{centre.x - w / 2, centre.y - h / 2, w, h}, rotation};
}

// Reduces origin and direction to one reverse flag per method: a horizontal fill is reversed when
// it starts at the right, a vertical one when it starts at the top, a radial one when it runs
// counter-clockwise.
Fill FillOf(const Image& image) {
    Fill f;
    f.amount = image.clampedFill();
    switch (image.fillMethod) {
        case FillMethod::None:
            f.method = render::FillStyle::None;
            break;
        case FillMethod::Horizontal:
            f.method = render::FillStyle::Horizontal;
            f.reverse = image.fillOrigin == FillOrigin::Right;
            break;
        case FillMethod::Vertical:
            f.method = render::FillStyle::Vertical;
            f.reverse = image.fillOrigin == FillOrigin::Top;
            break;
        case FillMethod::Radial360:
            f.method = render::FillStyle::Radial;
            f.reverse = !image.fillClockwise;
            // Quarter turns clockwise from the top; an origin that is none of these three sides
            // starts at 0.
            f.startDegrees = image.fillOrigin == FillOrigin::Right    ? 90.0f
                             : image.fillOrigin == FillOrigin::Bottom ? 180.0f
                             : image.fillOrigin == FillOrigin::Left   ? 270.0f
                                                                      : 0.0f;
            break;
    }
    return f;
}

void Align(TextAlignment a, TextDraw& t) {
    // Relies on the enum listing its nine values row by row, left to right within a row. Value 5
    // gives column 2 and row 1, which is right and middle; reordering the enum would break this.
    const int column = int(a) % 3, row = int(a) / 3;
    t.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    t.verticalAlign = row == 0   ? VerticalAlign::Top
                      : row == 1 ? VerticalAlign::Middle
                                 : VerticalAlign::Bottom;
}

// The slash is part of the suffix, so a path matches only when its last component is exactly that
// name, without an extension.
bool IsBold(const std::string& font) {
    return font == "Bold" || font == "DejaVuSans-Bold" || font.ends_with("/DejaVuSans-Bold");
}
}  // namespace

// The canvas is held by reference, here and for the monitor look's use, so it must outlive the
// drawer.
SceneDrawer::SceneDrawer(Canvas& canvas) : canvas_(canvas), monitor_(canvas) {}

void SceneDrawer::Draw(Scene* scene) {
    // The noise and flicker follow the game's frames, so a screenshot is the same on every run.
    frame_ = Time::frameCount();
    canvas_.BeginFrame(Color::Black());
    bool gather = canvas_.textures().policy() == TextureCache::Policy::Exact;
    // scene_ is only compared and not dereferenced here, so it may point at a scene that is
    // already gone. A change to null also tells the canvas, but then there is nothing to gather.
    if (scene != scene_) {
        scene_ = scene;
        canvas_.NewScene();
        gather = true;
    }
    // A new scene's first frame (and every screenshot) has most of its pictures still to make: a
    // first pass names them all, so they are made side by side instead of one after another.
    if (scene && gather && !canvas_.labelsOnly()) {
        // The gathering pass runs the same DrawScene as the real one, so both ask for the same
        // pictures. This works because DrawScene refills world_ from empty and repeated overflow
        // warnings are filtered out.
        canvas_.BeginGather();
        DrawScene(*scene);
        canvas_.EndGather();
    }
    if (scene) DrawScene(*scene);
    // Both come after the scene so they lie above it, and they appear on plain black when there is
    // no scene.
    DrawToast();
    DrawNotice();
    canvas_.EndFrame();
}

void SceneDrawer::DrawScene(Scene& scene) {
    const Camera2D* camera = Camera2D::main();
    // A black background needs no fill, since BeginFrame was already given black.
    if (camera && camera->background != Color::Black())
        canvas_.FillRect({0, 0, float(Canvas::kWidth), float(Canvas::kHeight)}, camera->background);

    // The items hold raw pointers into the scene, so last frame's must go before anything is read.
    // Clearing keeps the capacity for the next frame.
    world_.clear();
    CollectWorld(scene.root());
    // The index makes every key distinct, so the order is stable without stable_sort's buffer.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        // Lower orders are drawn first and so lie beneath. Orders 5, 0, 0 at indexes 0, 1, 2 are
        // drawn as 1, 2, 0.
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    // CollectWorld sets exactly one of the two pointers in each item.
    for (const WorldItem& item : world_) {
        if (item.sprite) DrawSprite(*item.sprite);
        if (item.particles) DrawParticles(*item.particles, false);
    }
    DrawCanvasLayer(scene.root());
}

void SceneDrawer::CollectWorld(const GameObject& object) {
    // Returning here also skips the children, so an inactive or destroyed object hides its whole
    // subtree.
    if (!object.activeSelf() || object.destroyed()) return;
    // An emitter beside a RectTransform is left to DrawObject, which draws it in canvas space;
    // collecting it here too would draw it twice. Other emitters take order 0, between sprites of
    // negative and positive order.
    const bool onCanvas = object.GetComponent<RectTransform>() != nullptr;
    for (const auto& c : object.components()) {
        if (!Live(c.get())) continue;
        if (const auto* s = ComponentCast<const SpriteRenderer>(c.get()))
            world_.push_back({s->sortingOrder, world_.size(), s, nullptr});
        else if (const auto* p = ComponentCast<const ParticleEmitter>(c.get()); p && !onCanvas)
            world_.push_back({0, world_.size(), nullptr, p});
    }
    for (const auto& child : object.children()) CollectWorld(*child);
}

void SceneDrawer::DrawSprite(const SpriteRenderer& sprite) {
    if (!sprite.sprite) return;
    const float units = Camera2D::CanvasUnitsPerWorldUnit();
    const Vec2 size = sprite.WorldSize() * units;
    const Vec2 centre = Camera2D::WorldToCanvas(sprite.gameObject().position());
    // A negative size means mirrored. The box needs positive sides, so the sign moves into the
    // flip flags below, where it cancels a flip already set: size.x of -64 with flipX true draws
    // unflipped.
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    if (w <= 0 || h <= 0) return;
    canvas_.DrawImage({.file = sprite.sprite->file,
                       .box = {centre.x - w / 2, centre.y - h / 2, w, h},
                       .color = sprite.color,
                       .rotation = sprite.gameObject().rotation(),
                       .flipX = sprite.flipX != (size.x < 0),
                       .flipY = sprite.flipY != (size.y < 0)});
}

void SceneDrawer::DrawParticles(const ParticleEmitter& emitter, bool canvasSpace) {
    // On the canvas, positions and sizes are used as they are; in the world, both go through the
    // camera's conversion.
    const float units = canvasSpace ? 1.0f : Camera2D::CanvasUnitsPerWorldUnit();
    for (const Particle& p : emitter.particles()) {
        const Vec2 at = canvasSpace ? p.position : Camera2D::WorldToCanvas(p.position);
        const float s = p.size * units;
        const Box box{at.x - s / 2, at.y - s / 2, s, s};
        const Color color = emitter.ColorOf(p);
        if (emitter.sprite)
            canvas_.DrawImage({.file = emitter.sprite->file, .box = box, .color = color});
        else
            canvas_.FillRect(box, color);
    }
}

void SceneDrawer::DrawCanvasLayer(const GameObject& object) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (const auto* rect = object.GetComponent<RectTransform>()) DrawObject(object, *rect);
    // The video comes after its own object's controls but before its children, so children and
    // later siblings can still be drawn over it.
    if (const auto* player = object.GetComponent<VideoPlayer>(); Live(player)) DrawVideo(*player);
    for (const auto& child : object.children()) DrawCanvasLayer(*child);
}

void SceneDrawer::DrawObject(const GameObject& object, const RectTransform& rect) {
    const Image* image = nullptr;
    const Text* text = nullptr;
    const ParticleEmitter* particles = nullptr;
    const Selectable* control = nullptr;
    const MonitorEffect* monitor = nullptr;
    // The first live component of each kind wins and further ones are ignored. Disabled ones are
    // skipped before that choice, so a later enabled one can take their place.
    for (const auto& c : object.components()) {
        Component* p = c.get();
        if (!Live(p)) continue;
        if (auto* i = ComponentCast<const Image>(p))
            image = image ? image : i;
        else if (auto* t = ComponentCast<const Text>(p))
            text = text ? text : t;
        else if (auto* e = ComponentCast<const ParticleEmitter>(p))
            particles = particles ? particles : e;
        else if (auto* s = ComponentCast<const Selectable>(p))
            control = control ? control : s;
        else if (auto* m = ComponentCast<const MonitorEffect>(p))
            monitor = monitor ? monitor : m;
    }
    const Placed placed = Place(rect);
    const Box& box = placed.box;
    // White leaves colours unchanged, so objects without a control need no separate path.
    const Color tint = control ? control->CurrentTint() : Color::White();

    if (image) {
        Box drawn = box;
        if (image->preserveAspect && image->sprite) {
            const Vec2 scale = rect.WorldScale();
            const Vec2 content = image->ContentSize();
            const float w = std::fabs(content.x * scale.x), h = std::fabs(content.y * scale.y);
            // Shrinks or grows the box to the content size about the same centre, so the rotation
            // still fits. Content of 100 x 100 in a box of 200 x 100 moves right by 50.
            drawn = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
        }
        Color color = image->DisplayColor();
        float brightness = 1;
        if (monitor) {
            color = color * monitor->tint;
            brightness = MonitorLook::Flicker(*monitor, frame_);
        }
        static const std::string plain;
        canvas_.DrawImage({.file = image->sprite ? image->sprite->file : plain,
                           .box = drawn,
                           .color = color,
                           .rotation = placed.rotation,
                           .fill = FillOf(*image),
                           .brightness = brightness});
        // Goes over the picture just drawn and uses the same box, so the effect follows an
        // aspect-corrected image.
        if (monitor && !canvas_.labelsOnly()) monitor_.Draw(drawn, *monitor, frame_);
    } else if (control) {
        // Controls the scene gave no picture.
        if (const auto* toggle = ComponentCast<const Toggle>(control); toggle && !toggle->graphic) {
            // The check box is at most 56 units, at the left edge and centred vertically. In a box
            // 80 high it starts 12 down; the plate inside is 48 wide and the mark of an active
            // toggle 32.
            const float s = std::min(box.h, 56.0f);
            const Box check{box.x, box.y + (box.h - s) / 2, s, s};
            canvas_.FillRect(check, kEdge * tint);
            canvas_.FillRect({check.x + 4, check.y + 4, s - 8, s - 8}, kPlate * tint);
            if (toggle->isOn()) canvas_.FillRect({check.x + 12, check.y + 12, s - 24, s - 24}, kEdge * tint);
        } else if (const auto* slider = ComponentCast<const Slider>(control);
                   slider && !slider->fillRect && !slider->handleRect) {
            const bool vertical = slider->direction == SliderDirection::BottomToTop ||
                                  slider->direction == SliderDirection::TopToBottom;
            // Canvas y grows downwards, so a bottom-to-top slider is the reversed one on its axis,
            // as right-to-left is on the other.
            const bool reversed = slider->direction == SliderDirection::RightToLeft ||
                                  slider->direction == SliderDirection::BottomToTop;
            const float t = slider->normalizedValue();
            const float k = std::min(vertical ? box.w : box.h, 48.0f);  // the knob
            if (!vertical) {
                // The track is inset by half a knob at each end, so the knob stays inside the box
                // at both extremes. With a box of 300 x 48 the knob is 48 and the track runs from
                // 24 over 252; a value of 0.25 puts the knob's centre at 87, or at 213 when
                // reversed. A box narrower than the knob gives a track of length 0.
                const float y = box.y + box.h / 2, x0 = box.x + k / 2, len = std::max(0.0f, box.w - k);
                const float at = reversed ? x0 + len * (1 - t) : x0 + len * t;
                canvas_.FillRect({x0, y - 5, len, 10}, kTrack * tint);
                // The filled part reaches from the end that stands for the lowest value to the
                // knob's centre.
                canvas_.FillRect(reversed ? Box{at, y - 5, x0 + len - at, 10} : Box{x0, y - 5, at - x0, 10},
                                 kEdge * tint);
                canvas_.FillRect({at - k / 2, y - k / 2, k, k}, kEdge * tint);
                canvas_.FillRect({at - k / 2 + 5, y - k / 2 + 5, k - 10, k - 10}, kPlate * tint);
            } else {
                // The horizontal case with the axes swapped: reversed at full value, the knob's
                // centre sits at y0, the top of the track.
                const float x = box.x + box.w / 2, y0 = box.y + k / 2, len = std::max(0.0f, box.h - k);
                const float at = reversed ? y0 + len * (1 - t) : y0 + len * t;
                canvas_.FillRect({x - 5, y0, 10, len}, kTrack * tint);
                canvas_.FillRect(reversed ? Box{x - 5, at, 10, y0 + len - at} : Box{x - 5, y0, 10, at - y0},
                                 kEdge * tint);
                canvas_.FillRect({x - k / 2, at - k / 2, k, k}, kEdge * tint);
                canvas_.FillRect({x - k / 2 + 5, at - k / 2 + 5, k - 10, k - 10}, kPlate * tint);
            }
        } else if (ComponentCast<const Button>(control)) {
            canvas_.FillBox(box, kEdge * tint, placed.rotation);
            // Inset equally on all sides, the plate shares the edge's centre, so the same rotation
            // keeps the border even.
            canvas_.FillBox({box.x + 3, box.y + 3, box.w - 6, box.h - 6}, kPlate * tint, placed.rotation);
        }
    }

    if (text && !text->text().empty()) {
        TextDraw style;
        // The font follows the vertical scale only; the absolute value keeps a mirrored object
        // from getting a negative size.
        style.fontSize = text->fontSize * std::fabs(rect.WorldScale().y);
        style.bold = IsBold(text->font);
        style.wrap = text->wrap;
        style.color = image ? text->color : text->color * tint;  // a label-only control shows its state
        Align(text->alignment, style);
        if (!canvas_.DrawText(text->text(), box, style)) {
            std::string where = object.Path();
            // The key joins path and text, so an object whose text changes to another that does
            // not fit is reported again, while the same text is not repeated each frame.
            if (overflowWarned_.insert(where + '\n' + text->text()).second)
                Log::Warning("The text of {} does not fit its box of {:.0f} x {:.0f}: {:?}", where, box.w,
                             box.h, text->text());
        }
    }
    if (particles) DrawParticles(*particles, true);
}

void SceneDrawer::DrawVideo(const VideoPlayer& player) {
    const VideoShot* shot = player.currentShot();
    if (!shot) return;
    const float w = float(Canvas::kWidth), h = float(Canvas::kHeight);
    // Black goes down at full strength before the alpha check, so a shot fades from and to black
    // and the scene beneath does not show through.
    canvas_.FillRect({0, 0, w, h}, Color::Black());
    const float alpha = std::clamp(player.shotAlpha(), 0.0f, 1.0f);
    if (alpha <= 0) return;
    if (const SpriteRef sprite = player.currentSprite(); sprite && sprite->width > 0 && sprite->height > 0) {
        // The smaller ratio fits the whole picture in and leaves bars on the other axis. A picture
        // as tall as the canvas but twice as wide gets 0.5 and bars above and below. The size
        // checks before this keep the division from meeting zero.
        const float s = std::min(w / sprite->width, h / sprite->height);
        const float dw = sprite->width * s, dh = sprite->height * s;
        canvas_.DrawImage(
            {.file = sprite->file, .box = {(w - dw) / 2, (h - dh) / 2, dw, dh}, .color = {1, 1, 1, alpha}});
    }
    const std::string caption = CaptionOf(*shot);
    if (!caption.empty()) {
        const Box band{160, h - 200, w - 320, 150};
        // A dark copy, shifted 2 right and 3 down, goes first as a shadow. Its result is ignored
        // because the caption itself uses a band of the same size and reports the fit.
        canvas_.DrawText(caption, {band.x + 2, band.y + 3, band.w, band.h},
                         {.fontSize = VideoScreen::kCaptionSize,
                          .align = TextAlign::Center,
                          .color = {0, 0, 0, 0.8f * alpha}});
        const bool fits = canvas_.DrawText(caption, band,
                                           {.fontSize = VideoScreen::kCaptionSize,
                                            .align = TextAlign::Center,
                                            .color = {0.85f, 0.82f, 0.77f, alpha}});
        if (!fits && overflowWarned_.insert("caption\n" + caption).second)
            Log::Warning("A cutscene's caption does not fit its band: {:?}", caption);
    }
}

void SceneDrawer::DrawNotice() {
    const std::string& text = Notice::text();
    if (text.empty()) return;
    // Along the top edge, above whatever the scene shows there, with the warm accent of danger.
    // Slim, so that the controls in the corners stay in reach beneath it.
    const Box band{0, 0, float(Canvas::kWidth), 46};
    // The band is 46 high with the accent line on its last 4 units; the text box ends at 40, just
    // clear of that line.
    canvas_.FillRect(band, {kPlate.r, kPlate.g, kPlate.b, 0.94f});
    canvas_.FillRect({band.x, band.h - 4, band.w, 4}, kEmber);
    canvas_.DrawText(text, {band.x + 40, band.y + 4, band.w - 80, band.h - 10},
                     {.fontSize = 28, .align = TextAlign::Center, .color = {0.85f, 0.82f, 0.77f, 1}});
}

void SceneDrawer::DrawToast() {
    const float opacity = Platform::toastOpacity();
    if (opacity <= 0) return;
    // Centred across the canvas, with its lower edge 96 units above the bottom. Each alpha below
    // is scaled by the opacity, so plate, edge and text fade together.
    const Box box{Canvas::kWidth / 2.0f - 160, Canvas::kHeight - 180.0f, 320, 84};
    canvas_.FillRect(box, {kPlate.r, kPlate.g, kPlate.b, 0.9f * opacity});
    canvas_.FillRect({box.x, box.y, box.w, 3}, {kEdge.r, kEdge.g, kEdge.b, opacity});
    canvas_.DrawText(Platform::toastText(), box,
                     {.fontSize = 40, .align = TextAlign::Center, .color = {0.85f, 0.82f, 0.77f, opacity}});
}

}  // namespace engine::render
