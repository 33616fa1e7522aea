#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Pair {
    Collider2D* a;  // the one with the lower serial
    Collider2D* b;
    // Which sides have heard the enter: only they hear the exit, so enters and exits always match.
    bool toldA = false, toldB = false;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

bool Before(const Pair& x, const Pair& y) {
    if (x.a->serial_ != y.a->serial_) return x.a->serial_ < y.a->serial_;
    return x.b->serial_ < y.b->serial_;
}

struct World {
    std::vector<Collider2D*> live;  // serials ascending
    std::vector<Pair> contacts;     // sorted by Before
    std::uint64_t nextSerial = 1;
    // A pass's working lists, kept from frame to frame so that a pass allocates nothing.
    std::vector<Collider2D*> snapshot;
    std::vector<ColliderShape> shapes;
    std::vector<Pair> now, exits, enters, kept;
    std::vector<Pair> ended;  // room for the contacts a collider's OnDisable ends
};

World& W() {
    return Engine::Service<World>();
}

Pair Make(Collider2D* x, Collider2D* y) {
    return x->serial_ < y->serial_ ? Pair{x, y} : Pair{y, x};
}

Pair* FindContact(const Pair& p) {
    auto& c = W().contacts;
    auto it = std::lower_bound(c.begin(), c.end(), p, Before);
    return it != c.end() && *it == p ? &*it : nullptr;
}
bool InContacts(const Pair& p) {
    return FindContact(p) != nullptr;
}

enum class Call { Enter, Exit };

// Tells every live listener on self's object that it touches (or stopped touching) other.
void Notify(Collider2D& self, Collider2D& other, Call call) {
    GameObject& o = self.gameObject();
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* l = ComponentCast<TriggerListener>(c)) {
            if (call == Call::Enter)
                l->OnTriggerEnter2D(other);
            else
                l->OnTriggerExit2D(other);
        }
    }
}

Vec2 WorldScale(const GameObject& o) {
    Vec2 s{1, 1};
    for (const GameObject* p = &o; p; p = p->parent()) s = s * p->transform.localScale;
    return {std::abs(s.x), std::abs(s.y)};
}

class ContactSystem final : public FrameSystem {
  public:
    void Tick() override { Contacts::Tick(); }
};

}  // namespace

Collider2D::~Collider2D() {
    // Never live without OnDisable first, but a collider must not outlive its entry whatever happens.
    std::erase(W().live, this);
    std::erase_if(W().contacts, [this](const Pair& p) { return p.a == this || p.b == this; });
}

Vec2 Collider2D::CanvasPoint() const {
    return Camera2D::WorldToCanvas(gameObject().position());
}

void Collider2D::Awake() {
    serial_ = 0;  // a parked collider renewed comes live anew, after every collider older than its new life
}

void Collider2D::OnEnable() {
    if (serial_ == 0) serial_ = W().nextSerial++;  // kept for life: the order of pairs never changes
    W().live.push_back(this);
}

void Collider2D::OnDisable() {
    World& w = W();
    std::erase(w.live, this);
    // The world's room, taken for this call: a listener told below may end another collider's
    // contacts meanwhile, and that call then makes its own.
    std::vector<Pair> ended = std::move(w.ended);
    ended.clear();
    std::erase_if(w.contacts, [&](const Pair& p) {
        if (p.a != this && p.b != this) return false;
        ended.push_back(p);
        return true;
    });
    for (const Pair& p : ended) {
        // The other side first: it stays, and is the one that usually cares.
        if (p.a == this) {
            if (p.toldB) Notify(*p.b, *p.a, Call::Exit);
            if (p.toldA) Notify(*p.a, *p.b, Call::Exit);
        } else {
            if (p.toldA) Notify(*p.a, *p.b, Call::Exit);
            if (p.toldB) Notify(*p.b, *p.a, Call::Exit);
        }
    }
    w.ended = std::move(ended);
}

Vec2 Collider2D::AutoSize() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->size();
    if (auto* sr = GetComponent<SpriteRenderer>(); sr && sr->sprite) return sr->LocalSize();
    return {1, 1};
}

ColliderShape Collider2D::Base() const {
    ColliderShape s;
    if (auto* rt = GetComponent<RectTransform>()) {
        const Vec2 scale = rt->WorldScale();
        s.space = ColliderSpace::Canvas;
        // Canvas y runs down, so a positive offset y moves the shape down.
        s.center = rt->Center() + offset * Vec2{std::abs(scale.x), std::abs(scale.y)};
        s.halfSize = {std::abs(scale.x), std::abs(scale.y)};
    } else {
        const Vec2 scale = WorldScale(gameObject());
        s.space = ColliderSpace::World;
        s.center = gameObject().position() + offset * scale;
        s.halfSize = scale;
    }
    return s;  // halfSize holds the scale until the shape applies its size
}

