// "VideoScene": one story clip full screen, then the continuation the previous scene left. The
// picture and caption of the current shot are drawn as a UI image and label; "Skip" (or Space,
// Return, Escape) jumps to the end.
#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/night/VideoController.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using namespace scenekit;

// Shows what the player reports: the shot's picture at its fade, and its caption.
class VideoView : public engine::Component {
public:
    engine::VideoPlayer* player = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* caption = nullptr;

protected:
    void Update() override {
        if (engine::Input::GetKeyDown("Space") || engine::Input::GetKeyDown("Return") ||
            engine::Input::GetKeyDown("Escape"))
            player->Skip();
        const engine::VideoShot* shot = player->currentShot();
        picture->sprite = player->currentSprite();
        const float alpha = player->shotAlpha();
        picture->color = picture->sprite ? engine::Color{1, 1, 1, alpha} : engine::Color::Clear();
        std::string text;
        if (shot) text = engine::CaptionOf(*shot);
        caption->SetText(text);
        caption->color = Shade(0.85f, shot ? std::max(alpha, 0.35f) : 0.0f);
    }
};

void Build(engine::Scene& scene) {
    Panel(scene, "Background", nullptr, {960, 540}, {1920, 1080}, engine::Color::Black());
    auto& picture = Panel(scene, "Picture", nullptr, {960, 470}, {1600, 900}, engine::Color::Clear());
    picture.GetComponent<engine::Image>()->preserveAspect = true;
    auto& caption = Label(scene, "Caption", nullptr, "", {960, 980}, {1600, 120}, 44);

    auto& video = scene.Create("Video");
    video.AddComponent<engine::AudioSource>();
    auto& player = video.AddComponent<engine::VideoPlayer>();
    video.AddComponent<VideoController>().player = &player;
    auto& view = video.AddComponent<VideoView>();
    view.player = &player;
    view.picture = picture.GetComponent<engine::Image>();
    view.caption = &caption;

    auto& skip = Button(scene, "Skip", nullptr, engine::Localization::GetString("Menu", "skip"), {1780, 60},
                        {220, 80}, [&player] { player.Skip(); });
    skip.gameObject().Child("Label")->AddComponent<engine::LocalizedText>("Menu", "skip");
}

}  // namespace

void RegisterVideoScene() { engine::SceneManager::Register("VideoScene", Build); }
