/*
 * Replaces a label's text when it differs and, outside scene building, reports the change to the
 * trace.
 */
#include "engine/ui/Text.h"

#include "engine/core/Scene.h"
#include "engine/core/Trace.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    if (Trace::enabled() && !gameObject().scene().building())
        Trace::Emit("text", {{"object", gameObject().name}, {"text", text_}});
}

}  // namespace engine
