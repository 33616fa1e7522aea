// "MiniGame3", the bar game: Bert behind the bar of the old staff bar, customers along it, the back
// door at the right end. The customer templates and the bar's size come from assets/data/bar.json.
//
// Control names: "LeftButton", "RightButton" (hold to walk), "ProductButtons/BeerButton",
// "ProductButtons/SodaButton" (shown at a customer), "BackButton". Desktop keys: the arrow keys (or
// A and D) walk, B or 1 serves a beer, S or 2 a soda, Escape leaves.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "game/minigames/bar/BarContent.h"
#include "game/minigames/bar/Bartender.h"
#include "game/minigames/bar/Customers.h"
#include "game/minigames/bar/GameController.h"
#include "game/minigames/bar/WinPoint.h"
#include "game/scenes/MiniGameKit.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using namespace minigamekit;
using engine::Vec2;

constexpr float kBertY = 0.4f;

// A customer: the figure seen from behind in front of the bar, what it wants in a bubble over the
// counter, and the tall trigger that reaches up to Bert behind the bar.
engine::Prefab CustomerTemplate(const MiniGame3::BarCustomer& c, engine::SpriteRef beer,
                                engine::SpriteRef soda) {
    engine::SpriteRef figure = engine::Resources::LoadSprite(c.sprite);
    return {
        c.name, [c, figure, beer, soda](engine::GameObject& root) {
            engine::Scene& scene = root.scene();
            auto& body = scene.Create("Figure", &root).AddComponent<engine::SpriteRenderer>();
            body.sprite = figure;
            body.sortingOrder = 10;
            body.gameObject().transform.localPosition = {0, -3.75f};
            auto& bubble = scene.Create("Want", &root).AddComponent<engine::SpriteRenderer>();
            bubble.sprite = c.wants == MiniGame3::Product::Beer ? beer : soda;
            bubble.sortingOrder = 11;
            bubble.gameObject().transform.localPosition = {0, -1.9f};
            auto& trigger = scene.Create("Trigger", &root);
            trigger.tag = "Customer";
            trigger.AddComponent<engine::BoxCollider2D>().size = {2 * MiniGame3::kCustomerHalfWidth, 6.0f};
            trigger.AddComponent<MiniGame3::Customer>(c.wants);
        }};
}

// A button with a picture and a label under it.
engine::Button& ProductButton(engine::Scene& scene, std::string name, engine::GameObject* parent,
                              std::string_view icon, std::string label, Vec2 at) {
    auto& button = scenekit::Button(scene, std::move(name), parent, "", at, {260, 130});
    scenekit::Picture(scene, "Icon", &button.gameObject(), icon, {60, 65}, {90, 90})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    scenekit::Label(scene, "Text", &button.gameObject(), std::move(label), {180, 65}, {146, 60}, 40);
    return button;
}

// A walking button: a picture the player holds; MoveController reads the press.
engine::RectTransform& WalkButton(engine::Scene& scene, std::string name, std::string_view picture, Vec2 at) {
    auto& o = scenekit::Picture(scene, std::move(name), nullptr, picture, at, {230, 230});
    o.AddComponent<engine::PointerHandler>();
    return *o.GetComponent<engine::RectTransform>();
}

