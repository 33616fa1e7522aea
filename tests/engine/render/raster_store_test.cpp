#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/RasterStore.h"
#include "engine/render/render_test_util.h"

using engine::render::RasterKey;
using engine::render::RasterStore;
using namespace render_test;

namespace {
// A raster whose every pixel differs from its neighbours' and from other seeds' rasters.
std::vector<std::uint32_t> Pixels(int w, int h, std::uint32_t seed, bool opaque = true) {
    std::vector<std::uint32_t> p(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::uint32_t v = std::uint32_t(i) * 2654435761u ^ seed * 40503u;
        p[i] = opaque ? (v | 0xff000000u) : v;
    }
    return p;
}

// What the store gives back for key: the pixels, or nothing when it has none it trusts.
std::optional<std::vector<std::uint32_t>> Back(RasterStore& store, const RasterKey& key,
                                               bool* opaque = nullptr) {
    const auto kept = store.Find(key);
    if (!kept) return std::nullopt;
    std::vector<std::uint32_t> p(std::size_t(key.width) * std::size_t(key.height));
    bool o = false;
    if (!store.Read(*kept, p.data(), key.width * 4, o)) return std::nullopt;
    if (opaque) *opaque = o;
    return p;
}

void Flip(const std::filesystem::path& file, std::uintmax_t at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(std::streamoff(at));
    char c = 0;
    f.get(c);
    f.seekp(std::streamoff(at));
    f.put(char(c ^ 0x10));
}
}  // namespace

TEST(RenderRasterStore, AKeptRasterReadsBackAsTheSamePixelsInTheNextRun) {
    ScratchFolder folder;
    const std::string disk = (folder.path() / "rasters").string();
    struct Case {
        RasterKey key;
        bool opaque;
    };
    // A file of its own (big), and small ones in the pack, one with transparent pixels; two share
    // contents at different sizes, two share a size with different contents.
    const Case cases[] = {{RasterKey::Of("office", 600, 500), true},
                          {RasterKey::Of("mask", 28, 15), true},
                          {RasterKey::Of("mask", 15, 28), false},
                          {RasterKey::Of("button", 28, 15), false}};
    {
        RasterStore store(disk);
        store.Open();
        for (const Case& c : cases) {
            EXPECT_FALSE(store.Find(c.key));
            const auto p = Pixels(c.key.width, c.key.height, std::uint32_t(c.key.content), c.opaque);
            store.Keep(c.key, p.data(), c.key.width * 4, c.opaque);
        }
    }
    RasterStore store(disk);
    store.Open();
    for (const Case& c : cases) {
        bool opaque = !c.opaque;
        const auto back = Back(store, c.key, &opaque);
        ASSERT_TRUE(back) << c.key.width << " x " << c.key.height;
        EXPECT_TRUE(*back == Pixels(c.key.width, c.key.height, std::uint32_t(c.key.content), c.opaque));
        EXPECT_EQ(opaque, c.opaque);
    }
    EXPECT_FALSE(store.Find(RasterKey::Of("office", 600, 501)));
    // Rows with room after them (a texture's pitch) are read and written the same.
    const RasterKey key = cases[1].key;
    std::vector<std::uint32_t> padded(std::size_t(key.height) * 32, 0);
    const auto kept = store.Find(key);
    bool opaque = false;
    ASSERT_TRUE(kept && store.Read(*kept, padded.data(), 32 * 4, opaque));
    const auto want = Pixels(key.width, key.height, std::uint32_t(key.content));
    for (int y = 0; y < key.height; ++y)
        for (int x = 0; x < key.width; ++x)
            ASSERT_EQ(padded[std::size_t(y) * 32 + std::size_t(x)], want[std::size_t(y * key.width + x)]);
}

