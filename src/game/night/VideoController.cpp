#include "game/night/VideoController.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

void VideoController::Awake() {
    player = OrOwn(player);
    if (SkipButton)
        SkipButton->Bind([this] {
            if (player) player->Skip();
        });
}

void VideoController::Start() {
    engine::Log::Info("Video: {}", clip ? clip->name : "none");
    if (!clip || !player) return;
    player->SetClip(clip);
    end_ = player->endReached.Subscribe([this] { EndReached(); });
    player->Play();
}

void VideoController::EndReached() {
    engine::Log::Info("End");
    if (engine::Trace::enabled()) engine::Trace::Emit("video_end");
    // Taken out before the call: a continuation may write the next clip and continuation (a second
    // clip after this one) while it runs, and it is called once.
    auto callback = std::move(onEnd);
    onEnd = nullptr;
    if (callback) callback();
}
