#pragma once
// The family of walking enemies. Each enemy class derives from these templates with itself as the
// argument, so every enemy gets its own static position, flags and events:
//
//   class Bert : public AttackingEnemy<Bert> { ... static constexpr std::string_view Name = "Bert"; };
//   Bert::Position();                                   // "1-A"
//   sub_ = Bert::PositionChanged.Subscribe([](std::string_view from, std::string_view to) { ... });
//
// The static state lives for the whole run and is reassigned by each night's set-up; the instances
// live with the night scene. Position names are the room names, which have static storage, so the
// events pass them as string views.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Trace.h"
#include "game/enemies/NightReport.h"
#include "game/enemies/Rooms.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

template <class Self>
class WalkingEnemy {
  public:
    static std::string_view Position() { return RoomExtensions::GetName(CurrentRoom); }
    // Raised once per change of room with the old and the new position; Position() already reads the new.
    static inline engine::Event<std::string_view, std::string_view> PositionChanged;

    const std::vector<Edge>& Edges() const { return edges_; }

    // Puts the enemy in the named room at once, announced like a step; for staging a night to look at
    // it (the gallery). An unknown name changes nothing and returns false.
    static bool Stage(std::string_view room) {
        for (int i = 0; i <= int(Rooms::Unknown); ++i)
            if (RoomExtensions::GetName(Rooms(i)) == room) {
                SetRoom(Rooms(i));
                return true;
            }
        return false;
    }

    // One step over a usable edge, chosen uniformly, then announced. No usable edge: no change.
    void Move() {
        const int night = Parameters::CurrentNight;
        int usable = 0;
        for (const Edge& e : edges_) usable += e.IsUsable(CurrentRoom, night) ? 1 : 0;
        if (usable == 0) return;
        int pick = engine::Random::Range(0, usable);
        for (const Edge& e : edges_) {
            if (!e.IsUsable(CurrentRoom, night)) continue;
            if (pick-- == 0) {
                SetRoom(e.OtherEnd(CurrentRoom));
                return;
            }
        }
    }

  protected:
    explicit WalkingEnemy(std::vector<Edge> edges) : edges_(std::move(edges)) {}

    // Moves the enemy and announces it, also when the room does not change (a call-back to where he is).
    static void SetRoom(Rooms room) {
        const std::string_view old = Position();
        CurrentRoom = room;
        if (engine::Trace::enabled())
            engine::Trace::Emit("position", {{"enemy", std::string(Self::Name)},
                                             {"from", std::string(old)},
                                             {"to", std::string(Position())}});
        PositionChanged.Raise(old, Position());
    }
    // A set-up placing the enemy for the night: no announcement, nobody watches yet.
    static void PlaceAt(Rooms room) { CurrentRoom = room; }
    static bool IsAt(Rooms room) { return CurrentRoom == room; }

    void AddEdge(Edge edge) { edges_.push_back(edge); }

    static inline Rooms CurrentRoom = Rooms::A_1;

  private:
    std::vector<Edge> edges_;
};

// A walker that attacks: a ghost flag and broken-body camera for the presentation, an Attack event and
// the wait at a door before the attack is decided.
template <class Self>
class AttackingEnemy : public WalkingEnemy<Self> {
  public:
    static bool isGhost() { return ghost_; }
    // The camera where the broken body lies; empty when there is none.
    static std::string_view BrokenPosition() { return brokenPosition_; }
    // Whether the enemy takes part in tonight's night (the Custom Nightmare can leave it out).
    static bool InTonight() { return inTonight_; }
    // What the night shows of a ghost (its tint, its traces, its broken body) belongs to a ghost that
    // is in tonight's night; one left out keeps its last night's flag, but shows none of it.
    static bool ShowsAsGhost() { return ghost_ && inTonight_; }
    static inline engine::Event<> Attack;

    // Where the attack is reported; set by EnemiesController for the night's enemies.
    NightReport* night = nullptr;

  protected:
    using WalkingEnemy<Self>::WalkingEnemy;

    // Tonight's part: in the night, a ghost or not.
    static void SetGhost(bool ghost, std::string_view brokenBodyCamera) {
        inTonight_ = true;
        ghost_ = ghost;
        brokenPosition_ = ghost ? brokenBodyCamera : std::string_view{};
    }
    // Out of tonight's night: in "Unknown", and the ghost flags keep what the last night left.
    static void LeaveOutTonight() {
        inTonight_ = false;
        WalkingEnemy<Self>::PlaceAt(Rooms::Unknown);
    }
    static void RaiseAttack() {
        if (engine::Trace::enabled()) engine::Trace::Emit("attack", {{"enemy", std::string(Self::Name)}});
        Attack.Raise();
    }

    // Made once by the set-up and reused for every attack wait of the night.
    engine::Wait AttackTime{0.0f};

  private:
    static inline bool ghost_ = false;
    static inline bool inTonight_ = false;
    static inline std::string_view brokenPosition_;
};
