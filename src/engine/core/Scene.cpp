#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

// The lifecycle rules in one place: bringing components live, taking them down, destroying them.
void Lifecycle::BringLive(Component& c) {
    // An earlier component's Awake or OnEnable may have deactivated the object on the way.
    if (c.live_ || !c.enabled_ || c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (c.live_ || !c.enabled_ || c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
    c.live_ = true;
    Scene& scene = c.gameObject().scene();
    if (!c.started_) scene.becameLive_ = true;  // its Start is due
    if (c.started_ && !c.noUpdate_ && !c.asleep_) scene.StartUpdating(c);
    c.OnEnable();
}

void Lifecycle::TakeDown(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    // Out of the Update pass while it is down (a night keeps most of its views down most of the time).
    if (c.started_ && Scene::NullEntry(c.gameObject().scene().updateList_, c))
        c.gameObject().scene().shortListsDirty_ = true;
    c.OnDisable();
}

void Lifecycle::Sleep(Component& c) {
    if (c.asleep_) return;
    c.asleep_ = true;
    Scene& scene = c.gameObject().scene();
    if (c.live_ && c.started_ && Scene::NullEntry(scene.updateList_, c)) scene.shortListsDirty_ = true;
}

void Lifecycle::Wake(Component& c) {
    if (!c.asleep_) return;
    c.asleep_ = false;
    if (c.live_ && c.started_ && !c.noUpdate_ && !c.destroyed_) c.gameObject().scene().StartUpdating(c);
}

void Lifecycle::Activate(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) BringLive(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.activeInHierarchy() || o.destroyed_) return;
        GameObject& child = *o.children_[i];
        if (child.activeSelf_ && !child.destroyed_) Activate(child);
    }
}

// An object leaving the hierarchy's active part takes its components down and ends their routines.
void Lifecycle::Deactivate(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        TakeDown(*o.components_[i]);
        Routines::StopAll(*o.components_[i]);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeSelf_) Deactivate(*o.children_[i]);
}

// OnDisable and OnDestroy for a component, then it is inert. Memory goes with its object or list.
void Lifecycle::Finish(Component& c) {
    if (c.destroyed_) return;
    TakeDown(c);
    c.destroyed_ = true;
    if (c.awoken_) c.OnDestroy();
    Routines::StopAll(c);
    c.gameObject().scene().Unregister(c);
}

void Lifecycle::FinishTree(GameObject& o) {
    o.destroyed_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) Finish(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) FinishTree(*o.children_[i]);
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string n, GameObject* parent)
    : name(std::move(n)), scene_(&scene), parent_(parent) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (!scene_->building() && !name.empty() && Trace::enabled())
        Trace::Emit("active", {{"object", name}, {"active", active}});
    if (scene_->building()) return;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    if (!scene_->building() && activeInHierarchy()) Lifecycle::BringLive(c);
}

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 GameObject::position() const {
    Vec2 p = transform.localPosition;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->transform.localPosition + Rotate(p * o->transform.localScale, o->transform.localRotation);
    return p;
}

void GameObject::SetPosition(Vec2 world) {
    if (!parent_) {
        transform.localPosition = world;
        return;
    }
    const GameObject& p = *parent_;
    Vec2 local = Rotate(world - p.position(), -p.rotation());
    Vec2 scale{1, 1};
    for (const GameObject* o = parent_; o; o = o->parent_) scale = scale * o->transform.localScale;
    transform.localPosition = {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0};
}

float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent_) r += o->transform.localRotation;
    return r;
}

GameObject* GameObject::Child(std::string_view n) const {
    for (auto& c : children_)
        if (!c->destroyed_ && c->name == n) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        // The first segment may sit anywhere below; the rest are direct children in turn.
        GameObject* o = Find(nameOrPath.substr(0, slash));
        std::string_view rest = nameOrPath.substr(slash + 1);
        while (o && !rest.empty()) {
            const auto next = rest.find('/');
            o = o->Child(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        return o;
    }
    for (auto& c : children_)
        if (!c->destroyed_ && c->name == nameOrPath) return c.get();
    for (auto& c : children_)
        if (!c->destroyed_)
            if (GameObject* found = c->Find(nameOrPath)) return found;
    return nullptr;
}

std::string GameObject::Path() const {
    if (!parent_ || !parent_->parent_) return name;
    return parent_->Path() + "/" + name;
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::rotate(it, it + 1, sib.end());
}

void GameObject::SetParent(GameObject* newParent) {
    if (!newParent) newParent = &scene_->root();
    if (newParent == parent_) return;
    for (const GameObject* o = newParent; o; o = o->parent_)
        if (o == this) {
            Log::Warning("'{}' cannot become a child of its own descendant '{}'", name, newParent->name);
            return;
        }
    const bool was = activeInHierarchy();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (scene_->building()) return;
    const bool now = activeInHierarchy();
    if (was && !now) Lifecycle::Deactivate(*this);
    if (!was && now) Lifecycle::Activate(*this);
}

// ---- Scene ----

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::make_unique<GameObject>(*this, "", nullptr)) {}

