#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The libraries an ELF executable names as needed (its DT_NEEDED entries), read from its sections.
std::vector<std::string> NeededLibraries(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return needed;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](std::size_t i) {
        Elf64_Shdr s{};
        const std::size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
        if (at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (std::size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size &&
                                                  at + sizeof(Elf64_Dyn) <= bytes.size();
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < bytes.size())
                needed.emplace_back(bytes.data() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}
}  // namespace

// Uploads are off unless the player turns them on, so the game opens libcurl only when one is made:
// a start must not load it, nor the TLS, Kerberos and LDAP libraries behind it.
TEST(AppLibraries, TheGameDoesNotLinkTheUploadersLibrary) {
    const std::vector<std::string> needed = NeededLibraries(BRINDLECOTE_BINARY);
    ASSERT_FALSE(needed.empty()) << "no libraries read from " << BRINDLECOTE_BINARY;
    bool sdl = false;
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("libcurl"), std::string::npos) << library;
        sdl = sdl || library.starts_with("libSDL2-2.0");
    }
    EXPECT_TRUE(sdl) << "the reading of the binary's libraries missed SDL itself";
}
