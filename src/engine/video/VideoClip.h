#pragma once
// VideoClip: a scripted cutscene, a sequence of shots loaded from assets/cutscenes/NAME.json (the
// format is in docs/cutscenes.md). A shot shows one picture, optionally with a caption and a sound,
// for a duration, fading in from black and out to black; the picture may pan and zoom, and a figure may
// step across or towards the viewer over it. A clip may carry a score under all its shots.
//
//   auto clip = Resources::Load<VideoClip>("Cutscenes/bert");          // or video::ParseCutscene(...)
//   int index = clip->ShotAt(t);  float alpha = clip->shots[index].AlphaAt(t - clip->shots[index].start);
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Loaded.h"
#include "engine/resources/ResourceKind.h"

namespace engine {

// A movement over a shot, from its start to its end: a point on the canvas and a scale.
struct VideoMove {
    Vec2 from, to;
    float fromScale = 1, toScale = 1;

    Vec2 PointAt(float progress) const { return from + (to - from) * progress; }
    float ScaleAt(float progress) const { return fromScale + (toScale - fromScale) * progress; }
};

struct VideoShot {
    std::string image;         // resource path, "Images/Cutscenes/bert_1"
    std::string caption;       // shown under the picture; empty for none
    std::string captionKey;    // when set, the caption is the entry of the string table "Cutscenes"
    std::string captionTable;  // when set, the caption is looked up in this string table...
    std::string captionEntry;  // ...under this entry, and `caption` is the fallback text
    std::string sound;         // resource path, "Audio/cutscenes/bert_1"; empty for none
    bool panned = false;       // the picture moves: its centre's offset from the canvas centre and zoom
    VideoMove pan;
    std::string figure;    // resource path of a figure over the picture; empty for none
    VideoMove figureMove;  // where the figure's feet stand on the canvas, and its scale
    float duration = 0;    // seconds, > 0
    float fadeIn = 0;      // seconds from black at the start
    float fadeOut = 0;     // seconds to black at the end
    float start = 0;       // seconds from the clip's beginning (computed)

    // Opacity of the picture at a time within the shot: 0 (black) to 1.
    float AlphaAt(float local) const;
};

struct VideoClip {
    std::string name;  // the resource path it was loaded by ("Cutscenes/bert")
    std::string title;
    std::vector<VideoShot> shots;
    float length = 0;   // sum of the shots' durations
    std::string score;  // resource path of music under the whole clip; empty for none

    // The shot showing at time t (the last one from its end on); -1 for a clip without shots.
    int ShotAt(float t) const;
};

using VideoClipRef = std::shared_ptr<const VideoClip>;

// Resources::Load<VideoClip>("Cutscenes/X"): assets/cutscenes/X.json.
template <>
struct ResourceKind<VideoClip> {
    static constexpr std::string_view prefix = "Cutscenes/", folder = "cutscenes";
    static constexpr std::array<std::string_view, 1> extensions{".json"};
    static VideoClipRef Read(const std::filesystem::path& file, std::string_view path);
};

// The text to show under a shot in the player's language, looked up when it is shown: the entry
// `captionKey` of the table "Cutscenes", else `captionTable`/`captionEntry`, else `caption`.
std::string CaptionOf(const VideoShot& shot);

namespace video {

inline constexpr float kMaxShotSeconds = 600;
inline constexpr std::size_t kMaxCutsceneBytes = 1024 * 1024;

// Parses a cutscene. `file` names the source in messages ("cutscenes/bert.json: shots[2]: ...").
Loaded<const VideoClip> ParseCutscene(std::string_view json, std::string name, std::string_view file);

}  // namespace video
}  // namespace engine
