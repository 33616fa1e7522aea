#pragma once
// A kind of asset file that a layer above resources loads (audio clips, cutscenes), so that
// Resources::Load<T> reaches it without this layer knowing the type. Specialised beside T:
//
//   template <> struct ResourceKind<AudioClip> {
//       static constexpr std::string_view prefix = "Audio/", folder = "audio";
//       static constexpr std::array<std::string_view, 2> extensions{".ogg", ".wav"};
//       // The file found for path; null after a warning when it cannot be read.
//       static std::shared_ptr<const AudioClip> Read(const std::filesystem::path& file, std::string_view
//       path);
//   };
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

template <class T>
struct ResourceKind;

// A kind's files, as Resources looks them up: "Audio/X" → assets/audio/X.ogg, else X.wav.
struct FileKind {
    std::string_view prefix;
    std::string_view folder;
    std::span<const std::string_view> extensions;
};

using ReadResource = std::shared_ptr<const void> (*)(const std::filesystem::path& file,
                                                     std::string_view path);

}  // namespace engine
