/*
 * Finds the largest size tried at which a label fits its box, breaking lines afresh for each size
 * because the widths change with it. FitText asks Lines for the lines at a size, Lines splits at
 * line breaks and lets Break wrap each paragraph, and Fits measures the result. The caller's
 * TextMetrics does the measuring, so box and metrics must share units.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Keeps empty parts: "a\n\nb" gives three, so blank lines survive, and an empty text gives one
// empty part. The views point into the caller's text.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(at, begin);
        parts.push_back(
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

// Greedy: as many words on a line as fit the width; a paragraph that fits whole is kept as written.
void Break(std::string_view paragraph, float width, int size, TextMetrics& metrics,
           std::vector<std::string>& out) {
    if (width <= 0 || metrics.Width(paragraph, size) <= width) {
        out.emplace_back(paragraph);
        return;
    }
    std::string line;
    for (std::string_view word : Split(paragraph, ' ')) {
        // Runs of spaces collapse once a paragraph has to be wrapped.
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string longer = line + ' ' + std::string(word);
        if (metrics.Width(longer, size) <= width) {
            line = std::move(longer);
        } else {
            out.push_back(std::move(line));
            line = word;
        }
    }
    // The last line is still pending here; a paragraph of nothing but spaces yields one empty
    // line.
    out.push_back(std::move(line));
}

std::vector<std::string> Lines(std::string_view text, float width, int size, bool wrap,
                               TextMetrics& metrics) {
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(text, '\n')) {
        if (wrap)
            Break(paragraph, width, size, metrics, lines);
        else
            lines.emplace_back(paragraph);
    }
    return lines;
}

bool Fits(const std::vector<std::string>& lines, Vec2 box, int size, TextMetrics& metrics) {
    if (box.y > 0 && metrics.Height(int(lines.size()), size) > box.y) return false;
    if (box.x > 0)
        for (const std::string& line : lines)
            if (metrics.Width(line, size) > box.x) return false;
    return true;
}

}  // namespace

std::string TextFit::Joined() const {
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) all += '\n';
        all += lines[i];
    }
    return all;
}

TextFit FitText(std::string_view text, Vec2 box, int size, bool wrap, TextMetrics& metrics) {
    size = std::max(size, 1);
    // Rounded up: size 32 has its floor at 20, since 32 × 0.6 is 19.2. The sizes tried then begin
    // 32, 30, 28.
    const int floor = std::max(1, int(std::ceil(float(size) * kShrinkFloor)));
    for (int s = size;;) {
        std::vector<std::string> lines = Lines(text, box.x, s, wrap, metrics);
        if (Fits(lines, box, s, metrics)) return {s, std::move(lines), true};
        // Each step is held at or above the floor, so this equality is reached and the loop ends.
        if (s == floor) break;
        // Steps of about 4%: a label loses no more size than it has to.
        s = std::max(floor, std::min(s - 1, int(float(s) * 0.96f)));
    }
    // Wrapping is forced here, giving a label set not to wrap one last chance to fit.
    std::vector<std::string> lines = Lines(text, box.x, floor, true, metrics);
    const bool fits = Fits(lines, box, floor, metrics);
    return {floor, std::move(lines), fits};
}

}  // namespace engine