Scene::~Scene() {
    Unload();
}

GameObject& Scene::Create(std::string name, GameObject* parent) {
    GameObject* p = parent ? parent : root_.get();
    p->children_.push_back(std::make_unique<GameObject>(*this, std::move(name), p));
    return *p->children_.back();
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    // Outside any construction scope only the prefab wakes. Inside one (a scene builder), the scope's
    // close wakes it with everything else; a prefab's own build may instantiate more, anywhere.
    ++building_;
    GameObject& root = Create(prefab.name, parent);
    if (!wholeScene_) buildRoots_.push_back(&root);
    if (prefab.build) prefab.build(root);
    EndBuild();
    return root;
}

void Scene::BeginBuild() {
    // A scope opened by hand or by the scene's builder wakes the whole scene when it closes.
    if (building_++ == 0) wholeScene_ = true;
}

void Scene::EndBuild() {
    assert(building_ > 0 && "EndBuild without BeginBuild");
    if (--building_ > 0) return;
    std::vector<GameObject*> roots;
    roots.swap(buildRoots_);
    if (wholeScene_) roots.assign(1, root_.get());
    wholeScene_ = false;
    for (GameObject* r : roots)
        if (!r->destroyed_ && r->activeInHierarchy()) Lifecycle::Activate(*r);
}

std::vector<GameObject*> Scene::FindAll(const std::function<bool(const GameObject&)>& match) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (auto& c : o.children_) {
            if (c->destroyed_) continue;
            if (match(*c)) out.push_back(c.get());
            walk(*c);
        }
    };
    walk(*root_);
    return out;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    return FindAll([tag](const GameObject& o) { return o.tag == tag; });
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_ || &object == root_.get()) return;
    object.parking_ = false;  // a destroy asked for after a park wins
    if (std::find(pendingObjects_.begin(), pendingObjects_.end(), &object) == pendingObjects_.end())
        pendingObjects_.push_back(&object);
}

void Scene::Park(GameObject& object) {
    if (object.destroyed_ || object.parked_ || &object == root_.get()) return;
    // In the destroys' own list, so that the frame's ends come in the order they were asked for.
    if (std::find(pendingObjects_.begin(), pendingObjects_.end(), &object) != pendingObjects_.end()) return;
    object.parking_ = true;
    pendingObjects_.push_back(&object);
}

// What Finish does to a component, but the component stays on its object, ready to start a new life.
void Scene::ParkTree(GameObject& o) {
    for (auto& owned : o.components_) {
        Component& c = *owned;
        if (c.destroyed_) continue;
        Lifecycle::TakeDown(c);
        if (c.awoken_) c.OnDestroy();
        Routines::StopAll(c);
        Unregister(c);
        c.awoken_ = c.started_ = c.noUpdate_ = c.asleep_ = false;
    }
    for (auto& child : o.children_)
        if (!child->destroyed_) ParkTree(*child);
}

// The component of the tree attached first after the one numbered `after` (the first of all when
// `any`), among those numbered before `below`.
Component* Scene::NextAttached(const GameObject& o, bool any, std::uint64_t after, std::uint64_t below) {
    Component* best = nullptr;
    for (auto& c : o.components_)
        if (!c->destroyed_ && (any || c->order_ > after) && c->order_ < below &&
            (!best || c->order_ < best->order_))
            best = c.get();
    for (auto& child : o.children_)
        if (!child->destroyed_)
            if (Component* c = NextAttached(*child, any, after, below);
                c && (!best || c->order_ < best->order_))
                best = c;
    return best;
}

void Scene::Renew(GameObject& object) {
    if (!object.parked_) return;
    object.parked_ = false;
    object.SetAsLastSibling();
    // Attached anew in the order they were attached before, wherever in the tree they sit: a prefab
    // has a handful of components, so the next one is found by a search rather than a sorted copy.
    const std::uint64_t renewed = nextOrder_;  // the numbers from here on are the new ones
    bool any = true;
    std::uint64_t after = 0;
    while (Component* c = NextAttached(object, any, after, renewed)) {
        any = false;
        after = c->order_;
        Register(*c);
    }
    object.activeSelf_ = true;
    if (building()) {
        if (!wholeScene_) buildRoots_.push_back(&object);
        return;
    }
    if (object.activeInHierarchy()) Lifecycle::Activate(object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    if (std::find(pendingComponents_.begin(), pendingComponents_.end(), &component) ==
        pendingComponents_.end())
        pendingComponents_.push_back(&component);
}

bool Scene::NullEntry(std::vector<Updating>& list, const Component& c) {
    const auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                                     [](const Updating& u, std::uint64_t o) { return u.order < o; });
    if (at == list.end() || at->order != c.order_ || at->component != &c) return false;
    at->component = nullptr;
    return true;
}

void Scene::Unregister(Component& c) {
    // Nulled, not erased: a pass over any of the lists may be running.
    if (NullEntry(liveList_, c)) liveListDirty_ = true;
    if (NullEntry(startList_, c)) shortListsDirty_ = true;
    if (NullEntry(updateList_, c)) shortListsDirty_ = true;
}

