/*
 * Checks when colliders begin and end touching, and which listeners are told in what order. Tests
 * place boxes with Body, attach a Recorder with Listen, and run frames; a frame finds new
 * contacts, and the recorders write what they hear to one shared log. Moving apart is noticed at
 * the next frame, while hiding an object or disabling its collider ends the contact within the
 * call. The later tests compare shapes in world space and in control space, and the size a box
 * takes from its sprite.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Contacts;
using engine::GameObject;
using engine::Vec2;

// Writes "<self> enter <other>" / "<self> exit <other>" to a shared log.
class Recorder : public engine::Component, public engine::TriggerListener {
  public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    // Optional hook, run after the line is written, so the log shows the enter before anything the
    // hook sets off.
    std::function<void(Collider2D&)> onEnter;
    void OnTriggerEnter2D(Collider2D& other) override {
        log_->push_back(gameObject().name + " enter " + other.gameObject().name + " (" + other.tag() + ")");
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        log_->push_back(gameObject().name + " exit " + other.gameObject().name);
    }

  private:
    // Not owned. It points to the fixture's log, shared by the recorders so that the order between
    // two objects can be seen too.
    std::vector<std::string>* log_;
};

class PhysicsContacts : public uitest::UiTest {
  protected:
    // Body creates its objects in the current scene, so an empty one is loaded first.
    void SetUp() override {
        UiTest::SetUp();
        LoadBuilt("Contacts", [](engine::Scene&) {});
    }
    // The position is the centre of the box and size its full width and height. The scene owns the
    // object; the reference is good until the object is destroyed.
    GameObject& Body(const std::string& name, Vec2 at, Vec2 size, const std::string& tag = "") {
        GameObject& o = engine::SceneManager::Current()->Create(name);
        o.tag = tag;
        o.transform.localPosition = at;
        o.AddComponent<BoxCollider2D>().size = size;
        return o;
    }
    // Call it after Body: the recorder then comes after the collider on the object, an order the
    // destroy test relies on.
    Recorder& Listen(GameObject& o) { return o.AddComponent<Recorder>(&log); }
    std::vector<std::string> log;
};

TEST_F(PhysicsContacts, EnterOnceWhileOverlappingThenExit) {
    // Bert's box covers x from -0.5 to 0.5 and y from -4.5 to -3.5. At y = -3.25 the cake's lower
    // edge is exactly at -3.5, which is not yet a touch.
    GameObject& bert = Body("Bert", {0, -4}, {1, 1}, "MiniGame1Bert");
    GameObject& item = Body("Cake", {0, 0}, {0.5f, 0.5f}, "FallingItem");
    Listen(bert);
    Listen(item);
    Frames(1);
    EXPECT_TRUE(log.empty());
    // Falling onto the catcher: touching when the boxes overlap, not when their edges just meet.
    item.transform.localPosition = {0, -3.25f};
    Frames(1);
    EXPECT_TRUE(log.empty());
    // The cake now covers x from 0.45 and y from -3.55, so the boxes share 0.05 in each direction.
    item.transform.localPosition = {0.7f, -3.3f};
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Bert enter Cake (FallingItem)", "Cake enter Bert (MiniGame1Bert)"}),
              log);
    EXPECT_TRUE(bert.GetComponent<Collider2D>()->IsTouching(*item.GetComponent<Collider2D>()));
    // A lasting overlap is not told again: still the two lines from the first frame.
    Frames(10);
    EXPECT_EQ(2u, log.size());
    item.transform.localPosition = {0, -6};
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Bert enter Cake (FallingItem)", "Cake enter Bert (MiniGame1Bert)",
                                        "Bert exit Cake", "Cake exit Bert"}),
              log);
    EXPECT_EQ(0u, Contacts::ContactCount());
}

TEST_F(PhysicsContacts, DestroyingOrHidingOneSideEndsTheContact) {
    // The catch game's catcher destroys what it catches; the bar's customers leave.
    GameObject& bert = Body("Bert", {0, 0}, {2, 2});
    GameObject& a = Body("A", {0.5f, 0}, {1, 1}, "Customer");
    GameObject& b = Body("B", {-0.5f, 0}, {1, 1}, "Customer");
    // Only Bert listens, so each contact writes one line and not two.
    Recorder& r = Listen(bert);
    r.onEnter = [](Collider2D& other) {
        // Destroying A during its own enter does not disturb the rest of the frame: B's enter
        // still arrives, and A's exit follows before the frame is over.
        if (other.gameObject().name == "A") engine::Destroy(other.gameObject());
    };
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Bert enter A (Customer)", "Bert enter B (Customer)", "Bert exit A"}),
              log);
    EXPECT_EQ(nullptr, engine::SceneManager::Current()->Find("A"));
    log.clear();
    b.SetActive(false);
    // No frame has run since SetActive, so the exit came from inside that call. The new enter
    // after showing B again does need a frame.
    EXPECT_EQ(std::vector<std::string>{"Bert exit B"}, log);
    b.SetActive(true);
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Bert exit B", "Bert enter B (Customer)"}), log);
    // A disabled collider ends its contacts just the same.
    log.clear();
    b.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(std::vector<std::string>{"Bert exit B"}, log);
    (void)a;
}

TEST_F(PhysicsContacts, BothSidesAreToldWhenAListenerGoesWithItsCollider) {
    GameObject& bert = Body("Bert", {0, 0}, {2, 2});
    GameObject& exit = Body("Exit", {0, 0}, {1, 1});
    Listen(bert);
    Listen(exit);
    Frames(1);
    // Drops the two enter lines, so that only the exits are compared.
    log.clear();
    engine::Destroy(exit);
    Frames(1);
    // The staying side first; the going side's listener, added after its collider, is still live.
    EXPECT_EQ((std::vector<std::string>{"Bert exit Exit", "Exit exit Bert"}), log);
    // The destroyed object's collider must also have left the list; only Bert's remains.
    EXPECT_EQ(1u, Contacts::ColliderCount());
}

TEST_F(PhysicsContacts, AListenerThatHidesTheOtherSideDuringEnterSkipsItsPendingEnter) {
    GameObject& a = Body("A", {0, 0}, {1, 1});
    GameObject& b = Body("B", {0, 0}, {1, 1});
    Recorder& ra = Listen(a);
    Listen(b);
    // Hides B while its own enter for the same contact is still to come.
    ra.onEnter = [&](Collider2D&) { b.SetActive(false); };
    Frames(1);
    // B went inactive inside A's enter: B never heard the enter, so it hears no exit either.
    EXPECT_EQ((std::vector<std::string>{"A enter B ()", "A exit B"}), log);
    // B stays inactive, so later frames find no contact to begin again.
    Frames(3);
    EXPECT_EQ(2u, log.size());
}

// Each case starts from two 1 by 1 boxes at the origin, which touch, and changes them before the
// first frame. A case expected not to touch therefore shows that its change counts.
TEST_F(PhysicsContacts, ShapesCirclesScalesAndSpaces) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, GameObject&)> setUp;
        bool touching;
    };
    const Case cases[] = {
        {"boxes apart",
         [](GameObject&, GameObject& b) {
             b.transform.localPosition = {2, 0};
         },
         false},
        {"scaled up to reach",
         [](GameObject&, GameObject& b) {
             b.transform.localPosition = {2, 0};
             // Half of 3.2 is 1.6, so B reaches from 0.4 to 3.6 and passes A's edge at 0.5. With
             // scale -3.2 it must cover the same span.
             b.transform.localScale = {3.2f, 1};  // now 3.2 wide: reaches past x = 0.5
         },
         true},
        {"negative scale counts by size",
         [](GameObject&, GameObject& b) {
             b.transform.localPosition = {2, 0};
             b.transform.localScale = {-3.2f, 1};
         },
         true},
        {"offset moves the shape",
         [](GameObject&, GameObject& b) {
             b.GetComponent<Collider2D>()->offset = {5, 0};
         },
         false},
        {"circle and box, corner gap",
         [](GameObject& a, GameObject& b) {
             a.AddComponent<CircleCollider2D>().radius = 0.5f;
             // The box has to go, or its own corner would decide the result instead of the circle.
             a.GetComponent<BoxCollider2D>()->SetEnabled(false);
             b.transform.localPosition = {1.0f, 1.0f};  // box corner at (0.5, 0.5): 0.707 from centre
         },
         false},
        {"circle and box, side",
         [](GameObject& a, GameObject& b) {
             a.AddComponent<CircleCollider2D>().radius = 0.5f;
             a.GetComponent<BoxCollider2D>()->SetEnabled(false);
             // The box's near side is at 0.4, within the radius of 0.5.
             b.transform.localPosition = {0.9f, 0};
         },
         true},
        {"a control and a world object never touch",
         [](GameObject& a, GameObject&) { a.AddComponent<engine::RectTransform>(); }, false},
        {"two controls by their rects",
         [](GameObject& a, GameObject& b) {
             // An empty size means the collider takes its size from the rect. The two squares of
             // 100 are 90 apart on both axes, so they share a corner of 10 by 10.
             a.GetComponent<BoxCollider2D>()->size = {};
             b.GetComponent<BoxCollider2D>()->size = {};
             a.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
             auto& rb = b.AddComponent<engine::RectTransform>();
             rb.sizeDelta = {100, 100};
             rb.anchoredPosition = {90, 90};
         },
         true},
    };
    for (const Case& c : cases) {
        GameObject& a = Body(std::string("A:") + c.what, {0, 0}, {1, 1});
        GameObject& b = Body(std::string("B:") + c.what, {0, 0}, {1, 1});
        c.setUp(a, b);
        Frames(1);
        // A count of 1 can only be this pair, because each round destroys its objects and runs a
        // frame before the next.
        EXPECT_EQ(c.touching, Contacts::ContactCount() == 1) << c.what;
        engine::Destroy(a);
        engine::Destroy(b);
        Frames(1);
    }
}

TEST_F(PhysicsContacts, AutomaticSizeComesFromTheSprite) {
    GameObject& a = engine::SceneManager::Current()->Create("A");
    auto& sr = a.AddComponent<engine::SpriteRenderer>();
    // No size is set on the box, so it comes from the sprite: 200 by 100 pixels are 2 by 1 units,
    // half of which is (1, 0.5). Shape gives this without a frame having run.
    sr.sprite = std::make_shared<engine::Sprite>(engine::Sprite{"s", "", 200, 100});  // 2 × 1 world units
    auto& box = a.AddComponent<BoxCollider2D>();
    const auto shape = box.Shape();
    EXPECT_EQ(Vec2(1, 0.5f), shape.halfSize);
    EXPECT_EQ(engine::ColliderSpace::World, shape.space);
}

}  // namespace
