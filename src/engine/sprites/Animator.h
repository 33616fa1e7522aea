#pragma once
// Animator: named states that play frame animations, and the bool and trigger parameters that move
// between them.
//
//   auto& a = closet.AddComponent<engine::Animator>();
//   a.AddState("Open", {openFrames, 12, false});            // the first state added is the start state
//   a.AddState("Hidden", {hiddenFrames});
//   a.AddTransition("Open", "Hidden", {engine::AnimatorCondition::If("isHiden")});
//   a.AddTransition("Hidden", "Open", {engine::AnimatorCondition::IfNot("isHiden")});
//   a.AddTransition("*", "Forced", {engine::AnimatorCondition::Trigger("ForceOpen")});
//   a.AddTransition("Forced", "Open", {}, /*atEnd=*/true);  // when the Forced clip has played once
//   a.SetBool("isHiden", true);                              // state() is "Hidden" at once
//   a.SetTrigger("ForceOpen");
//
// Parameters need no declaring: an unknown bool reads false. Transitions are tested at once when a
// parameter changes, and every frame (Update) for those that wait for the end of a clip; the first
// matching one in the order they were added wins ("*" leaves any other state). A trigger stays set
// until a transition uses it or ResetTrigger clears it. The current frame's sprite is written into
// the SpriteRenderer or Image of the same object whenever it changes, so a renderer needs to know
// nothing of animators; a state with no frames leaves the sprite alone. Time is scaled game time.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/resources/Sprite.h"

namespace engine {

struct AnimationClip {
    std::vector<SpriteRef> frames;
    float frameRate = 12;
    bool loop = true;
    float length() const { return frameRate > 0 ? float(frames.size()) / frameRate : 0; }
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Trigger };
    std::string parameter;
    Mode mode = Mode::If;
    static AnimatorCondition If(std::string p) { return {std::move(p), Mode::If}; }
    static AnimatorCondition IfNot(std::string p) { return {std::move(p), Mode::IfNot}; }
    static AnimatorCondition Trigger(std::string p) { return {std::move(p), Mode::Trigger}; }
};

class Animator : public Component {
  public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    Animator& AddState(std::string name, AnimationClip clip = {});
    // from "*": any state but `to`. atEnd: also waits until the from-state's clip has played once.
    Animator& AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                            bool atEnd = false);
    // Jumps to a state, restarting it; an unknown name is a warning.
    void Play(std::string_view state);

    const std::string& state() const { return state_; }
    float stateTime() const;
    int frameIndex() const;
    SpriteRef currentSprite() const;
    bool HasState(std::string_view name) const { return states_.find(name) != states_.end(); }

    Event<const std::string&> stateEntered;
    // Raised when a bool changes or a trigger is set, after the transitions it fires.
    Event<> parameterChanged;

  protected:
    void Update() override;

  private:
    struct Transition {
        std::string from, to;
        std::vector<AnimatorCondition> conditions;
        bool atEnd;
    };
    void Enter(const std::string& state);
    void Evaluate();
    void FindEndTransitions();
    bool Matches(const Transition& t) const;
    void ShowFrame();
    bool Still() const;  // a picture that no frame of time changes
    void Rouse();        // back in the Update pass, its state's time counted on
    const AnimationClip* clip() const;

    std::map<std::string, AnimationClip, std::less<>> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::string state_;
    const AnimationClip* current_ = nullptr;  // the state's clip (map nodes stay put)
    float time_ = 0;
    int shownFrame_ = -1;
    bool evaluating_ = false;
    // Nothing could fire until a parameter, the state or the transitions change: a frame then only
    // tests the transitions that wait for the end of the clip, if the state has any.
    bool settled_ = false;
    bool waitsForEnd_ = false;
    double sleptAt_ = 0;  // the clock when it went to sleep
};

}  // namespace engine
