/*
 * Checks how asset names such as "Images/Cameras/1-A" turn into files and objects, which names and
 * files are refused, and how image sizes are read from SVG and PNG headers. The loading tests
 * build a TempAssets, which points Resources at a throwaway folder, write files into it and call
 * Load with the type they expect. Results and failures are both cached, so several tests load
 * twice and compare objects or count warnings. The path and size tests call their functions
 * directly on strings and bytes, without a folder.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/Files.h"
#include "engine/resources/ImageSize.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/test_support.h"
#include "engine/video/VideoClip.h"
#include "temp_assets.h"

using namespace engine;

namespace {

// Collects warnings while alive.
class Warnings {
  public:
    // The listener keeps a pointer to this object, so the destructor must remove it before lines
    // is destroyed.
    Warnings() {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~Warnings() { Log::SetListener(nullptr); }
    std::vector<std::string> lines;
};

// Has a size but no shapes, which is enough because loading a sprite here only needs its
// dimensions.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180"></svg>)";

// Builds the first 33 bytes of a PNG: signature, chunk length 13, "IHDR", the two sizes, five more
// header bytes and four zeros in place of the checksum. There is no image data, so it suits size
// reading but not decoding.
std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the highest byte first, so 640 becomes 00 00 02 80.
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

TEST(ResourcesLoad, MapsEachKindOfPathOntoItsFolderAndCachesIt) {
    enginetest::TempAssets assets;
    assets.Write("images/Cameras/1-A.svg", kSvg);
    assets.Write("images/Cameras/1-B.png", Png(640, 360));
    assets.Write("images/Both.svg", kSvg);
    // Given a different size and extension from Both.svg, to show which file wins when a name
    // matches two.
    assets.Write("images/Both.png", Png(1, 1));
    assets.Write("audio/calls/en/1.wav", enginetest::MonoWav({0, 1000, -1000, 0}));
    assets.Write("cutscenes/bert.json",
                 R"({"title": "Bert", "shots": [{"image": "Images/B", "duration": 2}]})");

    auto svg = Resources::Load<Sprite>("Images/Cameras/1-A");
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->name, "Images/Cameras/1-A");
    // The "Images/" prefix maps onto the lower-case folder and the extension is found by the
    // loader, while name stays as it was asked for.
    EXPECT_EQ(std::filesystem::path(svg->file), assets.root() / "images/Cameras/1-A.svg");
    EXPECT_EQ(svg->width, 320);
    EXPECT_EQ(svg->height, 180);
    auto png = Resources::Load<Sprite>("Images/Cameras/1-B");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 360);
    EXPECT_EQ(std::filesystem::path(Resources::Load<Sprite>("Images/Both")->file).extension(), ".svg");

    auto call = Resources::Load<AudioClip>("Audio/calls/en/1");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name(), "Audio/calls/en/1");
    // Four mono samples make four frames.
    EXPECT_EQ(call->frames(), 4u);

    auto clip = Resources::Load<VideoClip>("Cutscenes/bert");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Cutscenes/bert");
    // The clip's only shot lasts 2 seconds, and so does the clip.
    EXPECT_EQ(clip->length, 2.0f);

    // Cached: the same object, even once the file is gone.
    std::filesystem::remove(assets.root() / "images/Cameras/1-A.svg");
    // Equality here means the same object, not equal contents; with the file removed it can only
    // have come from the cache.
    EXPECT_EQ(Resources::Load<Sprite>("Images/Cameras/1-A"), svg);
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/calls/en/1"), call);
    // With the cache emptied, the next Load has to look at the folder again and finds the SVG
    // gone.
    Resources::ClearCache();
    Warnings warnings;
    EXPECT_FALSE(Resources::Load<Sprite>("Images/Cameras/1-A"));
}

TEST(ResourcesLoad, MissingOrRefusedPathsAreNullWithOneWarningEach) {
    enginetest::TempAssets assets;
    // Lies exactly where "Cutscenes/../secret" would lead if the dots were followed.
    assets.Write("secret.json", "{}");
    assets.Write("images/bad.svg", "<html></html>");
    assets.Write("audio/bad.wav", "RIFF....WAVEjunk");
    assets.Write("cutscenes/bad.json", "{\"title\": 1}");
    Warnings warnings;

    struct Case {
        std::string path;
        std::string message;
    };
    // Each row pairs a path with part of the warning it must cause. The audio path is well formed
    // but has the wrong prefix for a Sprite, so it gets a message of its own, and the last row
    // names a file that exists but is not an SVG.
    const std::vector<Case> sprites = {
        {"Images/Nope", "nothing at \"Images/Nope\""},
        {"Images/../secret", "refused path"},
        {"Images/./x", "refused path"},
        {"/etc/passwd", "refused path"},
        {"Images//x", "refused path"},
        {"Images\\x", "refused path"},
        {"C:/x", "refused path"},
        {"Audio/calls/en/1", "not a path under Images/"},
        {"Images/", "refused path"},
        {"Images/bad", "the root element is not <svg>"},
    };
    for (const Case& c : sprites) {
        warnings.lines.clear();
        EXPECT_FALSE(Resources::Load<Sprite>(c.path)) << c.path;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.path;
        EXPECT_NE(warnings.lines[0].find(c.message), std::string::npos) << warnings.lines[0];
        // Asked again: still null, no second warning.
        EXPECT_FALSE(Resources::Load<Sprite>(c.path));
        EXPECT_EQ(warnings.lines.size(), 1u) << c.path;
    }

    warnings.lines.clear();
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/bad"));
    EXPECT_FALSE(Resources::Load<VideoClip>("Cutscenes/bad"));
    EXPECT_FALSE(Resources::Load<VideoClip>("Cutscenes/../secret"));
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Newspaper/3"));
    // One warning per load, in the order of the calls above; the checks below rely on those
    // positions.
    ASSERT_EQ(warnings.lines.size(), 4u);
    EXPECT_NE(warnings.lines[0].find("Audio/bad: no 'fmt ' chunk"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("\"title\" must be a string"), std::string::npos) << warnings.lines[1];
    EXPECT_NE(warnings.lines[3].find("no prefab registered as \"Prefabs/Newspaper/3\""), std::string::npos);

    // Quiet loads report nothing (a missing call recording is expected).
    warnings.lines.clear();
    // Quiet silences only the case of nothing being there, for files and for prefabs alike.
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/calls/xx/9", Resources::Missing::Quiet));
    EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/None", Resources::Missing::Quiet));
    EXPECT_TRUE(warnings.lines.empty());
    // ...but a refused path is a fault even then (a language code from a string table, say).
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/calls/../../x/1", Resources::Missing::Quiet));
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(ResourcesLoad, FilesReachedThroughALinkOutOfTheAssetsFolderAreRefused) {
    enginetest::TempAssets outside;
    const auto target = outside.Write("private/secret.svg", kSvg);
    // Made after outside on purpose: each TempAssets points Resources at its own root, so the one
    // constructed last is the folder in use.
    enginetest::TempAssets assets;
    std::filesystem::create_directories(assets.root() / "images");
    // The name "Images/linked" is harmless in itself. Only following the link shows that the file
    // lies elsewhere, so checking the text of the path is not enough.
    std::filesystem::create_symlink(target, assets.root() / "images/linked.svg");
    Warnings warnings;
    EXPECT_FALSE(Resources::Load<Sprite>("Images/linked"));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("outside the assets folder"), std::string::npos) << warnings.lines[0];
}

// Whatever reads a file of the game's (assets, string tables, the settings store) refuses a FIFO at
// once instead of waiting for a writer that never comes.
TEST(ResourcesLoad, EveryReaderRefusesAFifoWithoutWaiting) {
    enginetest::TempAssets assets;
    const std::filesystem::path fifo = assets.root() / "data.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Wraps three readers with different outputs in one signature: true if something was read,
    // otherwise false with the reason in error.
    const std::function<bool(std::string&)> readers[] = {
        [&](std::string& error) {
            std::string text;
            return ReadFileText(fifo, text, error);
        },
        [&](std::string& error) {
            std::vector<std::uint8_t> bytes;
            return ReadFileBytes(fifo, bytes, error);
        },
        [&](std::string& error) {
            bool missing = false;
            return ReadWholeFile(fifo, error, missing).has_value();
        },
    };
    for (const auto& read : readers) {
        const int status = testsupport::StatusInChild([&] {
            std::string error;
            const bool ok = read(error);
            // Gives 0 only if the reader failed and named the right reason. Failing with some
            // other message counts as 1, just like a successful read.
            return !ok && error.find("not a regular file") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(ResourcesLoad, PrefabsComeFromRegisteredBuilders) {
    // Its destructor also clears the registered prefabs, so the builder below, which refers to the
    // local counter, does not stay registered for later tests.
    enginetest::TempAssets assets;
    int built = 0;
    Resources::RegisterPrefab("Prefabs/Newspaper/3", {"Newspaper3", [&](GameObject&) { ++built; }});
    auto prefab = Resources::Load<Prefab>("Prefabs/Newspaper/3");
    ASSERT_TRUE(prefab);
    // The prefab's own name is separate from the path it is registered under.
    EXPECT_EQ(prefab->name, "Newspaper3");
    Scene scene("PrefabTest");
    scene.Instantiate(*prefab);
    // One Load and one Instantiate have run the builder exactly once in total.
    EXPECT_EQ(built, 1);
    // Registering the same path again replaces the entry, and the next Load must see it and not a
    // cached older prefab. The null builder is never run here.
    Resources::RegisterPrefab("Prefabs/Newspaper/3", {"Replaced", nullptr});
    EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Newspaper/3")->name, "Replaced");
}

TEST(ResourcesPaths, SafeAssetPaths) {
    // Dots are refused only as a whole path component, so "..x" and "x.." are ordinary names.
    for (const char* ok :
         {"Images/Cameras/1-A", "Audio/calls/en/1", "a", "a b/c.d", "Images/..x", "Images/x.."})
        EXPECT_TRUE(IsSafeAssetPath(ok)) << ok;
    // Covers empty parts, leading and trailing slashes, "." and ".." components, backslashes,
    // colons and control characters.
    for (const char* bad :
         {"", "/abs", "a/", "a//b", "./a", "a/./b", "..", "a/../b", "a\\b", "c:/x", "a\nb", "http://x"})
        EXPECT_FALSE(IsSafeAssetPath(bad)) << bad;
}

TEST(ResourcesImageSize, SvgSizeFromWidthHeightAndViewBox) {
    struct Case {
        std::string svg;
        float width, height;
    };
    // Units convert at 96 pixels to the inch, so 72pt, 1in, 2.54cm and 25.4mm all give 96.
    // Percentages fall back on the viewBox, and a single length takes the other from its
    // proportions: 800 wide in a 400 x 300 box gives 800 * 300 / 400 = 600. In the last row the
    // <svg> inside the comment must be skipped, giving 10 x 20 and not 1 x 1.
    const std::vector<Case> cases = {
        {R"(<svg width="1920" height="1080">)", 1920, 1080},
        {R"(<svg width='100px' height = "50px"/>)", 100, 50},
        {R"(<svg width="72pt" height="1in">)", 96, 96},
        {R"(<svg width="2.54cm" height="25.4mm">)", 96, 96},
        {R"(<svg viewBox="0 0 400 300">)", 400, 300},
        {R"(<svg viewBox="-10,-10,40,20" width="100%" height="100%">)", 40, 20},
        {R"(<svg viewBox="0 0 400 300" width="800">)", 800, 600},
        {R"(<svg viewBox="0 0 400 300" height="150">)", 200, 150},
        {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg [ <!ENTITY x "
         "\"y\"> ]>\n"
         "<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width=\"10\" height=\"20\">",
         10, 20},
    };
    for (const Case& c : cases) {
        float w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(ReadSvgSize(c.svg, w, h, error)) << c.svg << ": " << error;
        EXPECT_FLOAT_EQ(w, c.width) << c.svg;
        EXPECT_FLOAT_EQ(h, c.height) << c.svg;
    }
    // Includes one length with no viewBox to supply the other, unquoted and negative values, a
    // viewBox of zero width, an unclosed comment, sizes far out of range, and a tag that merely
    // starts with "svg".
    for (const char* bad :
         {"", "<html>", "<svg width=\"10\">", "<svg width=10 height=10>", "<svg width=\"-1\" height=\"5\">",
          "<svg viewBox=\"0 0 0 10\">", "<!-- <svg", "<svg width=\"1e30\" height=\"1\">",
          "<svg width=\"10\" viewBox=\"0 0 1e60 2\">", "<svgx width=\"1\" height=\"1\">"}) {
        float w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(ReadSvgSize(bad, w, h, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ResourcesImageSize, PngSizeFromItsHeader) {
    float w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPngSize(Png(1920, 1080), w, h, error)) << error;
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    auto truncated = Png(1, 1);
    // Twenty bytes hold the signature, chunk length, type and width, but end before the height.
    truncated.resize(20);
    auto notIhdr = Png(1, 1);
    // Byte 12 is the "I" of IHDR, after eight bytes of signature and four of length.
    notIhdr[12] = 'X';
    // PNG allows sizes from 1 to 2147483647, so a width of 0 and one of 0x80000000, a single step
    // above the limit, both fail.
    for (const auto& bad : {std::vector<std::uint8_t>{}, truncated, notIhdr, Png(0, 5), Png(0x80000000u, 1)})
        EXPECT_FALSE(ReadPngSize(bad, w, h, error));
}

}  // namespace
