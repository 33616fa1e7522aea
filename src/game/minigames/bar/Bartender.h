#pragma once
// Bert behind the bar: walked by two on-screen buttons (or the arrow keys) while they are held, kept
// on the bar, and serving the customer in reach with the product buttons.
//
//   auto& walk = buttons.AddComponent<MiniGame3::MoveController>();
//   walk.leftButton = &leftRect;  walk.rightButton = &rightRect;
//   auto& bert = bertObject.AddComponent<MiniGame3::BertController>();
//   bert.moveController = &walk;  bert.ProductButtons = &productButtons;
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/bar/Products.h"

namespace MiniGame3 {

class Customer;

// Which way the player walks Bert this frame: a walking button held down under the pointer (a finger
// or the mouse button), or an arrow key (A and D too).
class MoveController : public engine::Component {
  public:
    engine::RectTransform* leftButton = nullptr;
    engine::RectTransform* rightButton = nullptr;
    bool moveLeft = false;
    bool moveRight = false;

  protected:
    void Update() override;
};

class BertController : public engine::Component, public engine::TriggerListener {
  public:
    float moveDirection = 0;
    float moveSpeed = 2;  // world units per second
    float minX = -7;      // the bar's ends: Bert's x stays within them
    float maxX = 7;
    MoveController* moveController = nullptr;
    engine::Animator* animator = nullptr;          // the one on this object unless set
    engine::GameObject* ProductButtons = nullptr;  // shown while a customer is in reach
    engine::Button* BeerButton = nullptr;          // in ProductButtons: GiveBeer, bound when Bert wakes
    engine::Button* SodaButton = nullptr;          // in ProductButtons: GiveSoda
    std::unique_ptr<ProductsController> productsController;
    // Customers in reach, in the order they came; the first is served.
    std::vector<Customer*> activeCustomers;

    // Served on this object's audio source: a product handed over, and a coin for the right one.
    engine::AudioSource* audioSource = nullptr;
    engine::AudioClipRef serveSound;
    engine::AudioClipRef coinSound;

    // The product buttons (and the B and S keys).
    void GiveBeer() { Give(Product::Beer); }
    void GiveSoda() { Give(Product::Soda); }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Give(Product product);
    void Remove(Customer* customer);
    void ShowButtons();
};

}  // namespace MiniGame3
