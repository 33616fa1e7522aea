#pragma once
// The office closet. While the player hides in it, Bert steps away from the doors; the other enemies
// do not care. Every night starts unhidden.
//
//   Closet::IsHiden();    // read by Bert and the night controller
//   closet.Hide();        // a tap on its control: toggles hiding, with the closet's sound
//   closet.ForceOpen();   // an enemy tears it open around the player; the flag stays as it is;
//                         // raises OnForceOpen
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "game/enemies/OfficeSignals.h"

class Closet : public engine::Component {
  public:
    static bool IsHiden() { return OfficeSignals::hidden; }
    static inline engine::Event<> OnForceOpen;

    engine::AudioSource* audioSource = nullptr;  // defaults to the source on this object
    engine::Animator* animator = nullptr;        // bool "isHiden", trigger "ForceOpen"; defaults to own
    engine::Button* button = nullptr;            // its control; defaults to this object's
    engine::AudioClipRef forceOpenClip;

    void Hide();
    void ForceOpen();
    // Every night starts unhidden (ResetNightState).
    static void ResetForNight() { OfficeSignals::hidden = false; }

  protected:
    void Awake() override;
};
