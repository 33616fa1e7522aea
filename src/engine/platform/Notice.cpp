/*
 * Keeps a single line of text in an engine service: each Show replaces it, and Reset empties it.
 */
#include "engine/platform/Notice.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {
struct Shown {
    std::string text;
};
std::string& Text() {
    return Engine::Service<Shown>().text;
}
}  // namespace

void Notice::Show(std::string text) {
    Text() = std::move(text);
    // Traces the stored line, because the parameter has been moved from.
    if (Trace::enabled()) Trace::Emit("notice", {{"text", Text()}});
}

const std::string& Notice::text() {
    return Text();
}

void Notice::Reset() {
    Text().clear();
}

}  // namespace engine
