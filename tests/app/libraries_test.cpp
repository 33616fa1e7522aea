#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_run.h"
#include "test_paths.h"

namespace {
namespace fs = std::filesystem;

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
        for (std::size_t at = dynamic.sh_offset;
             at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size &&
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
// a start must not load it, nor the TLS, Kerberos and LDAP libraries behind it. SDL and its two
// companions are opened at their first call, so they are not linked either.
TEST(AppLibraries, TheGameLinksNeitherTheUploadersLibraryNorSdl) {
    const std::vector<std::string> needed = NeededLibraries(testpaths::kGame);
    ASSERT_FALSE(needed.empty()) << "no libraries read from " << testpaths::kGame;
    bool runtime = false;
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("libcurl"), std::string::npos) << library;
        EXPECT_EQ(library.find("libSDL2"), std::string::npos) << library;
        runtime = runtime || library.starts_with("libstdc++");
    }
    EXPECT_TRUE(runtime) << "the reading of the binary's libraries missed the C++ runtime";
}

// The libraries a headless run loads, as the dynamic loader reports them: a night that draws
// nothing loads none of SDL's, and a screenshot loads the ones it draws with.
class AppLibraryLoading : public childrun::ChildRun {};

TEST_F(AppLibraryLoading, SdlIsLoadedOnlyWhenARunDraws) {
    struct Case {
        const char* name;
        std::string script;
        bool draws;
    };
    const Case cases[] = {
        {"one frame of a night", "", false},
        {"a screenshot", "wait 0.1\nscreenshot " + Path("office.png") + "\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = "--headless --scene Game --night 1 --quiet --data-dir '" + Path("data") + "' ";
        args += c.script.empty() ? "--seconds 0.0166" : "--script '" + Write("script.txt", c.script) + "'";
        const std::string debug = Path("loader");
        const auto run =
            Shell("LD_DEBUG=files LD_DEBUG_OUTPUT='" + debug + "' " + testpaths::kGame + " " + args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string loaded;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("loader")) {
                loaded += Read(e.path());
                fs::remove(e.path());
            }
        ASSERT_NE(loaded.find("libstdc++"), std::string::npos) << "no report from the dynamic loader";
        for (const char* library : {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0", "libSDL2_ttf-2.0.so.0"})
            EXPECT_EQ(loaded.find(std::string("file=") + library) != std::string::npos, c.draws) << library;
        EXPECT_EQ(loaded.find("libcurl"), std::string::npos);
        EXPECT_EQ(fs::exists(Path("office.png")), c.draws);
    }
}
