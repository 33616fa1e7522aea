#include "engine/platform/Notice.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {
std::string& Text() {
    static std::string text;
    return text;
}
}  // namespace

void Notice::Show(std::string text) {
    Text() = std::move(text);
    if (Trace::enabled()) Trace::Emit("notice", {{"text", Text()}});
}

const std::string& Notice::text() {
    return Text();
}

void Notice::Reset() {
    Text().clear();
}

}  // namespace engine
