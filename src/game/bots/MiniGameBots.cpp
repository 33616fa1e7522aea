#include "game/bots/MiniGameBots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/minigames/catch/Catcher.h"
#include "game/minigames/catch/Items.h"
#include "game/minigames/puzzle/Puzzle.h"

namespace {

engine::Scene* SceneNamed(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::Current();
    return scene && scene->name() == name ? scene : nullptr;
}

// Steers Bert by holding the left or the right half of the screen, as a finger would.
class Catcher {
  public:
    void operator()() {
        engine::Scene* scene = SceneNamed("MiniGame1");
        if (!scene) {
            held_ = 0;
            return;
        }
        engine::GameObject* bert = scene->Find("Bert");
        auto* catcher = bert ? bert->GetComponent<MiniGame1::BertComtroller>() : nullptr;
        if (!catcher) return;
        Steer(Choose(*scene, *bert, *catcher));
    }

  private:
    static constexpr float kTrayHeight = 0.8f;  // above Bert's position

    // The way to go: towards the good item that comes down next within reach, away from a gear.
    static int Choose(engine::Scene& scene, const engine::GameObject& bert, const MiniGame1::BertComtroller& c) {
        const engine::Vec2 at = bert.position();
        const float trayY = at.y + kTrayHeight;
        float soonest = std::numeric_limits<float>::max();
        float targetX = at.x;
        bool dodge = false;
        float gearX = 0;
        for (engine::GameObject* o : scene.FindWithTag("FallingItem")) {
            auto* item = o->GetComponent<MiniGame1::FallingItem>();
            if (!item || item->caught() || item->fallSpeed <= 0) continue;
            const engine::Vec2 p = o->position();
            if (p.y < trayY - 0.2f) continue;
            const float arrival = (p.y - trayY) / item->fallSpeed;
            if (item->Points() <= 0) {
                if (arrival < 1.0f && std::abs(p.x - at.x) < 1.3f) {
                    dodge = true;
                    gearX = p.x;
                }
                continue;
            }
            const float reach = c.speed * arrival + 0.4f;
            if (std::abs(p.x - at.x) <= reach && arrival < soonest) {
                soonest = arrival;
                targetX = std::clamp(p.x, -c.maxX, c.maxX);
            }
        }
        if (dodge) return gearX > at.x || at.x >= c.maxX - 0.1f ? (at.x <= -c.maxX + 0.1f ? 1 : -1) : 1;
        if (std::abs(targetX - at.x) < 0.15f) return 0;
        return targetX < at.x ? -1 : 1;
    }

    void Steer(int way) {
        if (way == held_) return;
        if (held_ != 0) engine::Input::PointerUp();
        if (way != 0) {
            // Low in the play field, clear of the Back button.
            engine::Input::PointerMove({way < 0 ? 320.0f : 1600.0f, 640.0f});
            engine::Input::PointerDown();
        }
        held_ = way;
    }

    int held_ = 0;
};

// A tap where a player's finger would land on the control; false when it cannot be reached.
bool Tap(const engine::GameObject& control) {
    if (!engine::ui::IsPointerTarget(control)) return false;
    engine::Input::PointerMove(*engine::ui::ScreenPointOf(control));
    engine::Input::PointerDown();
    engine::Input::PointerUp();
    return true;
}

// Taps the tiles that do not stand upright, one tap at a time, never on a turning tile. Had every tile
// been dealt upright, it turns the first one all the way round.
class Puzzler {
  public:
    void operator()() {
        engine::Scene* scene = SceneNamed("MiniGame2");
        if (!scene) return;
        engine::GameObject* board = scene->Find("Puzzle");
        auto* puzzle = board ? board->GetComponent<MiniGame2::Puzzle>() : nullptr;
        if (!puzzle || !board->activeInHierarchy() || puzzle->ppuzzlePieces.empty()) return;
        const double now = engine::Time::timeSinceLevelLoad();
        if (now < readyAt_) return;
        MiniGame2::RotatedImage* next = nullptr;
        bool turning = false;
        for (MiniGame2::RotatedImage* piece : puzzle->ppuzzlePieces) {
            if (!piece) continue;
            turning = turning || piece->isRotating;
            if (!next && piece->State() != 0 && !piece->isRotating) next = piece;
        }
        if (!next && !turning) next = puzzle->ppuzzlePieces.front();
        if (next && Tap(next->gameObject())) readyAt_ = now + 0.25;
    }

  private:
    double readyAt_ = 0;
};

}  // namespace

const std::vector<std::string>& MiniGameBotNames() {
    static const std::vector<std::string> names{"catcher", "puzzler"};
    return names;
}

std::function<void()> MakeMiniGameBot(const std::string& name) {
    if (name == "catcher") return Catcher{};
    if (name == "puzzler") return Puzzler{};
    return nullptr;
}
