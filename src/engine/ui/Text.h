#pragma once
// Text: a label drawn inside its object's RectTransform.
//
//   auto& label = obj.AddComponent<engine::Text>();
//   label.fontSize = 48; label.alignment = engine::TextAlignment::Left;
//   label.SetText("1-A Stage");        // a real change emits a "text" trace event
//   label.text();                      // "1-A Stage"
//
// Every change of the text during play emits {"event":"text","object":<name>,"text":<text>} to the
// trace; setting the same text again emits nothing, and so does the scene builder's initial text.
// Texts are transparent to the pointer unless raycastTarget is set.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
  public:
    Text() = default;
    explicit Text(std::string initial) : text_(std::move(initial)) {}

    float fontSize = 32;  // canvas units
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;  // wrap at the rect's width
    std::string font;  // a font by resource name; empty: the game's default font
    bool raycastTarget = false;

    const std::string& text() const { return text_; }
    // Compared first and copied into the label's own storage: an unchanged text costs nothing.
    void SetText(std::string_view text);

  private:
    std::string text_;
};

}  // namespace engine
