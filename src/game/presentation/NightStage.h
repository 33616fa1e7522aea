#pragma once
// Stages a night for looking at it: the gallery (tools/gallery) sets BRINDLECOTE_STAGE to put the
// enemies where a picture needs them, a moment after the night has begun.
//
//   BRINDLECOTE_STAGE="Bert=OfficeLeft;Garry=2-A"     the walkers to those rooms
//   BRINDLECOTE_STAGE="attack=Ronald"                 Ronald's attack, as his model raises it
//   BRINDLECOTE_STAGE="hide;alarm;mask"               into the closet; the alarm rings; the mask on
//   BRINDLECOTE_STAGE="video=Cutscenes/bert"          the story clip, as a won night hands it over
//
// Entries are separated by ";". A name that is not an enemy, a room or one of these words is logged
// and skipped. Without the variable nothing happens.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class NightStage : public engine::Component {
  public:
    // The stage to play; read from BRINDLECOTE_STAGE when the component wakes.
    std::string stage;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Play();
};
