// libFuzzer target: reading a picture's size from an SVG or PNG header never crashes and never
// reports a size that is not positive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/ImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    float w = 0, h = 0;
    std::string error;
    if (engine::ReadSvgSize(std::string_view(reinterpret_cast<const char*>(data), size), w, h, error) &&
        !(w > 0 && h > 0))
        std::abort();
    if (engine::ReadPngSize({data, size}, w, h, error) && !(w > 0 && h > 0)) std::abort();
    return 0;
}
