// What the catch and bar games spawn is kept when it leaves and spawned again: a kept item or
// customer must start exactly as a new one of its template would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/physics2d/Collider2D.h"
#include "game/minigames/SpawnPool.h"
#include "game/minigames/bar/Bartender.h"
#include "game/minigames/bar/Customers.h"
#include "game/minigames/catch/Items.h"
#include "game/minigames/minigame_fixture.h"

namespace {

class SpawnedAgain : public minigametest::MiniGameTest {};

// Everything of an object a player or the game could tell apart, its descendants' too.
std::string Describe(const engine::GameObject& o) {
    const auto& t = o.transform;
    std::string out = o.name + " [" + o.tag + "] " + (o.activeSelf() ? "on" : "off") + " at " +
                      std::to_string(t.localPosition.x) + "," + std::to_string(t.localPosition.y) +
                      " turned " + std::to_string(t.localRotation) + " scaled " +
                      std::to_string(t.localScale.x) + "," + std::to_string(t.localScale.y) + ":";
    for (const auto& c : o.components()) {
        const engine::Component& component = *c;
        out += std::string(" ") + typeid(component).name() + (c->isActiveAndEnabled() ? "" : "(down)");
        if (auto* item = dynamic_cast<const MiniGame1::FallingItem*>(c.get()))
            out += " caught=" + std::to_string(item->caught()) + " points=" + std::to_string(item->Points()) +
                   " speed=" + std::to_string(item->fallSpeed);
        if (auto* customer = dynamic_cast<const MiniGame3::Customer*>(c.get()))
            out += " leaving=" + std::to_string(customer->leaving()) +
                   " wants=" + std::to_string(int(customer->Product()));
    }
    for (const auto& child : o.children()) out += " {" + Describe(*child) + "}";
    return out;
}

TEST_F(SpawnedAgain, AKeptItemOrCustomerStartsExactlyAsANewOneOfItsTemplate) {
    struct Case {
        const char* scene;
        std::function<const engine::Prefab&()> firstTemplate;
        std::function<engine::GameObject*()> parent;
        std::function<void(engine::GameObject&)> leave;  // the game's own way out
    };
    const Case cases[] = {
        {"MiniGame1",
         []() -> const engine::Prefab& { return Get<MiniGame1::ItemSpawner>("ItemSpawner").templates[0]; },
         [] { return &Find("ItemSpawner"); },
         [](engine::GameObject& item) {
             item.SetPosition({0, -7});  // missed: it goes at its next update, marked as gone
         }},
        {"MiniGame3",
         []() -> const engine::Prefab& {
             return Get<MiniGame3::CustomerSpawner>("GameController").templates[0];
         },
         [] { return nullptr; },
         [](engine::GameObject& customer) {
             customer.GetComponentInChildren<MiniGame3::Customer>()->Leave();
         }},
    };
    for (const Case& c : cases) {
        engine::Scene& scene = LoadScene(c.scene);
        Frames(1);
        auto& pool = scene.Own<minigames::SpawnPool>();
        const engine::Prefab& prefab = c.firstTemplate();
        engine::GameObject& first = pool.Spawn(scene, prefab, c.parent());
        const std::string asNew = Describe(first);
        Frames(2);
        first.SetPosition({2, 3});
        first.name = "Customer1";
        c.leave(first);
        Frames(1);
        ASSERT_TRUE(first.parked()) << c.scene;
        EXPECT_FALSE(first.activeInHierarchy()) << c.scene;

        engine::GameObject& between = scene.Instantiate(prefab, c.parent());
        engine::GameObject& again = pool.Spawn(scene, prefab, c.parent());
        EXPECT_EQ(&again, &first) << c.scene << ": kept, not built anew";
        EXPECT_EQ(Describe(again), asNew) << c.scene;
        EXPECT_EQ(Describe(again), Describe(between)) << c.scene;
        // Last among its siblings, after the one made meanwhile: drawn over it, as a new one would be.
        EXPECT_GT(again.SiblingIndex(), between.SiblingIndex()) << c.scene;

        // Its collider comes live after every older one: its contacts are told after theirs.
        auto* renewed = again.GetComponentInChildren<engine::Collider2D>();
        auto* older = between.GetComponentInChildren<engine::Collider2D>();
        ASSERT_TRUE(renewed && older) << c.scene;
        EXPECT_GT(renewed->serial_, older->serial_) << c.scene;
        EXPECT_EQ(pool.size(), 1u) << c.scene;
    }
}

// A customer kept and served again is served as a new one: in reach, first in the list, and gone.
TEST_F(SpawnedAgain, AKeptCustomerIsServedAgainLikeANewOne) {
    engine::Scene& scene = LoadScene("MiniGame3");
    Frames(1);
    auto& bert = Get<MiniGame3::BertController>("Bert");
    auto& pool = scene.Own<minigames::SpawnPool>();
    const engine::Prefab& prefab = Get<MiniGame3::CustomerSpawner>("GameController").templates[0];
    for (int visit = 0; visit < 3; ++visit) {
        engine::GameObject& customer = pool.Spawn(scene, prefab);
        customer.SetPosition({Find("Bert").position().x, 0});
        Frames(1);
        ASSERT_EQ(bert.activeCustomers.size(), 1u) << visit;
        EXPECT_EQ(bert.activeCustomers.front(), customer.GetComponentInChildren<MiniGame3::Customer>())
            << visit;
        EXPECT_TRUE(Shown("ProductButtons")) << visit;
        bert.GiveBeer();
        Frames(1);
        EXPECT_TRUE(customer.parked()) << visit;
        EXPECT_TRUE(bert.activeCustomers.empty()) << visit;
        EXPECT_FALSE(Shown("ProductButtons")) << visit;
    }
    EXPECT_EQ(pool.size(), 1u);
}

}  // namespace
