/*
 * Lets the keyboard work the night desk: pause, camera panel, closet, call and the single cameras.
 * Update runs only around key activity: it goes to sleep when no key went down, and the
 * subscription made in Awake wakes it.
 */
#include "game/night/DeskKeys.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/night/PauseController.h"
#include "game/office/CamerasController.h"
#include "game/profile/PlayerSettings.h"

namespace {
// The keys go through the controls, as a tap would, and only where a tap would land.
bool Reachable(const engine::Button* button) {
    // An unset button counts as out of reach, so callers need no null check of their own.
    return button && button->interactable && engine::ui::IsPointerTarget(button->gameObject());
}
}  // namespace

void DeskKeys::Awake() {
    pauseKey_ = PlayerSettings::KeyFor("Pause");
    camerasKey_ = PlayerSettings::KeyFor("Cameras");
    hideKey_ = PlayerSettings::KeyFor("Hide");
    callKey_ = PlayerSettings::KeyFor("CallGarry");
    keys_ = engine::Input::keysChanged.Subscribe([this] { Wake(); });
}

void DeskKeys::Update() {
    using engine::Input;
    if (!Input::anyKeyDown()) return Sleep();
    if (Input::GetKeyDown(pauseKey_) && pause) {
        if (PauseController::isPaused())
            pause->OnResumeClick();
        else
            pause->OnPauseClick();
    }
    // Asked after the pause key was handled, so its effect already holds for the other keys of
    // this frame.
    if (PauseController::isPaused() || !cameraPanel) return;
    if (Input::GetKeyDown(camerasKey_) && (!cameraToggle || Reachable(cameraToggle)))
        cameraPanel->SetActive(!cameraPanel->activeSelf());
    // The panel's state is read after the cameras key may have switched it: closet and call answer
    // only while it is closed, the digits below only while it is open.
    if (Input::GetKeyDown(hideKey_) && !cameraPanel->activeInHierarchy() && Reachable(closetButton))
        closetButton->Click();
    if (Input::GetKeyDown(callKey_) && !cameraPanel->activeInHierarchy() && Reachable(callButton))
        callButton->Click();
    if (!cameraPanel->activeInHierarchy()) return;
    // Key "1" opens cameras[0]; the list is cut at nine because the keys are single digits.
    for (std::size_t i = 0; i < cameras.size() && i < 9; ++i)
        if (Input::GetKeyDown(std::to_string(i + 1)))
            if (auto* button = cameraPanel->scene().Find(cameras[i]);
                button && engine::ui::IsPointerTarget(*button))
                cameraPanel->GetComponent<CamerasController>()->OpenCamera(cameras[i]);
}
