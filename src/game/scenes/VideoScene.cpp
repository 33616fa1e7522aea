// "VideoScene": one story clip full screen, then the continuation the previous scene left. The
// picture, its figure and caption of the current shot are drawn as UI images and a label, the clip's
// score under them; "Skip" (or Space, Return, Escape) jumps to the end.
#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/night/VideoController.h"
#include "game/presentation/CutsceneView.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using namespace scenekit;

void Build(engine::Scene& scene) {
    // The player first: the engine would draw its shot itself, and this scene draws over it with the
    // shot's movements, its figure and the captions' look.
    auto& video = scene.Create("Video");
    video.AddComponent<engine::AudioSource>();
    auto& player = video.AddComponent<engine::VideoPlayer>();
    auto& controller = video.AddComponent<VideoController>();
    controller.player = &player;
    Panel(scene, "Background", nullptr, {960, 540}, {1920, 1080}, engine::Color::Black());
    auto& picture = Panel(scene, "Picture", nullptr, {960, 540}, {1920, 1080}, engine::Color::Clear());
    picture.GetComponent<engine::Image>()->preserveAspect = true;
    // A figure over the picture, placed by its feet, for the shots that have one.
    auto& figure = Panel(scene, "Figure", nullptr, {960, 1000}, {400, 800}, engine::Color::Clear());
    figure.GetComponent<engine::RectTransform>()->pivot = {0.5f, 1.0f};
    figure.GetComponent<engine::Image>()->raycastTarget = false;
    // The caption in the look of the calls' subtitles.
    auto& backing = Panel(scene, "CaptionBacking", nullptr, {960, 985}, {1640, 96}, Shade(0.02f, 0.6f));
    backing.GetComponent<engine::Image>()->raycastTarget = false;
    auto& caption = Label(scene, "Caption", nullptr, "", {960, 985}, {1600, 92}, 34);

    auto& view = video.AddComponent<CutsceneView>();
    view.player = &player;
    view.picture = picture.GetComponent<engine::Image>();
    view.figure = figure.GetComponent<engine::Image>();
    view.caption = &caption;
    view.captionBacking = &backing;
    view.score = &scene.Create("Score").AddComponent<engine::AudioSource>();

    controller.SkipButton = &Button(scene, "Skip", nullptr, engine::Localization::GetString("Office", "skip"),
                                    {1770, 60}, {240, 70});
}

}  // namespace

void RegisterVideoScene() {
    engine::SceneManager::Register("VideoScene", Build);
}
