/*
 * Moves Bert along the bar and serves the customers he touches. MoveController turns pointer and
 * keys into two flags, and BertController reads them to set his facing and position. Trigger
 * events keep a list of customers in reach, which also decides whether the product buttons show. A
 * button or key ends in Give, which takes stock, pays a coin for a right product and sends the
 * first customer away.
 */
#include "game/minigames/bar/Bartender.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"
#include "game/minigames/bar/Customers.h"

namespace MiniGame3 {

void MoveController::Update() {
    using engine::Input;
    // Only a press counts: a pointer resting over a button (a mouse hovering, or where a finger
    // lifted on a phone) walks nobody.
    const bool held = Input::pointerHeld();
    const engine::Vec2 at = Input::pointerPosition();
    auto pressed = [&](const engine::RectTransform* button) {
        return button && button->gameObject().activeInHierarchy() && held && button->Contains(at);
    };
    moveLeft = pressed(leftButton) || Input::GetKey("Left") || Input::GetKey("A");
    moveRight = pressed(rightButton) || Input::GetKey("Right") || Input::GetKey("D");
}

void BertController::Awake() {
    animator = OrOwn(animator);
    audioSource = OrOwn(audioSource);
    if (BeerButton) BeerButton->Bind([this] { GiveBeer(); });
    if (SodaButton) SodaButton->Bind([this] { GiveSoda(); });
}

void BertController::Start() {
    // Built here and not in Awake: the constructor shows the counts through
    // UIController::Instanse(), which is set in that controller's own Awake, and a count sent
    // before then is dropped.
    productsController = std::make_unique<ProductsController>();
    ShowButtons();
}

void BertController::Update() {
    moveDirection = 0;
    engine::Vec2& scale = gameObject().transform.localScale;
    if (moveController && moveController->moveLeft) {
        moveDirection = -1;
        // Taking the absolute value first sets the facing whatever it was: a scale of 1.5 becomes
        // -1.5 and stays so on the next frame instead of flipping back.
        scale.x = -std::abs(scale.x);
    }
    if (moveController && moveController->moveRight) {
        // Added, not assigned, so that both directions held cancel out: -1 + 1 = 0, and he stands
        // still facing right.
        moveDirection += 1;
        scale.x = std::abs(scale.x);
    }
    // Along his own right axis: his rotation counts, his facing does not. Then back onto the bar.
    const float radians = gameObject().transform.localRotation * 3.14159265f / 180.0f;
    // At moveSpeed 2 and a frame of 0.02 s, a step is 0.04 units.
    const float step = moveDirection * moveSpeed * engine::Time::deltaTime();
    engine::Vec2& p = gameObject().transform.localPosition;
    p.x = std::clamp(p.x + std::cos(radians) * step, minX, maxX);
    p.y += std::sin(radians) * step;
    if (animator) animator->SetBool("IsMoving", moveDirection != 0);

    // The keyboard's product buttons.
    using engine::Input;
    if (Input::GetKeyDown("B") || Input::GetKeyDown("1")) GiveBeer();
    if (Input::GetKeyDown("S") || Input::GetKeyDown("2")) GiveSoda();
}

void BertController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.tag() != "Customer") return;
    auto* customer = other.GetComponent<Customer>();
    // A served customer's trigger lasts until the end of the frame, so one already leaving must
    // not be listed again.
    if (!customer || customer->leaving()) return;
    if (std::find(activeCustomers.begin(), activeCustomers.end(), customer) == activeCustomers.end())
        activeCustomers.push_back(customer);
    ShowButtons();
}

void BertController::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.tag() != "Customer") return;
    Remove(other.GetComponent<Customer>());
}

void BertController::Remove(Customer* customer) {
    std::erase(activeCustomers, customer);
    ShowButtons();
}

void BertController::ShowButtons() {
    if (ProductButtons) ProductButtons->SetActive(!activeCustomers.empty());
}

void BertController::Give(Product product) {
    // productsController is null until Start has run.
    if (activeCustomers.empty() || !productsController) return;
    Customer* customer = activeCustomers.front();
    const bool taken =
        product == Product::Beer ? productsController->getBeer() : productsController->getSoda();
    // Out of this product: the customer stays first in line and can still be given the other one.
    if (!taken) return;
    // A wrong product is still used up and still sends the customer away; it only earns no coin.
    const bool right = customer->Product() == product;
    if (engine::Trace::enabled())
        engine::Trace::Emit(
            "serve", {{"customer", customer->gameObject().parent() ? customer->gameObject().parent()->name
                                                                   : customer->gameObject().name},
                      {"product", ToString(product)},
                      {"wanted", ToString(customer->Product())},
                      {"coin", right},
                      {"beer", productsController->beerCount()},
                      {"soda", productsController->sodaCount()}});
    if (audioSource && serveSound) audioSource->PlayOneShot(serveSound);
    if (right) {
        productsController->AddCoin();
        if (engine::Trace::enabled())
            engine::Trace::Emit("coins", {{"coins", productsController->coinsCount()}});
        if (audioSource && coinSound) audioSource->PlayOneShot(coinSound);
    }
    // Off the list now, not when its trigger goes at the end of the frame: a second serve in this
    // frame (two fingers) goes to the next customer, or to nobody.
    Remove(customer);
    customer->Leave();
}

}  // namespace MiniGame3
