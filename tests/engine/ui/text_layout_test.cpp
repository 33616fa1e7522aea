// How a label fits its box: smaller first, down to a floor, then wrapped at spaces; never a word
// broken. Measured here in a monospace font: each character half the size wide, each line the size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace {

class Mono final : public engine::TextMetrics {
  public:
    float Width(std::string_view line, int size) override {
        int chars = 0;
        for (unsigned char c : line) chars += (c & 0xC0) != 0x80;  // code points, not bytes
        return float(chars) * float(size) / 2;
    }
    float Height(int lines, int size) override { return float(lines * size); }
};

TEST(TextLayout, ALabelShrinksThenWrapsAtSpacesAndNeverBreaksAWord) {
    struct Case {
        const char* what;
        const char* text;
        engine::Vec2 box;
        bool wrap;
        int size;
        std::vector<std::string> lines;
        bool fits;
    };
    const Case cases[] = {
        {"fits as it is", "Play", {200, 60}, true, 40, {"Play"}, true},
        {"a word too wide shrinks whole", "Cerveza", {120, 60}, true, 34, {"Cerveza"}, true},
        {"two lines too tall: smaller on one",
         "La noche larga",
         {200, 50},
         true,
         28,
         {"La noche larga"},
         true},
        {"a paragraph wraps at its own size",
         "one two three four",
         {100, 200},
         true,
         20,
         {"one two", "three four"},
         true},
        {"at the floor a label that does not wrap does",
         "Win night 3",
         {100, 100},
         false,
         24,
         {"Win", "night 3"},
         true},
        {"a word wider than the box at the floor stays whole",
         "Газировка",
         {80, 100},
         true,
         24,
         {"Газировка"},
         false},
        {"too tall even at the floor", "a b c d e f", {100, 20}, true, 24, {"a b c d", "e f"}, false},
        {"line breaks of the text are kept", "Night\n3", {200, 100}, true, 40, {"Night", "3"}, true},
        {"no box: no bounds", "anything at all", {0, 0}, true, 40, {"anything at all"}, true},
    };
    // The request is 40 everywhere but the paragraph's 20; its floor is 60% of that.
    for (const Case& c : cases) {
        Mono mono;
        const int asked = std::string_view(c.what).starts_with("a paragraph") ? 20 : 40;
        const engine::TextFit fit = engine::FitText(c.text, c.box, asked, c.wrap, mono);
        EXPECT_EQ(fit.size, c.size) << c.what;
        EXPECT_EQ(fit.lines, c.lines) << c.what;
        EXPECT_EQ(fit.fits, c.fits) << c.what;
        for (const std::string& line : fit.lines)
            EXPECT_NE(std::string(c.text).find(line), std::string::npos)
                << c.what << ": a line not in the text";
    }
}

}  // namespace
