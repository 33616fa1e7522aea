#include "game/office/CamerasController.h"

#include "engine/core/Trace.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Polly.h"
#include "game/enemies/Ronald.h"
#include "game/office/AlarmController.h"
#include "game/office/PollyMusicBox.h"

namespace {
constexpr std::string_view kMusicBoxCamera = "1-B";

void ShowWhen(engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

// The view only follows the enemies while the panel is open (a closed panel redraws nothing, and the
// next opening shows what is there), so it listens exactly while it is open. Listening from the
// opening itself, rather than from a later first frame, means no move is missed in between.
void CamerasController::OnEnable() {
    auto walker = [this](std::string_view from, std::string_view to) { UpdateCamera(from, to); };
    bertSubscription_ = Bert::PositionChanged().Subscribe(walker);
    garrySubscription_ = Garry::PositionChanged().Subscribe(walker);
    ronaldSubscription_ = Ronald::PositionChanged().Subscribe(walker);
    muskduckSubscription_ = Muskduck::PositionChanged().Subscribe(walker);
    if (polly)
        pollySubscription_ =
            polly->PositionChanged.Subscribe([this](std::string_view c) { UpdateCamera(c); });
    OpenCamera(currCamera());
}

void CamerasController::OnDisable() {
    for (auto* s : {&pollySubscription_, &bertSubscription_, &garrySubscription_, &ronaldSubscription_,
                    &muskduckSubscription_})
        s->Reset();
    if (PollyMusicBox) {
        PollyMusicBox->Mute();
        PollyMusicBox->OnUp();
    }
    MonitorChanged().Raise();
}

void CamerasController::OpenCamera(std::string_view camera_) {
    currCamera().assign(camera_);
    const std::string& camera = currCamera();
    if (engine::Trace::enabled()) engine::Trace::Emit("camera", {{"name", camera}});
    // Built in buffers that keep their room: a camera switch allocates nothing.
    if (CameraText) {
        label_.assign(camera);
        label_ += ' ';
        if (const std::string* name = engine::Localization::Lookup("Cameras", camera))
            label_ += *name;
        else
            label_ += engine::Localization::GetString("Cameras", camera);  // says what is missing
        CameraText->SetText(label_);
    }
    if (CameraImage) {
        picture_.assign("Images/Cameras/");
        picture_ += camera;
        CameraImage->sprite = engine::Resources::LoadSprite(picture_, engine::Resources::Missing::Quiet);
    }

    const bool musicBox = camera == kMusicBoxCamera;
    if (PollyMusicBox) {
        if (musicBox)
            PollyMusicBox->Unmute();
        else
            PollyMusicBox->Mute();
    }
    if (PollyMusicBoxButton) PollyMusicBoxButton->SetActive(musicBox);
    if (AlarmButton) AlarmButton->SetActive(camera == AlarmController::AlarmCamera());

    ShowWhen(PollyImage, polly && polly->Position() == camera);
    ShowWhen(BertImage, Bert::Position() == camera);
    ShowWhen(GarryImage, Garry::Position() == camera);
    ShowWhen(RonaldImage, Ronald::Position() == camera);
    ShowWhen(MuskduckImage, Muskduck::Position() == camera);

    ShowWhen(BrokenPollyImage, polly && polly->BrokenPosition() == camera);
    // A broken body is a ghost's, and only one in tonight's night lies on a camera.
    ShowWhen(BrokenBertImage, Bert::ShowsAsGhost() && Bert::BrokenPosition() == camera);
    ShowWhen(BrokenGarryImage, Garry::ShowsAsGhost() && Garry::BrokenPosition() == camera);
    ShowWhen(BrokenRonaldImage, Ronald::ShowsAsGhost() && Ronald::BrokenPosition() == camera);
    MonitorChanged().Raise();
}

void CamerasController::UpdateCamera(std::string_view camera) {
    if (gameObject().activeInHierarchy() && currCamera() == camera) OpenCamera(currCamera());
}

void CamerasController::UpdateCamera(std::string_view camera1, std::string_view camera2) {
    if (gameObject().activeInHierarchy() && (currCamera() == camera1 || currCamera() == camera2))
        OpenCamera(currCamera());
}
