#pragma once
// The result of parsing or loading outside data: a value, or a message saying what is wrong.
//
//   auto clip = audio::ParseWav(bytes, "Audio/door");
//   if (!clip) Log::Warning("{}", clip.error);     // "Audio/door: not a RIFF/WAVE file"
//   else use(clip.value);
#include <memory>
#include <string>

namespace engine {

template <class T>
struct Loaded {
    std::shared_ptr<T> value;
    std::string error;  // empty when value is set

    explicit operator bool() const { return value != nullptr; }
    static Loaded Fail(std::string message) { return {nullptr, std::move(message)}; }
};

}  // namespace engine
