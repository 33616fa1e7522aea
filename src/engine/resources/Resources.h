#pragma once
// Resources: loading by the paths the game uses, onto files under the assets folder or onto
// registered prefab builders. Everything loaded is cached by path; a path that leads nowhere gives
// null (and one warning per path), never a crash.
//
//   auto sprite = Resources::Load<Sprite>("Images/Cameras/1-A");     // SpriteRef, or null
//   auto call   = Resources::Load<AudioClip>("Audio/calls/en/1", Resources::Missing::Quiet);
//   auto clip   = Resources::Load<VideoClip>("Cutscenes/bert");
//   Resources::RegisterPrefab("Prefabs/Newspaper/3", {"Newspaper3", BuildNewspaper3});
//   auto paper  = Resources::Load<Prefab>("Prefabs/Newspaper/3");     // then scene.Instantiate(*paper)
//
// The mapping (the first segment names the kind; the rest is kept as written, case included; the
// audio and video layers add their kinds through ResourceKind.h):
//   "Images/X"    → assets/images/X.svg, else assets/images/X.png   (size from the file's header)
//   "Audio/X"     → assets/audio/X.ogg, else assets/audio/X.wav
//   "Cutscenes/X" → assets/cutscenes/X.json
//   "Prefabs/X"   → the builder registered under that path (no file)
// Paths may come from data files, so a path with "..", ".", empty segments, a backslash, a colon or a
// leading '/' is refused, and so is a file that resolves (through links) outside the assets folder.
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Scene.h"
#include "engine/resources/ResourceKind.h"
#include "engine/resources/Sprite.h"

namespace engine {

class AudioClip;
struct VideoClip;

class Resources {
  public:
    // Whether a path that leads nowhere is worth a warning (a missing call recording is expected).
    enum class Missing { Warn, Quiet };

    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path, Missing missing = Missing::Warn) {
        if constexpr (std::is_same_v<T, Sprite>) {
            return LoadSprite(path, missing);
        } else if constexpr (std::is_same_v<T, Prefab>) {
            return LoadPrefab(path, missing);
        } else {
            using Kind = ResourceKind<T>;
            const FileKind kind{Kind::prefix, Kind::folder, Kind::extensions};
            auto read = [](const std::filesystem::path& file,
                           std::string_view p) -> std::shared_ptr<const void> { return Kind::Read(file, p); };
            return std::static_pointer_cast<const T>(LoadFile(kind, path, missing, read));
        }
    }
    static SpriteRef LoadSprite(std::string_view path, Missing missing = Missing::Warn);
    static std::shared_ptr<const Prefab> LoadPrefab(std::string_view path, Missing missing = Missing::Warn);
    // Load<AudioClip> and Load<VideoClip> by name (defined in the audio and video layers).
    static std::shared_ptr<const AudioClip> LoadAudio(std::string_view path, Missing missing = Missing::Warn);
    static std::shared_ptr<const VideoClip> LoadCutscene(std::string_view path,
                                                         Missing missing = Missing::Warn);
    // The file of a kind, read once and cached by path (Load<T> for the kinds of ResourceKind.h).
    static std::shared_ptr<const void> LoadFile(const FileKind& kind, std::string_view path, Missing missing,
                                                ReadResource read);

    // A later registration under the same path replaces the earlier one.
    static void RegisterPrefab(std::string path, Prefab prefab);

    // The folder files are looked up in, as found at start (AssetsFolder.h); tests set their own.
    // Setting it empties the cache.
    static void SetAssetsFolder(std::filesystem::path folder);
    static const std::filesystem::path& assetsFolder();
    // Forgets every loaded file (prefab registrations stay).
    static void ClearCache();
    static void ClearPrefabs();
};

}  // namespace engine
