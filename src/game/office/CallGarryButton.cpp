/*
 * Runs the call button's cooldown: a press locks the button, stamps the game time and frame and
 * raises the call, and Update measures from those stamps to fill the gauge and unlock.
 */
#include "game/office/CallGarryButton.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/office/PlayFromStart.h"
#include "game/profile/Parameters.h"

void CallGarryButton::Awake() {
    Image = OrOwn(Image);
    Button = OrOwn(Button);
    AudioSource = OrOwn(AudioSource);
    if (Button) Button->Bind([this] { OnPress(); });
    RestoreTimeSeconds += int(Parameters::SelectedDifficulty);
}

void CallGarryButton::OnPress() {
    if (!_isInteractable) return;
    // Locked before the event is raised, so a handler that leads back here returns at the check
    // above.
    _isInteractable = false;
    if (Button) Button->interactable = false;
    _restoringTime = 0;
    pressTime_ = engine::Time::time();
    pressFrame_ = engine::Time::frameCount();
    PlayFromStart(AudioSource);
    if (engine::Trace::enabled()) engine::Trace::Emit("call_garry");
    OnCallGarry.Raise();
}

void CallGarryButton::Update() {
    if (_isInteractable || engine::Time::frameCount() == pressFrame_) return;
    // Measured on the run's clock rather than summed frame by frame, so no rounding builds up.
    _restoringTime = float(engine::Time::time() - pressTime_);
    // Returning here also keeps a cooldown of zero or less from reaching the division below.
    if (_restoringTime >= float(RestoreTimeSeconds)) {
        if (Button) Button->interactable = true;
        if (Image) Image->fillAmount = 1;
        _isInteractable = true;
        return;
    }
    // Four seconds into a cooldown of 10 shows 0.4.
    if (Image) Image->fillAmount = std::clamp(_restoringTime / float(RestoreTimeSeconds), 0.0f, 1.0f);
}
