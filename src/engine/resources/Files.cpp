#include "engine/resources/Files.h"

#include <fstream>
#include <system_error>

namespace engine {
namespace {
template <class Buffer>
bool ReadInto(const std::filesystem::path& file, Buffer& out, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return false;
    }
    if (size > kMaxAssetFileBytes) {
        error = file.string() + " is larger than " + std::to_string(kMaxAssetFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    out.resize(std::size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}
}  // namespace

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
    return ReadInto(file, out, error);
}

bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error) {
    return ReadInto(file, out, error);
}

}  // namespace engine
