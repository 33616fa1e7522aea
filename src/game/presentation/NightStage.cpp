/*
 * Plays a scripted stage by driving the same models, buttons and controllers the night itself
 * uses. Awake takes the text, Start launches the routine only if there is some, and Play splits it
 * into entries and hands each to StageEnemy, StageAttack or a branch of its own. An entry that
 * reports failure is logged and the loop goes on to the next.
 */
#include "game/presentation/NightStage.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Polly.h"
#include "game/enemies/Ronald.h"
#include "game/night/GameController.h"
#include "game/night/VideoController.h"
#include "game/office/AlarmController.h"
#include "game/presentation/PollyVisualizationController.h"

namespace {

// The result is the model's own answer for the room. Polly has no case here, so "Polly=1-B" ends
// in the warning.
bool StageEnemy(std::string_view enemy, std::string_view room) {
    if (enemy == Bert::Name) return Bert::Stage(room);
    if (enemy == Garry::Name) return Garry::Stage(room);
    if (enemy == Ronald::Name) return Ronald::Stage(room);
    if (enemy == Muskduck::Name) return Muskduck::Stage(room);
    return false;
}

// An attack as the enemy's own model makes it: the loss, then the attack event.
bool StageAttack(std::string_view enemy, engine::Scene& scene) {
    GameController* game = GameController::Instance();
    // Her routine calls Lose itself when she arrives, so the loss is not taken here.
    if (enemy == Polly::Name) {
        auto* polly = scene.Find("PollyVisualization");
        if (!polly) return false;
        polly->GetComponent<PollyVisualizationController>()->StartPollyAttack();
        return true;
    }
    // Other names are turned away before Lose, so a mistyped one cannot end the night.
    if (enemy != Bert::Name && enemy != Garry::Name && enemy != Ronald::Name) return false;
    // The loss has to come first: the visualizers ask ShowsAttackOf as soon as the event reaches
    // them.
    if (game) game->Lose(enemy);
    if (enemy == Bert::Name) Bert::Attack().Raise();
    if (enemy == Garry::Name) Garry::Attack().Raise();
    if (enemy == Ronald::Name) Ronald::Attack().Raise();
    return true;
}

}  // namespace

void NightStage::Awake() {
    // The variable replaces a stage set in code; when it is unset, that stage is kept.
    if (const char* env = std::getenv("BRINDLECOTE_STAGE")) stage = env;
}

void NightStage::Start() {
    if (!stage.empty()) StartCoroutine(Play());
}

engine::Routine NightStage::Play() {
    // The enemies' own first steps come later than this.
    co_await engine::Wait(0.2f);
    engine::Scene& scene = gameObject().scene();
    // The views below point into stage, so it must not change while the routine runs.
    std::string_view rest = stage;
    while (!rest.empty()) {
        // For "Bert=OfficeLeft;Garry=2-A" end is 15, the entry is "Bert=OfficeLeft" and rest
        // becomes "Garry=2-A". Without a ";" the entry takes all that is left and the loop ends.
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (entry.empty()) continue;
        const std::size_t eq = entry.find('=');
        // With no "=" the whole entry is the key and the value stays empty, as for "hide".
        const std::string_view key = entry.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : entry.substr(eq + 1);
        bool ok = false;
        if (key == "attack") {
            ok = StageAttack(value, scene);
        } else if (key == "hide" || key == "mask") {
            if (auto* o = scene.Find(key == "hide" ? "Closet" : "Mask")) {
                o->GetComponent<engine::Button>()->Click();
                ok = true;
            }
        } else if (key == "video") {
            // The hand-over a won story night makes, straight away.
            if (auto clip = engine::Resources::LoadCutscene(value)) {
                VideoController::clip = clip;
                VideoController::onEnd = [] { engine::SceneManager::LoadScene("MainMenu"); };
                engine::SceneManager::LoadScene("VideoScene");
                ok = true;
            }
        } else if (key == "alarm") {
            if (auto* o = scene.Find("Alarm")) {
                o->GetComponent<AlarmController>()->TurnOnAlarm();
                ok = true;
            }
        } else {
            ok = StageEnemy(key, value);
        }
        if (!ok) engine::Log::Warning("BRINDLECOTE_STAGE: cannot stage '{}'", entry);
    }
}
