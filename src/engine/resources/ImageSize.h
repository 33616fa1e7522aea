#pragma once
// The natural size of a picture, read from the file's own header without decoding it:
// a PNG's IHDR chunk, or an SVG root element's width, height and viewBox.
//
//   float w, h; std::string error;
//   if (ReadSvgSize(text, w, h, error)) ...    // width="1920" height="1080", or the viewBox's size
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

bool ReadPngSize(std::span<const std::uint8_t> bytes, float& width, float& height, std::string& error);
// Lengths in px (or no unit), pt, pc, in, cm and mm are converted to px at 96 per inch. A width or
// height in % or font units falls back to the viewBox (keeping its aspect when the other is given).
bool ReadSvgSize(std::string_view text, float& width, float& height, std::string& error);

}  // namespace engine