void Build(engine::Scene& scene) {
    const MiniGame3::BarContent content = MiniGame3::LoadBarContent();

    WorldCamera(scene);
    WorldSprite(scene, "Backdrop", nullptr, "Images/MiniGames/Bar/backdrop", {0, 0}, -10);

    // The exit: the back door at the right end of the bar, shut until the stock is gone.
    auto& exitDoor =
        WorldSprite(scene, "Exit", nullptr, "Images/MiniGames/Bar/exit", {MiniGame3::kExitX, 0.7f}, -5);
    exitDoor.gameObject().AddComponent<engine::BoxCollider2D>().size = {2 * MiniGame3::kExitHalfWidth, 3.0f};
    auto& doorSound = exitDoor.gameObject().AddComponent<engine::AudioSource>();
    doorSound.SetClip(engine::Resources::LoadAudio("Audio/minigames/exit"));
    doorSound.playOnAwake = true;
    auto& winPoint = exitDoor.gameObject().AddComponent<MiniGame3::WinPoint>();
    winPoint.clip1 = engine::Resources::LoadCutscene("Cutscenes/bar_end");
    winPoint.clip2 = engine::Resources::LoadCutscene("Cutscenes/bar_perfect");
    exitDoor.gameObject().SetActive(false);

    auto& controllerObject = scene.Create("GameController");
    controllerObject.AddComponent<MiniGame3::GameController>().winPoint = &winPoint;
    auto& spawner = controllerObject.AddComponent<MiniGame3::CustomerSpawner>();
    spawner.minX = content.minX;
    spawner.maxX = content.maxX;
    const auto beer = engine::Resources::LoadSprite("Images/MiniGames/Bar/want_beer");
    const auto soda = engine::Resources::LoadSprite("Images/MiniGames/Bar/want_soda");
    for (const auto& c : content.customers) spawner.templates.push_back(CustomerTemplate(c, beer, soda));

    // Read before Bert moves in the frame (components update in the order they were made).
    auto& walk = scene.Create("MoveController").AddComponent<MiniGame3::MoveController>();

    // Bert, and the counter in front of him.
    auto& bertSprite = WorldSprite(scene, "Bert", nullptr, "Images/MiniGames/Bar/Bert", {0, kBertY}, 0);
    auto& bert = bertSprite.gameObject();
    bert.tag = "MiniGame1Bert";
    bert.AddComponent<engine::BoxCollider2D>().size = {2 * MiniGame3::kBertHalfWidth, 1.6f};
    bert.AddComponent<engine::AudioSource>();
    auto& animator = bert.AddComponent<engine::Animator>();
    animator.AddState("Idle", {{bertSprite.sprite}});
    animator.AddState(
        "Walk", {{engine::Resources::LoadSprite("Images/MiniGames/Bar/Bert_walk"), bertSprite.sprite}, 6});
    animator.AddTransition("Idle", "Walk", {engine::AnimatorCondition::If("IsMoving")});
    animator.AddTransition("Walk", "Idle", {engine::AnimatorCondition::IfNot("IsMoving")});
    auto& bartender = bert.AddComponent<MiniGame3::BertController>();
    bartender.moveSpeed = content.moveSpeed;
    bartender.minX = -content.barEnds;
    bartender.maxX = content.barEnds;
    bartender.serveSound = engine::Resources::LoadAudio("Audio/minigames/serve");
    bartender.coinSound = engine::Resources::LoadAudio("Audio/minigames/coin");
    WorldSprite(scene, "Counter", nullptr, "Images/MiniGames/Bar/counter", {0, -2.8f}, 5);

    // The stock and the coins.
    auto& ui = controllerObject.AddComponent<MiniGame3::UIController>();
    scenekit::Panel(scene, "StockPlate", nullptr, {960, 70}, {760, 110}, scenekit::Shade(0.08f, 0.85f));
    auto counter = [&](std::string name, std::string_view icon, float x) {
        scenekit::Picture(scene, name + "Icon", nullptr, icon, {x - 60, 70}, {76, 76});
        auto& text = scenekit::Label(scene, name + "Text", nullptr, "", {x + 40, 70}, {120, 70}, 52);
        text.color = scenekit::Shade(0.8f);
        return &text;
    };
    ui.BeerText = counter("Beer", "Images/MiniGames/Bar/beer", 720);
    ui.SodaText = counter("Soda", "Images/MiniGames/Bar/soda", 960);
    ui.CoinsText = counter("Coins", "Images/MiniGames/Bar/coin", 1200);
    scenekit::Label(scene, "HintText", nullptr, Text("bar_hint"), {960, 165}, {1700, 80}, 26).color =
        scenekit::Shade(0.45f);
    auto& exitHint =
        scenekit::Label(scene, "ExitHint", nullptr, Text("bar_exit"), {960, 235}, {1500, 50}, 34);
    exitHint.color = scenekit::Shade(0.75f);
    exitHint.gameObject().SetActive(false);
    winPoint.hint = &exitHint.gameObject();

    // Walking and serving.
    walk.leftButton = &WalkButton(scene, "LeftButton", "Images/MiniGames/Bar/arrow_left", {170, 920});
    walk.rightButton = &WalkButton(scene, "RightButton", "Images/MiniGames/Bar/arrow_right", {1750, 920});
    bartender.moveController = &walk;
    auto& products = scenekit::Fill(scene, "ProductButtons", nullptr);
    bartender.BeerButton = &ProductButton(scene, "BeerButton", &products, "Images/MiniGames/Bar/beer",
                                          Text("bar_beer"), {820, 990});
    bartender.SodaButton = &ProductButton(scene, "SodaButton", &products, "Images/MiniGames/Bar/soda",
                                          Text("bar_soda"), {1100, 990});
    bartender.ProductButtons = &products;

    if (content.customers.empty())
        scenekit::Label(scene, "NoContentText", nullptr, Text("no_content"), {960, 420}, {1200, 80}, 40)
            .color = scenekit::Shade(0.7f);
    BackButton(scene, [] { MiniGame3::GameController::CloseGame(); });
    RoomSound(scene, "Audio/minigames/bed_bar");
}

}  // namespace

void RegisterMiniGame3Scene() {
    engine::SceneManager::Register("MiniGame3", Build);
}
