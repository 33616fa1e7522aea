#pragma once
// Polly sits in the music-box room "1-B" while the music plays. This model holds only what the roster
// and the night controller use of her: her creation with the night's visualizer and her teardown.
class PollyVisualizationController;

class Polly {
  public:
    explicit Polly(PollyVisualizationController* visualizationController)
        : visualizationController_(visualizationController) {}
    void Teardown() {}

  private:
    [[maybe_unused]] PollyVisualizationController* visualizationController_;
};
