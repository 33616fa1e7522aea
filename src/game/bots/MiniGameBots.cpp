#include "game/bots/MiniGameBots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/minigames/bar/Bartender.h"
#include "game/minigames/bar/Customers.h"
#include "game/minigames/catch/Catcher.h"
#include "game/minigames/catch/Items.h"
#include "game/minigames/puzzle/Puzzle.h"

namespace {

// Every object in play with the tag, in tree order (as Scene::FindWithTag, without its list): a
// mini-game's parked spawns are out of play.
template <class F>
void ForEachTagged(const engine::GameObject& o, std::string_view tag, F&& f) {
    for (const auto& child : o.children()) {
        if (child->destroyed() || !child->activeSelf()) continue;
        if (child->tag == tag) f(*child);
        ForEachTagged(*child, tag, f);
    }
}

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
            // Let go as the game goes: a press held on into the next scene would swallow its taps.
            Steer(0);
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
    static int Choose(engine::Scene& scene, const engine::GameObject& bert,
                      const MiniGame1::BertComtroller& c) {
        const engine::Vec2 at = bert.position();
        const float trayY = at.y + kTrayHeight;
        float soonest = std::numeric_limits<float>::max();
        float targetX = at.x;
        bool dodge = false;
        float gearX = 0;
        ForEachTagged(scene.root(), "FallingItem", [&](engine::GameObject& o) {
            auto* item = o.GetComponent<MiniGame1::FallingItem>();
            if (!item || item->caught() || item->fallSpeed <= 0) return;
            const engine::Vec2 p = o.position();
            if (p.y < trayY - 0.2f) return;
            const float arrival = (p.y - trayY) / item->fallSpeed;
            if (item->Points() <= 0) {
                if (arrival < 1.0f && std::abs(p.x - at.x) < 1.3f) {
                    dodge = true;
                    gearX = p.x;
                }
                return;
            }
            const float reach = c.speed * arrival + 0.4f;
            if (std::abs(p.x - at.x) <= reach && arrival < soonest) {
                soonest = arrival;
                targetX = std::clamp(p.x, -c.maxX, c.maxX);
            }
        });
        if (dodge) {
            // Away from the gear, unless the edge of the field is that way.
            int away = gearX > at.x ? -1 : 1;
            if (away < 0 && at.x <= -c.maxX + 0.1f) away = 1;
            if (away > 0 && at.x >= c.maxX - 0.1f) away = -1;
            return away;
        }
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
        if (!scene) {
            // The wait is counted in the scene's own clock, which starts again at the next visit.
            readyAt_ = 0;
            return;
        }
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

// Serves the customers in the order they came, walking Bert with the two buttons, and walks out
// through the exit once the stock is gone. The careful one hands over only what a customer wants, and
// keeps clear of customers whose drink has run out; the sloppy one hands over the wrong product now
// and then, and whatever is left when the wanted one has run out.
class Barkeep {
  public:
    explicit Barkeep(bool sloppy) : sloppy_(sloppy) {}

    void operator()() {
        engine::Scene* scene = SceneNamed("MiniGame3");
        if (!scene) {
            // As the catcher and the puzzler do: let go, and forget a wait in the old visit's clock.
            Release();
            readyAt_ = 0;
            return;
        }
        engine::GameObject* bertObject = scene->Find("Bert");
        auto* bert = bertObject ? bertObject->GetComponent<MiniGame3::BertController>() : nullptr;
        if (!bert || !bert->productsController) return;
        const double now = engine::Time::timeSinceLevelLoad();
        if (now < readyAt_) return;
        const MiniGame3::ProductsController& stock = *bert->productsController;
        const float x = bertObject->position().x;

        if (!bert->activeCustomers.empty()) {
            if (auto give = Choose(stock, bert->activeCustomers.front()->Product())) {
                Release();
                if (engine::GameObject* button =
                        scene->Find(*give == MiniGame3::Product::Beer ? "ProductButtons/BeerButton"
                                                                      : "ProductButtons/SodaButton"))
                    Tap(*button);
                readyAt_ = now + 0.3;
                return;
            }
        }
        if (engine::GameObject* exit = scene->Find("Exit"); exit && exit->activeInHierarchy())
            return Walk(*scene, x, exit->position().x);

        // The customers who can still be served, in the order they came, and those in the way.
        servable_.clear();
        blocked_.clear();
        ForEachTagged(scene->root(), "Customer", [&](engine::GameObject& o) {
            auto* customer = o.GetComponent<MiniGame3::Customer>();
            if (!customer || customer->leaving()) return;
            (sloppy_ || stock.Has(customer->Product()) ? servable_ : blocked_).push_back(o.position().x);
        });
        for (float target : servable_)
            if (auto place = StandingPlace(x, target, blocked_)) return Walk(*scene, x, *place);
        Release();
    }

  private:
    // Kept from frame to frame, so that a frame allocates nothing.
    std::vector<float> servable_, blocked_;
    static constexpr float kReach = 0.8f;  // half Bert's box and half a customer's
    static constexpr float kNear = 0.08f;  // close enough to stop walking

    std::optional<MiniGame3::Product> Choose(const MiniGame3::ProductsController& stock,
                                             MiniGame3::Product wanted) const {
        const MiniGame3::Product other =
            wanted == MiniGame3::Product::Beer ? MiniGame3::Product::Soda : MiniGame3::Product::Beer;
        if (sloppy_ && stock.Has(other) && (!stock.Has(wanted) || engine::Random::value() < 0.3f))
            return other;
        if (stock.Has(wanted)) return wanted;
        return std::nullopt;
    }

    // Where to go to have the target first in reach: beside it, clear of the blocked customers; when
    // one stands too close, out past the target on a side with none near and back in from there, so
    // that the target is the first reached. None when blocked customers crowd it from both sides.
    static std::optional<float> StandingPlace(float at, float target, const std::vector<float>& blocked) {
        auto clear = [&](float p) {
            for (float b : blocked)
                if (std::abs(p - b) < kReach + kNear) return false;
            return true;
        };
        for (float d : {0.0f, 0.3f, -0.3f, 0.6f, -0.6f})
            if (clear(target + d)) return target + d;
        const float outside = kReach + 0.15f;
        for (float side : {1.0f, -1.0f}) {
            bool open = true;
            for (float b : blocked) {
                const float ahead = (b - target) * side;
                if (ahead >= 0 && ahead < outside + kNear + kReach + 0.05f) open = false;
            }
            if (!open) continue;
            return (at - target) * side >= outside - kNear ? target + side * 0.5f : target + side * outside;
        }
        return std::nullopt;
    }

    void Walk(engine::Scene& scene, float at, float to) {
        if (std::abs(at - to) < kNear) return Release();
        engine::GameObject* button = scene.Find(to < at ? "LeftButton" : "RightButton");
        if (!button || button == held_) return;
        Release();
        engine::Input::PointerMove(*engine::ui::ScreenPointOf(*button));
        engine::Input::PointerDown();
        held_ = button;
    }

    void Release() {
        if (held_) engine::Input::PointerUp();
        held_ = nullptr;
    }

    bool sloppy_;
    engine::GameObject* held_ = nullptr;
    double readyAt_ = 0;
};

}  // namespace

const std::vector<std::string>& MiniGameBotNames() {
    static const std::vector<std::string> names{"catcher", "puzzler", "barkeep", "barkeep-sloppy"};
    return names;
}

std::function<void()> MakeMiniGameBot(const std::string& name) {
    if (name == "catcher") return Catcher{};
    if (name == "puzzler") return Puzzler{};
    if (name == "barkeep") return Barkeep{false};
    if (name == "barkeep-sloppy") return Barkeep{true};
    return nullptr;
}
