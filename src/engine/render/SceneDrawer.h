#pragma once
// Draws a whole frame of the current scene on a Canvas, as docs/ui.md describes: the main camera's
// background, the world layer (sprite renderers and world particles by sorting order, then tree
// order), the canvas layer in tree order (each object's Image, then its Text, then its particles;
// later siblings and children on top), cutscenes that are playing, and the "Copied" note on top.
// The window and the screenshot path both draw through it, so a screenshot shows what the window shows.
//
//   SceneDrawer drawer(canvas);
//   drawer.Draw(SceneManager::Current());   // clears, draws, leaves presenting to the caller
//
// Controls that the scene gave no picture still look like what they are: a button without an Image
// is a plate, a toggle without one a check box, a slider without fill and handle a track with a knob,
// all tinted by the control's state (normal, pressed, disabled).
//
// A text that does not fit its box even made smaller and wrapped at spaces (engine/ui/TextLayout.h)
// is drawn as well as it goes, and a warning names its object and text once.
//
// Drawing reads the scene and never changes it, and it draws no engine random numbers (the monitor
// look follows the frame count), so a run's trace is the same with or without drawing.
#include <set>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/MonitorLook.h"

namespace engine {
class GameObject;
class Image;
class ParticleEmitter;
class RectTransform;
class Scene;
class SpriteRenderer;
class Text;
class VideoPlayer;
}  // namespace engine

namespace engine::render {

class SceneDrawer {
  public:
    explicit SceneDrawer(Canvas& canvas);
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    void Draw(Scene* scene);
    Canvas& canvas() { return canvas_; }

    // The look of controls without pictures, and of captions and the note.
    static constexpr Color kPlate{0.106f, 0.122f, 0.141f, 0.94f};  // slate
    static constexpr Color kEdge{0.725f, 0.706f, 0.659f, 1};       // bone
    static constexpr Color kEmber{0.824f, 0.388f, 0.165f, 1};      // danger only, as warnings are
    static constexpr Color kTrack{0.227f, 0.251f, 0.282f, 1};      // dust

  private:
    struct WorldItem {
        int order;
        std::size_t index;
        const SpriteRenderer* sprite;
        const ParticleEmitter* particles;
    };
    void DrawScene(Scene& scene);
    void CollectWorld(const GameObject& object);
    void DrawSprite(const SpriteRenderer& sprite);
    void DrawParticles(const ParticleEmitter& emitter, bool canvasSpace);
    void DrawCanvasLayer(const GameObject& object);
    void DrawObject(const GameObject& object, const RectTransform& rect);
    void DrawVideo(const VideoPlayer& player);
    void DrawToast();
    void DrawNotice();

    Canvas& canvas_;
    MonitorLook monitor_;
    std::vector<WorldItem> world_;
    std::set<std::string> overflowWarned_;
    long frame_ = 0;
    const Scene* scene_ = nullptr;  // the scene drawn last
};

}  // namespace engine::render