ColliderShape BoxCollider2D::Shape() const {
    ColliderShape s = Base();
    const Vec2 sz = (size.x == 0 && size.y == 0) ? AutoSize() : size;
    s.halfSize = {std::abs(sz.x) * s.halfSize.x / 2, std::abs(sz.y) * s.halfSize.y / 2};
    return s;
}

ColliderShape CircleCollider2D::Shape() const {
    ColliderShape s = Base();
    float r = radius;
    if (r == 0) {
        const Vec2 a = AutoSize();
        r = std::max(std::abs(a.x), std::abs(a.y)) / 2;
    }
    s.circle = true;
    s.radius = std::abs(r) * std::max(s.halfSize.x, s.halfSize.y);
    s.halfSize = {s.radius, s.radius};
    return s;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
    if (a.space != b.space) return false;
    const Vec2 d = b.center - a.center;
    if (a.circle && b.circle) {
        const float r = a.radius + b.radius;
        return d.x * d.x + d.y * d.y < r * r;
    }
    if (!a.circle && !b.circle)
        return std::abs(d.x) < a.halfSize.x + b.halfSize.x && std::abs(d.y) < a.halfSize.y + b.halfSize.y;
    const ColliderShape& box = a.circle ? b : a;
    const ColliderShape& circle = a.circle ? a : b;
    // The box's nearest point to the circle's centre.
    const Vec2 rel = circle.center - box.center;
    const Vec2 nearest{std::clamp(rel.x, -box.halfSize.x, box.halfSize.x),
                       std::clamp(rel.y, -box.halfSize.y, box.halfSize.y)};
    const Vec2 gap = rel - nearest;
    return gap.x * gap.x + gap.y * gap.y < circle.radius * circle.radius;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    return Overlap(Shape(), other.Shape());
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (&other == this || !serial_ || !other.serial_) return false;
    return InContacts(Make(const_cast<Collider2D*>(this), const_cast<Collider2D*>(&other)));
}

void Contacts::Tick() {
    World& w = W();
    w.snapshot.assign(w.live.begin(), w.live.end());
    const std::vector<Collider2D*>& live = w.snapshot;
    std::vector<ColliderShape>& shapes = w.shapes;
    shapes.clear();
    for (Collider2D* c : live) shapes.push_back(c->Shape());

    std::vector<Pair>& now = w.now;
    now.clear();
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            // Two colliders of one object do not touch each other.
            if (&live[i]->gameObject() == &live[j]->gameObject()) continue;
            if (Overlap(shapes[i], shapes[j])) now.push_back(Make(live[i], live[j]));
        }
    std::sort(now.begin(), now.end(), Before);

    std::vector<Pair>&exits = w.exits, &enters = w.enters, &kept = w.kept;
    exits.clear();
    enters.clear();
    kept.clear();
    std::set_difference(w.contacts.begin(), w.contacts.end(), now.begin(), now.end(),
                        std::back_inserter(exits), Before);
    std::set_difference(now.begin(), now.end(), w.contacts.begin(), w.contacts.end(),
                        std::back_inserter(enters), Before);
    std::set_intersection(w.contacts.begin(), w.contacts.end(), now.begin(), now.end(),
                          std::back_inserter(kept), Before);
    w.contacts.swap(kept);  // the old list's room serves the next pass

    // Listeners may deactivate colliders meanwhile: their OnDisable ends the contacts made so far at
    // once, and a pair not yet entered is then skipped. Destroying is deferred to the end of the frame,
    // so every pointer here stays valid.
    for (const Pair& p : exits) {
        if (p.toldA) Notify(*p.a, *p.b, Call::Exit);
        if (p.toldB) Notify(*p.b, *p.a, Call::Exit);
    }
    for (const Pair& p : enters) {
        if (!p.a->isActiveAndEnabled() || !p.b->isActiveAndEnabled()) continue;
        w.contacts.insert(std::lower_bound(w.contacts.begin(), w.contacts.end(), p, Before), p);
        FindContact(p)->toldA = true;
        Notify(*p.a, *p.b, Call::Enter);
        if (Pair* still = FindContact(p)) {
            still->toldB = true;
            Notify(*p.b, *p.a, Call::Enter);
        }
    }
}

void Contacts::InstallSystem() {
    static ContactSystem system;
    Engine::AddSystem(FrameStage::Contacts, system);
}

std::size_t Contacts::ContactCount() {
    return W().contacts.size();
}
std::size_t Contacts::ColliderCount() {
    return W().live.size();
}

void Contacts::Reset() {
    W().live.clear();
    W().contacts.clear();
}

}  // namespace engine
