#pragma once
// The run's trace: one JSON object per line with "frame", "t" (scaled game seconds since the run began)
// and "event", then the event's own fields. Off unless the headless runner opens it; emitting while
// off costs one branch. Strings that are not valid UTF-8 are written with U+FFFD in place of the bad
// bytes. A write that fails (a full disk) stops the trace; Finish reports it.
//
//   if (Trace::enabled()) Trace::Emit("position", {{"enemy", "Bert"}, {"from", a}, {"to", b}});
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class Trace {
  public:
    static bool enabled() { return out_ != nullptr; }
    // The stream must outlive the trace; nullptr closes it.
    static void Open(std::ostream* out);
    static void Emit(std::string_view event,
                     const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    // Whether a write to the stream has failed since it was opened.
    static bool failed() { return failed_; }
    // Flushes and closes the trace; false when any line could not be written.
    static bool Finish();

  private:
    static inline std::ostream* out_ = nullptr;
    static inline bool failed_ = false;
};

}  // namespace engine
