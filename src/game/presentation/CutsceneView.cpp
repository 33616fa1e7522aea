/*
 * Polls the video player every frame and copies its state to the screen: picture, figure and
 * caption follow the current shot and share its alpha, while the score follows playback. Skip keys
 * are handled first. With no current shot, the figure and caption are hidden.
 */
#include "game/presentation/CutsceneView.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

void CutsceneView::Start() {
    // Pans are offsets from this resting place; adding them to the current position instead would
    // pile up frame after frame.
    if (picture)
        if (auto* rect = picture->GetComponent<engine::RectTransform>())
            pictureHome_ = rect->anchoredPosition;
}

void CutsceneView::Update() {
    if (!player) return;
    if (engine::Input::GetKeyDown("Space") || engine::Input::GetKeyDown("Return") ||
        engine::Input::GetKeyDown("Escape"))
        player->Skip();
    const engine::VideoClipRef& clip = player->clip();
    // The flag lets the score start once, at the first playing frame of a clip that names one. It
    // is not reset, so later frames neither reload nor restart the music.
    if (score && clip && !clip->score.empty() && player->isPlaying() && !scoreStarted_) {
        scoreStarted_ = true;
        score->SetClip(engine::Resources::LoadAudio(clip->score));
        score->SetLoop(true);
        score->Play();
    }
    if (score && scoreStarted_ && !player->isPlaying()) score->Stop();

    const engine::VideoShot* shot = player->currentShot();
    const float alpha = player->shotAlpha();
    // Share of the shot already played: a shot starting at 4 s and lasting 8 s gives 0.25 at 6 s.
    // A zero duration gives 0 rather than a division by zero.
    const float progress = shot && shot->duration > 0
                               ? std::clamp((player->time() - shot->start) / shot->duration, 0.0f, 1.0f)
                               : 0.0f;
    if (picture) {
        picture->sprite = player->currentSprite();
        // Without a sprite the image turns fully transparent instead of showing as a plain block.
        picture->color = picture->sprite ? engine::Color{1, 1, 1, alpha} : engine::Color::Clear();
        auto* rect = picture->GetComponent<engine::RectTransform>();
        const bool panned = shot && shot->panned;
        if (rect)
            rect->anchoredPosition = pictureHome_ + (panned ? shot->pan.PointAt(progress) : engine::Vec2{});
        const float zoom = panned ? shot->pan.ScaleAt(progress) : 1.0f;
        picture->gameObject().transform.localScale = {zoom, zoom};
    }
    if (figure) {
        const bool shown = shot && !shot->figure.empty();
        // Loads and resizes only when the shot names a different figure, not on every frame.
        if (shown && figureImage_ != shot->figure) {
            figureImage_ = shot->figure;
            figure->sprite = engine::Resources::LoadSprite(shot->figure);
            if (figure->sprite) figure->SetNativeSize();
        }
        figure->color = shown && figure->sprite ? engine::Color{1, 1, 1, alpha} : engine::Color::Clear();
        if (shown) {
            if (auto* rect = figure->GetComponent<engine::RectTransform>())
                rect->anchoredPosition = shot->figureMove.PointAt(progress);
            const float s = shot->figureMove.ScaleAt(progress);
            figure->gameObject().transform.localScale = {s, s};
        }
    }
    if (caption) {
        const std::string text = shot ? engine::CaptionOf(*shot) : std::string();
        if (caption->text() != text) caption->SetText(text);
        // The caption stays readable through fades: a shot alpha of 0.1 still draws it at 0.35.
        const float a = shot ? std::max(alpha, 0.35f) : 0.0f;
        caption->color = {0.85f, 0.85f, 0.89f, text.empty() ? 0.0f : a};
        if (captionBacking) captionBacking->SetActive(!text.empty());
    }
}
