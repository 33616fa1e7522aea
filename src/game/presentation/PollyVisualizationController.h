#pragma once
// Polly's visualizer in the night scene: the component the night controller hands to the roster,
// which gives it to Polly. It carries her picture and her run across the office.
#include "engine/core/Component.h"

class PollyVisualizationController : public engine::Component {};
