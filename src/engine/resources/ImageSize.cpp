/*
 * Finds a picture's width and height from the leading bytes of a PNG or the root tag of an SVG
 * text. The PNG reader checks fixed offsets. The SVG reader has FindRoot collect the raw attribute
 * values, turns them into numbers through Length and Number, and fills in a side without a usable
 * length from the viewBox. Both write width and height only on success; otherwise they return
 * false with a message and leave the caller's values alone.
 */
#include "engine/resources/ImageSize.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Each byte is widened before its shift, since a uint8_t alone would become a signed int and
// overflow for a top byte of 0x80 or more. The bytes 00 00 07 80 give 7 * 256 + 128 = 1920.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Parses a float at the start of s (after spaces); advances s past it.
std::optional<double> Number(std::string_view& s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
#if __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", which the finiteness test turns away.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    s.remove_prefix(std::size_t(end - s.data()));
#else
    // A library without floating-point from_chars (the web build's): strtod, given only the
    // characters a decimal number is made of, so neither hex forms nor "inf" come in, and the
    // program's locale is always "C" there. Both round correctly: the same value either way.
    const std::string number(s.substr(0, std::min(s.find_first_not_of("0123456789+-.eE"), std::size_t(64))));
    char* stop = nullptr;
    v = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str() || !std::isfinite(v)) return std::nullopt;
    s.remove_prefix(std::size_t(stop - number.c_str()));
#endif
    return v;
}

// An SVG length in px; nullopt for a missing, relative (%, em, ex) or malformed one.
std::optional<double> Length(std::optional<std::string_view> attribute) {
    // Number eats the digits, and what is left after trimming must be exactly one known unit.
    // "12pt" leaves "pt" and gives 12 * 96 / 72 = 16; "50%" leaves "%" and gives nullopt.
    if (!attribute) return std::nullopt;
    std::string_view s = *attribute;
    auto v = Number(s);
    if (!v || *v <= 0) return std::nullopt;
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    double scale = 0;
    if (s.empty() || s == "px")
        scale = 1;
    else if (s == "pt")
        scale = 96.0 / 72;
    else if (s == "pc")
        scale = 16;
    else if (s == "in")
        scale = 96;
    else if (s == "cm")
        scale = 96 / 2.54;
    else if (s == "mm")
        scale = 96 / 25.4;
    else
        return std::nullopt;
    return *v * scale;
}

// Raw attribute values, as views into the text given to FindRoot: that text must outlive them.
struct SvgRoot {
    std::optional<std::string_view> width, height, viewBox;
};

// Finds the root <svg ...> start tag, skipping the prolog, comments and a doctype.
bool FindRoot(std::string_view text, SvgRoot& root, std::string& error) {
    std::size_t at = 0;
    while (true) {
        at = text.find('<', at);
        if (at == std::string_view::npos) {
            error = "no <svg> element";
            return false;
        }
        std::string_view rest = text.substr(at);
        std::size_t skipTo = std::string_view::npos;
        if (rest.starts_with("<!--"))
            skipTo = rest.find("-->", 4);
        else if (rest.starts_with("<?"))
            skipTo = rest.find("?>", 2);
        else if (rest.starts_with("<!")) {
            // A doctype's bracketed subset holds '>' characters of its own, so when a '[' comes
            // before the first '>', the end to look for is "]>".
            const std::size_t bracket = rest.find('['), close = rest.find('>');
            skipTo =
                (bracket != std::string_view::npos && bracket < close) ? rest.find("]>", bracket) : close;
        } else
            break;
        if (skipTo == std::string_view::npos) {
            error = "unterminated markup before the <svg> element";
            return false;
        }
        // Steps just past the terminator's first character; the rest of it holds no '<', so the
        // next find passes over it.
        at += skipTo + 1;
    }
    std::string_view tag = text.substr(at + 1);
    // The character after the name must end it, so <svgfoo> is not taken for <svg>; the size test
    // keeps tag[3] within the text.
    if (!tag.starts_with("svg") || tag.size() < 4 || !(IsSpace(tag[3]) || tag[3] == '>' || tag[3] == '/')) {
        error = "the root element is not <svg>";
        return false;
    }
    tag.remove_prefix(3);
    // Attributes: name = "value" or 'value', up to the tag's end.
    while (true) {
        while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
        if (tag.empty()) {
            error = "unterminated <svg> tag";
            return false;
        }
        if (tag.front() == '>' || tag.front() == '/') return true;
        std::size_t n = 0;
        while (n < tag.size() && !IsSpace(tag[n]) && tag[n] != '=' && tag[n] != '>' && tag[n] != '/') ++n;
        const std::string_view name = tag.substr(0, n);
        tag.remove_prefix(n);
        while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
        if (name.empty() || tag.empty() || tag.front() != '=') {
            error = "malformed attribute in the <svg> tag";
            return false;
        }
        tag.remove_prefix(1);
        while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
        if (tag.empty() || (tag.front() != '"' && tag.front() != '\'')) {
            error = "unquoted attribute value in the <svg> tag";
            return false;
        }
        const char quote = tag.front();
        // The value ends at the same kind of quote that opened it, so the other kind, '>' and '/'
        // may stand inside.
        const std::size_t close = tag.find(quote, 1);
        if (close == std::string_view::npos) {
            error = "unterminated attribute value in the <svg> tag";
            return false;
        }
        const std::string_view value = tag.substr(1, close - 1);
        tag.remove_prefix(close + 1);
        if (name == "width")
            root.width = value;
        else if (name == "height")
            root.height = value;
        else if (name == "viewBox")
            root.viewBox = value;
    }
}

}  // namespace

