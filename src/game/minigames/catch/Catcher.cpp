#include "game/minigames/catch/Catcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/minigames/SpawnPool.h"
#include "game/minigames/catch/GameController.h"
#include "game/minigames/catch/Items.h"

namespace MiniGame1 {

float TouchInputController::DirectionOfPointer(float pointerPixelX, int screenPixelWidth) {
    // The pointer's pixel comes back from canvas units as a float: round it to the pixel it is on.
    return std::lround(pointerPixelX) < screenPixelWidth / 2 ? -1.0f : 1.0f;
}

void TouchInputController::Update() {
    using engine::Input;
    // A press that went to a control (the Back button) is for that control, not for steering.
    if (Input::pointerHeld() && !engine::ui::CurrentPress()) {
        direction_ = DirectionOfPointer(Input::pointerPixelPosition().x, Input::screenPixelWidth());
        return;
    }
    // The keyboard: the arrow keys (or A and D); both at once cancel out.
    const bool left = Input::GetKey("Left") || Input::GetKey("A");
    const bool right = Input::GetKey("Right") || Input::GetKey("D");
    direction_ = float(int(right) - int(left));
}

void BertComtroller::Update() {
    const float direction = Controller ? Controller->direction() : 0.0f;
    engine::Vec2 p = gameObject().transform.localPosition;
    p.x = std::clamp(p.x + speed * engine::Time::deltaTime() * direction, -maxX, maxX);
    gameObject().transform.localPosition = p;
    // He looks the way he walks, and keeps his facing when he stands.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>(); sprite && direction != 0)
        sprite->flipX = direction < 0;
}

void BertComtroller::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.tag() != "FallingItem") return;
    auto* item = other.GetComponent<FallingItem>();
    if (!item || item->caught()) return;
    item->MarkCaught();
    if (engine::Trace::enabled())
        engine::Trace::Emit("catch", {{"item", other.gameObject().name}, {"points", item->Points()}});
    if (audioSource) {
        if (const auto& sound = item->Points() < 0 ? badSound : catchSound) audioSource->PlayOneShot(sound);
    }
    if (gameController) gameController->SetPoints(gameController->Points() + item->Points());
    other.gameObject().scene().Own<minigames::SpawnPool>().Leave(other.gameObject());
}

}  // namespace MiniGame1
