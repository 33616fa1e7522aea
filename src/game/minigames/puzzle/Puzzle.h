#pragma once
// The rotating puzzle ("MiniGame2"): a picture cut into tiles, each dealt a random number of quarter
// turns. A tap turns a tile a further quarter counter-clockwise; when every tile stands upright the
// win panel shows and the ending video plays.
//
//   puzzle.images = {tile0, tile1, ...};           // in layout order
//   puzzle.tileTemplate = TileTemplate(turnSound);  // a prefab with a RotatedImage, an Image and a Button
//   puzzle.WinPanel = &winPanel;                    // inactive until solved
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/resources/Sprite.h"
#include "engine/video/VideoClip.h"

namespace MiniGame2 {

class Puzzle;

// Reports the start and leads back to the main menu.
class Controller : public engine::Component {
  public:
    static void CloseGame();

  protected:
    void Start() override;
};

class RotatedImage : public engine::Component {
  public:
    engine::AudioSource* audioSource = nullptr;  // the turn sound; the one on this object unless set
    bool isRotating = false;
    MiniGame2::Puzzle* Puzzle = nullptr;  // set by Init

    // Quarter turns counter-clockwise from upright, 0 to 3; it changes when a turn starts.
    int State() const { return state_; }
    int index = 0;  // its place in the puzzle, for the trace

    void Init(engine::SpriteRef image, int state, MiniGame2::Puzzle& puzzle);
    // The tap: a quarter turn, unless the tile is turning already (then nothing, not even a sound).
    void Rotate();

  protected:
    void Awake() override { audioSource = OrOwn(audioSource); }

  private:
    engine::Routine RotatePiece();
    int state_ = 0;
};

class Puzzle : public engine::Component {
  public:
    std::vector<engine::SpriteRef> images;  // the tiles' pictures in layout order
    engine::Prefab tileTemplate;
    engine::GameObject* WinPanel = nullptr;
    std::vector<RotatedImage*> ppuzzlePieces;

    // The layout: rows of `columns` tiles of `tileSize` canvas units, `spacing` apart, centred.
    int columns = 3;
    float tileSize = 300;
    float spacing = 6;

    // Every tile upright: the win panel shows and the tiles go.
    void CheckCompletion();

  protected:
    void Start() override { SpawnImages(); }

  private:
    void SpawnImages();
};

// On the win panel: the first time it shows, the ending video plays, then the main menu.
class WinPanel : public engine::Component {
  public:
    engine::VideoClipRef clip;

  protected:
    void OnEnable() override;

  private:
    bool shown_ = false;
};

}  // namespace MiniGame2