bool ReadPngSize(std::span<const std::uint8_t> bytes, float& width, float& height, std::string& error) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover all that is read below: 8 of signature, then 4 each for chunk length, chunk
    // type, width and height.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        error = "not a PNG file";
        return false;
    }
    const std::uint8_t* ihdr = bytes.data() + 8;
    if (BigEndian32(ihdr) != 13 || !std::equal(ihdr + 4, ihdr + 8, "IHDR")) {
        error = "PNG file without an IHDR header chunk";
        return false;
    }
    const std::uint32_t w = BigEndian32(ihdr + 8), h = BigEndian32(ihdr + 12);
    // The format caps dimensions at 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        error = "PNG file with an invalid size";
        return false;
    }
    width = float(w);
    height = float(h);
    return true;
}

bool ReadSvgSize(std::string_view text, float& width, float& height, std::string& error) {
    SvgRoot root;
    if (!FindRoot(text, root, error)) return false;
    const auto w = Length(root.width), h = Length(root.height);
    std::optional<double> boxW, boxH;
    if (root.viewBox) {
        std::string_view box = *root.viewBox;
        // The calls run left to right and each takes its number off the front of box, so "0 0 1920
        // 1080" gives bw = 1920 and bh = 1080.
        auto x = Number(box), y = Number(box), bw = Number(box), bh = Number(box);
        if (x && y && bw && bh && *bw > 0 && *bh > 0) {
            boxW = bw;
            boxH = bh;
        }
    }
    double rw = 0, rh = 0;
    if (w && h) {
        rw = *w;
        rh = *h;
    } else if (boxW) {
        // A usable side is kept, and the other follows from the box's aspect: height 540 with a
        // 1920 by 1080 box gives a width of 540 * 1920 / 1080 = 960. With neither side usable, the
        // box's own size is taken.
        rw = w ? *w : h ? *h * *boxW / *boxH : *boxW;
        rh = h ? *h : w ? *w * *boxH / *boxW : *boxH;
    } else {
        error = "the <svg> element has no usable width and height, nor a viewBox";
        return false;
    }
    // Checked as the floats the sprite keeps: an extreme aspect can underflow to 0.
    const auto fw = float(rw), fh = float(rh);
    // Negated so that NaN, which fails every comparison, is refused along with zero and anything
    // from 1e7 up.
    if (!(fw > 0 && fh > 0 && fw < 1e7f && fh < 1e7f)) {
        error = "the <svg> element's size is out of range";
        return false;
    }
    width = fw;
    height = fh;
    return true;
}

}  // namespace engine