void Scene::Register(Component& c) {
    c.order_ = nextOrder_++;
    liveList_.push_back({c.order_, &c});
    startList_.push_back({c.order_, &c});
}

void Scene::StartUpdating(Component& c) {
    const auto at = std::lower_bound(updateList_.begin(), updateList_.end(), c.order_,
                                     [](const Updating& u, std::uint64_t o) { return u.order < o; });
    if (at != updateList_.end() && at->order == c.order_) {
        at->component = &c;  // its own entry, taken down earlier in this pass and not compacted yet
        return;
    }
    const std::size_t index = std::size_t(at - updateList_.begin());
    updateList_.insert(at, {c.order_, &c});
    // Brought back during the pass: updated in it when it comes after the one being updated, as if its
    // entry had stayed in the list.
    if (updating_) {
        ++updateEnd_;
        if (index <= updateCursor_) ++updateCursor_;
    }
}

void Scene::CompactLiveList() {
    if (!liveListDirty_) return;
    std::erase_if(liveList_, [](const Updating& u) { return !u.component; });
    liveListDirty_ = false;
}

void Scene::RunStart() {
    // Only when a component went live since the last pass: otherwise none can be due.
    if (!becameLive_) return;
    becameLive_ = false;
    // Only the components not yet started, in attachment order; those added meanwhile wait a frame.
    const std::size_t count = startList_.size();
    bool started = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = startList_[i].component;
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            started = true;
            if (!c->asleep_) StartUpdating(*c);
            c->Start();
        }
    }
    if (started || shortListsDirty_)
        std::erase_if(startList_, [](const Updating& u) { return !u.component || u.component->started_; });
}

void Scene::RunUpdate() {
    updateEnd_ = updateList_.size();
    bool gone = shortListsDirty_;
    shortListsDirty_ = false;
    updating_ = true;
    for (updateCursor_ = 0; updateCursor_ < updateEnd_; ++updateCursor_) {
        // An entry is nulled when its component goes down or to sleep, and only a started one has an
        // entry (one that became live in this pass starts at the next frame).
        Component* c = updateList_[updateCursor_].component;
        if (!c) continue;
        assert(c->live_ && c->started_);
        c->Update();
        gone |= c->noUpdate_;
    }
    updating_ = false;
    if (gone)
        std::erase_if(updateList_, [](const Updating& u) { return !u.component || u.component->noUpdate_; });
}

void Scene::FlushDestroys() {
    // OnDestroy and OnDisable handlers may destroy more; those go in the same flush, round after round.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        FlushComponents();
        FlushObjects();
    }
    CompactLiveList();
}

void Scene::FlushComponents() {
    // Handlers that destroy more components grow the list while it is walked.
    for (std::size_t i = 0; i < pendingComponents_.size(); ++i) {
        Component* c = pendingComponents_[i];
        if (c->destroyed_) continue;
        Lifecycle::Finish(*c);
        auto& list = c->gameObject().components_;
        std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    pendingComponents_.clear();
}

void Scene::FlushObjects() {
    for (std::size_t i = 0; i < pendingObjects_.size(); ++i) {
        GameObject* o = pendingObjects_[i];
        if (o->destroyed_) continue;
        // Children first see their OnDisable with the parent, as when it is deactivated.
        if (o->activeInHierarchy()) Lifecycle::Deactivate(*o);
        if (o->parking_) {
            o->parking_ = false;
            o->parked_ = true;
            o->activeSelf_ = false;
            ParkTree(*o);
            continue;
        }
        o->parked_ = false;  // a parked object that is destroyed goes for good
        Lifecycle::FinishTree(*o);
    }
    // A component that a handler destroyed on one of these objects is already finished and its memory
    // goes with the object now: it must not stay in the list for the next round.
    std::erase_if(pendingComponents_, [](const Component* c) { return c->destroyed_; });
    // Only roots of destroyed subtrees are removed; descendants go with them. Which they are is settled
    // before any goes, since removing a root frees the objects inside it that the list names too.
    goingRoots_.clear();
    for (GameObject* o : pendingObjects_) {
        if (o->parked_) continue;  // it stays in the tree
        bool parentGoing = false;
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (std::find(pendingObjects_.begin(), pendingObjects_.end(), p) != pendingObjects_.end())
                parentGoing = true;
        if (!parentGoing) goingRoots_.push_back(o);
    }
    for (GameObject* o : goingRoots_) {
        auto& sib = o->parent_->children_;
        std::erase_if(sib, [o](auto& p) { return p.get() == o; });
    }
    goingRoots_.clear();
    pendingObjects_.clear();
}

void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;
    Lifecycle::Deactivate(*root_);
    Lifecycle::FinishTree(*root_);
    pendingObjects_.clear();
    pendingComponents_.clear();
    root_->children_.clear();
    root_->components_.clear();
    liveList_.clear();
    startList_.clear();
    updateList_.clear();
}

}  // namespace engine
