/*
 * Plays sprite clips as a state machine. Parameter setters and the per-frame Update lead to
 * Evaluate, which follows matching transitions through Enter, and ShowFrame puts the current frame
 * on a SpriteRenderer or, failing that, an Image. settled_ records that the last evaluation found
 * nothing to follow; together with waitsForEnd_ it lets Update skip evaluation and put a still
 * picture to sleep. Changes that could matter call Rouse first.
 */
#include "engine/sprites/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

// Transitions run inside the call, so the state may already have changed when parameterChanged is
// raised. Setting the value already held raises nothing.
void Animator::SetBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
    if (it->second == value) return;
    it->second = value;
    settled_ = false;
    Rouse();
    Evaluate();
    parameterChanged.Raise();
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// The trigger stays set until a transition that names it fires or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) it = triggers_.emplace(std::string(name), false).first;
    it->second = true;
    settled_ = false;
    Rouse();
    Evaluate();
    parameterChanged.Raise();
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

Animator& Animator::AddState(std::string name, AnimationClip clip) {
    const bool first = states_.empty();
    states_[name] = std::move(clip);
    if (first)
        Enter(name);
    else if (name == state_) {
        // Redefining the state being played swaps its clip without entering it again, so
        // stateEntered is not raised.
        current_ = &states_.find(name)->second;
        Rouse();
    }
    return *this;
}

Animator& Animator::AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                  bool atEnd) {
    transitions_.push_back({std::move(from), std::move(to), std::move(conditions), atEnd});
    settled_ = false;
    Rouse();
    FindEndTransitions();
    return *this;
}

void Animator::Play(std::string_view name) {
    if (!HasState(name)) {
        Log::Warning("Animator on '{}' has no state '{}'", gameObject().name, name);
        return;
    }
    Enter(std::string(name));
}

const AnimationClip* Animator::clip() const {
    auto it = states_.find(state_);
    return it == states_.end() ? nullptr : &it->second;
}

int Animator::frameIndex() const {
    const AnimationClip* c = clip();
    if (!c || c->frames.empty()) return -1;
    const int n = int(c->frames.size());
    // The small addition keeps a product that rounding left just under a whole number from showing
    // the previous frame. With four frames at 10 a second, 0.55 s gives 5: a looping clip shows
    // frame 1, another holds frame 3.
    const int i = c->frameRate > 0 ? int(std::floor(time_ * c->frameRate + 1e-4f)) : 0;
    return c->loop ? i % n : (i < n ? i : n - 1);
}

SpriteRef Animator::currentSprite() const {
    const int i = frameIndex();
    return i < 0 ? nullptr : clip()->frames[std::size_t(i)];
}

// Must run again whenever the state or the transitions change. Conditions are ignored here: an
// atEnd transition can come due merely by time passing, so Update has to keep evaluating.
void Animator::FindEndTransitions() {
    waitsForEnd_ = false;
    for (const Transition& t : transitions_)
        if (t.atEnd && (t.from == "*" ? t.to != state_ : t.from == state_)) waitsForEnd_ = true;
}

void Animator::Enter(const std::string& name) {
    state_ = name;
    current_ = clip();
    time_ = 0;
    // No frame has index -1, so ShowFrame assigns the new clip's sprite even when both clips are
    // at frame 0.
    shownFrame_ = -1;
    settled_ = false;
    Rouse();
    FindEndTransitions();
    ShowFrame();
    stateEntered.Raise(state_);
}

// A "*" transition leaves any state except its own target, which keeps it from re-entering that
// state forever. time_ is not wrapped, so a looping clip counts as ended from its first full pass
// on; a missing or zero-length clip has ended at once.
bool Animator::Matches(const Transition& t) const {
    if (t.from == "*" ? t.to == state_ : t.from != state_) return false;
    if (t.atEnd) {
        const AnimationClip* c = clip();
        if (c && c->length() > 0 && time_ + 1e-6f < c->length()) return false;
    }
    for (const auto& cond : t.conditions) {
        switch (cond.mode) {
            case AnimatorCondition::Mode::If:
                if (!GetBool(cond.parameter)) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (GetBool(cond.parameter)) return false;
                break;
            case AnimatorCondition::Mode::Trigger:
                if (!GetTrigger(cond.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::Evaluate() {
    // A stateEntered handler may set parameters; the outer loop picks those up.
    if (evaluating_) return;
    evaluating_ = true;
    // Bounded, so transitions that chase each other cannot hang the frame.
    for (int step = 0; step < 16; ++step) {
        // The first match in the order of adding wins.
        const Transition* fired = nullptr;
        for (const Transition& t : transitions_)
            if (Matches(t)) {
                fired = &t;
                break;
            }
        if (!fired) {
            settled_ = true;
            break;
        }
        // Cleared before Enter, so one trigger drives one step, while a trigger set again by a
        // stateEntered handler survives for the next step.
        for (const auto& cond : fired->conditions)
            if (cond.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(cond.parameter);
        const std::string to = fired->to;
        if (!HasState(to)) {
            Log::Warning("Animator on '{}' has no state '{}'", gameObject().name, to);
            break;
        }
        Enter(to);
    }
    evaluating_ = false;
}

void Animator::ShowFrame() {
    const int i = frameIndex();
    if (i < 0 || i == shownFrame_) return;
    SpriteRef s = clip()->frames[std::size_t(i)];
    if (auto* sr = GetComponent<SpriteRenderer>())
        sr->sprite = std::move(s);
    else if (auto* img = GetComponent<Image>())
        img->sprite = std::move(s);
    else
        return;  // nothing to show it on yet: try again next frame
    // Recorded only once a component took the sprite.
    shownFrame_ = i;
}

void Animator::Rouse() {
    if (!asleep()) return;
    // The slept time is added before Wake, since stateTime counts it only while asleep: 2 s played
    // and 3 s slept give 5.
    time_ = stateTime();
    Wake();
}

// A single frame counts as still only after it was shown, so the animator stays awake until there
// is a component to show it on.
bool Animator::Still() const {
    return !current_ || current_->frames.empty() || (current_->frames.size() == 1 && shownFrame_ == 0);
}

float Animator::stateTime() const {
    // Asleep, the state's time is not counted frame by frame: nothing it shows depends on it then.
    return asleep() ? time_ + float(Time::time() - sleptAt_) : time_;
}

void Animator::Update() {
    time_ += Time::deltaTime();
    // A one-frame clip already shown stays shown.
    if (!Still()) ShowFrame();
    if (!settled_ || waitsForEnd_) Evaluate();
    // A still picture that no transition can leave until a parameter, the state or the transitions
    // change: nothing to do each frame until then (each of those wakes it).
    if (settled_ && !waitsForEnd_ && Still()) {
        sleptAt_ = Time::time();
        Sleep();
    }
}

}  // namespace engine