// The folder is outside the game's hands (a crash mid-write, a full disk, a stray edit): whatever is
// wrong in it, a raster is either read back exactly as kept or not at all.
TEST(RenderRasterStore, ADamagedOrCutShortRasterIsNeverReadAndIsKeptAnew) {
    const RasterKey big = RasterKey::Of("office", 600, 500), small = RasterKey::Of("mask", 28, 15),
                    later = RasterKey::Of("desk", 20, 10);
    struct Case {
        const char* name;
        RasterKey key;
        void (*spoil)(const std::filesystem::path& file);
        bool laterSurvives;  // the pack's record kept after the spoiled one
    };
    const auto pixelByte = [](const std::filesystem::path& f) { Flip(f, 32 + 777); };
    const auto sizeByte = [](const std::filesystem::path& f) { Flip(f, 16); };
    const auto cut = [](const std::filesystem::path& f) {
        std::filesystem::resize_file(f, std::filesystem::file_size(f) - 5);
    };
    const Case cases[] = {
        {"big: a pixel changed", big, pixelByte, true},
        {"big: its size changed", big, sizeByte, true},
        {"big: cut short", big, cut, true},
        {"small: a pixel changed", small, pixelByte, true},
        {"small: its size changed", small, sizeByte, false},  // the records after it are lost with it
        {"pack: cut short in its last record", later, cut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string disk = (folder.path() / "rasters").string();
        {
            RasterStore store(disk);
            store.Open();
            for (const RasterKey& k : {big, small, later}) {
                const auto p = Pixels(k.width, k.height, std::uint32_t(k.content));
                store.Keep(k, p.data(), k.width * 4, true);
            }
        }
        std::filesystem::path file = (folder.path() / "rasters" / "small.pack");
        if (c.key.width * c.key.height >= RasterStore::kOwnFileMinPixels)
            for (const auto& e : std::filesystem::directory_iterator(disk))
                if (e.path().extension() == ".raster") file = e.path();
        c.spoil(file);
        {
            RasterStore store(disk);
            store.Open();
            EXPECT_FALSE(Back(store, c.key));
            EXPECT_EQ(Back(store, later).has_value(), c.laterSurvives);
            // Made again and kept anew: the next run reads it, and the pack's others are intact.
            const auto p = Pixels(c.key.width, c.key.height, std::uint32_t(c.key.content));
            store.Keep(c.key, p.data(), c.key.width * 4, true);
        }
        RasterStore store(disk);
        store.Open();
        for (const RasterKey& k : {big, small}) {
            const auto back = Back(store, k);
            ASSERT_TRUE(back) << k.width << " x " << k.height;
            EXPECT_TRUE(*back == Pixels(k.width, k.height, std::uint32_t(k.content)));
        }
    }
}

TEST(RenderRasterStore, APackAtItsBoundIsWrittenAnewWithThisRunsRasters) {
    ScratchFolder folder;
    const std::string disk = (folder.path() / "rasters").string();
    // Room for three 10 × 10 records (a header and 400 bytes of pixels each), not four.
    const std::int64_t bound = 3 * (32 + 400);
    const auto key = [](int i) { return RasterKey::Of("picture " + std::to_string(i), 10, 10); };
    const auto keep = [&](RasterStore& store, int i) {
        const auto p = Pixels(10, 10, std::uint32_t(i));
        store.Keep(key(i), p.data(), 40, true);
    };
    {
        RasterStore store(disk, bound);
        store.Open();
        for (int i = 0; i < 3; ++i) keep(store, i);
    }
    {
        // The next run draws picture 2, then makes two new ones: the ones it did not use go first.
        RasterStore store(disk, bound);
        store.Open();
        ASSERT_TRUE(Back(store, key(2)));
        keep(store, 3);
        keep(store, 4);
    }
    EXPECT_LE(std::int64_t(std::filesystem::file_size(folder.path() / "rasters" / "small.pack")), bound);
    RasterStore store(disk, bound);
    store.Open();
    for (int i = 0; i < 5; ++i) {
        const auto back = Back(store, key(i));
        EXPECT_EQ(back.has_value(), i >= 2) << i;
        if (back) {
            EXPECT_TRUE(*back == Pixels(10, 10, std::uint32_t(i))) << i;
        }
    }
}
