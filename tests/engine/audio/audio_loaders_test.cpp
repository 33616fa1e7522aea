#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioLoaders.h"
#include "engine/resources/Files.h"
#include "test_paths.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
}
void Put32(Bytes& b, std::uint32_t v) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

struct Fmt {
    unsigned format = 1, channels = 1, rate = 8000, bits = 16;
    int blockAlign = -1;  // -1: the consistent value
};

// A WAV file: the format chunk, optional extra chunks, then the data chunk.
Bytes Wav(const Fmt& f, const Bytes& data, const Bytes& extraChunks = {}) {
    Bytes body;
    PutId(body, "WAVE");
    PutId(body, "fmt ");
    Put32(body, 16);
    Put16(body, f.format);
    Put16(body, f.channels);
    Put32(body, f.rate);
    const unsigned align = f.blockAlign >= 0 ? unsigned(f.blockAlign) : f.channels * f.bits / 8;
    Put32(body, f.rate * align);
    Put16(body, align);
    Put16(body, f.bits);
    body.insert(body.end(), extraChunks.begin(), extraChunks.end());
    PutId(body, "data");
    Put32(body, std::uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    Bytes file;
    PutId(file, "RIFF");
    Put32(file, std::uint32_t(body.size()));
    for (std::uint8_t byte : body) file.push_back(byte);
    return file;
}

TEST(AudioWav, ReadsEightAndSixteenBitMonoAndStereo) {
    // 16-bit stereo: two frames, full-scale negative, then a half and a quarter.
    Bytes pcm16;
    for (unsigned v : {0x8000u, 0x7fffu, 0x4000u, 0x2000u}) Put16(pcm16, v);
    auto stereo = audio::ParseWav(Wav({1, 2, 8000, 16}, pcm16), "Audio/stereo");
    ASSERT_TRUE(stereo) << stereo.error;
    EXPECT_EQ(stereo.value->name(), "Audio/stereo");
    EXPECT_EQ(stereo.value->channels(), 2);
    EXPECT_EQ(stereo.value->sampleRate(), 8000);
    EXPECT_EQ(stereo.value->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo.value->length(), 2.0f / 8000);
    EXPECT_FLOAT_EQ(stereo.value->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(stereo.value->Sample(0, 1), 32767.0f / 32768);
    EXPECT_FLOAT_EQ(stereo.value->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo.value->Sample(1, 1), 0.25f);

    // 8-bit is unsigned around 128. An odd-sized chunk before the data is padded to an even size.
    Bytes list;
    PutId(list, "LIST");
    Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    auto mono = audio::ParseWav(Wav({1, 1, 11025, 8}, {0, 128, 192, 255}, list), "Audio/mono");
    ASSERT_TRUE(mono) << mono.error;
    EXPECT_EQ(mono.value->frames(), 4u);
    EXPECT_FLOAT_EQ(mono.value->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(mono.value->Sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(mono.value->Sample(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono.value->Sample(3, 1), 127.0f / 128);  // a mono clip answers every channel

    // A partial last frame (a cut-off write) is dropped, not read past.
    auto partial = audio::ParseWav(Wav({1, 2, 8000, 16}, {1, 2, 3, 4, 5, 6}), "Audio/partial");
    ASSERT_TRUE(partial) << partial.error;
    EXPECT_EQ(partial.value->frames(), 1u);
}

TEST(AudioWav, BadFilesGiveAMessageNamingTheFileAndTheFault) {
    Bytes good = Wav({}, {0, 0, 0, 0});
    Bytes truncated = good;
    truncated.resize(truncated.size() - 3);
    Bytes noData = good;
    noData[good.size() - 12] = 'x';  // rename the data chunk
    Bytes shortFmt;
    PutId(shortFmt, "RIFF");
    Put32(shortFmt, 32);
    PutId(shortFmt, "WAVE");
    PutId(shortFmt, "fmt ");
    Put32(shortFmt, 12);
    shortFmt.resize(shortFmt.size() + 12);
    PutId(shortFmt, "data");
    Put32(shortFmt, 0);

    struct Case {
        std::string what;
        Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"truncated data", truncated, "chunk 'data' declares 4 bytes but only 1 remain"},
        {"no data chunk", noData, "no 'data' chunk"},
        {"short fmt", shortFmt, "'fmt ' chunk is 12 bytes"},
        {"float samples", Wav({3, 1, 8000, 32}, {0, 0, 0, 0}), "unsupported format 3"},
        {"24 bit", Wav({1, 1, 8000, 24}, {0, 0, 0}), "24-bit samples"},
        {"six channels", Wav({1, 6, 8000, 16}, Bytes(12)), "6 channels"},
        {"no channels", Wav({1, 0, 8000, 16}, {}), "0 channels"},
        {"zero rate", Wav({1, 1, 0, 16}, {0, 0}), "sample rate 0 Hz"},
        {"huge rate", Wav({1, 1, 4000000000u, 16}, {0, 0}), "sample rate 4000000000 Hz"},
        {"bad block align", Wav({1, 2, 8000, 16, 3}, {0, 0, 0, 0}), "block align 3"},
        {"zero block align", Wav({1, 1, 8000, 8, 0}, {0, 0}), "block align 0"},
    };
    for (const Case& c : cases) {
        auto result = audio::ParseWav(c.bytes, "Audio/bad");
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind("Audio/bad: ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }

    Bytes noFmt;
    PutId(noFmt, "RIFF");
    Put32(noFmt, 12);
    PutId(noFmt, "WAVE");
    PutId(noFmt, "data");
    Put32(noFmt, 0);
    EXPECT_NE(audio::ParseWav(noFmt, "x").error.find("no 'fmt ' chunk"), std::string::npos);
}

TEST(AudioOgg, DecodesAVorbisFileAndRejectsGarbage) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(std::string(testpaths::kTestData) + "/audio/tone.ogg", bytes, error)) << error;
    auto tone = audio::DecodeOgg(bytes, "Audio/tone");
    ASSERT_TRUE(tone) << tone.error;
    EXPECT_EQ(tone.value->channels(), 1);
    EXPECT_EQ(tone.value->sampleRate(), 22050);
    EXPECT_NEAR(tone.value->length(), 0.25f, 0.01f);
    float peak = 0;
    for (float s : tone.value->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.05f);

    // Broken files, including comment headers whose lengths lie past the packet.
    Bytes cut(bytes.begin(), bytes.begin() + 40);
    const std::size_t page2 = 58, comment = page2 + 27 + bytes[page2 + 26];
    Bytes lyingVendor = bytes, lyingComment = bytes, tooManyComments = bytes;
    const std::uint32_t vendorLength = bytes[comment + 7] | (bytes[comment + 8] << 8);
    const std::size_t commentCount = comment + 11 + vendorLength;
    for (int i = 0; i < 4; ++i) {
        lyingVendor[comment + 7 + std::size_t(i)] = 0xff;
        tooManyComments[commentCount + std::size_t(i)] = 0x7f;
    }
    lyingComment[commentCount] = 1;  // one comment, whose length is read from the framing bytes that follow
    for (int i = 0; i < 4; ++i) lyingComment[commentCount + 4 + std::size_t(i)] = 0xff;
    // Not a Vorbis stream: the identification header names another codec.
    Bytes otherCodec = bytes;
    otherCodec[27 + bytes[26] + 1] = 'V';
    // No page says where the stream ends: every granule position is the "no packet ends here" mark.
    Bytes noPosition = bytes;
    for (std::size_t at = 0; at + 27 <= noPosition.size();) {
        for (int i = 0; i < 8; ++i) noPosition[at + 6 + std::size_t(i)] = 0xff;
        std::size_t size = 27 + noPosition[at + 26];
        for (std::size_t i = 0; i < noPosition[at + 26]; ++i) size += noPosition[at + 27 + i];
        at += size;
    }
    // The streamed clip (as the resources load it) is checked from the pages alone, without the decoder.
    for (const Bytes& bad : {Bytes{}, Bytes{'O', 'g', 'g', 'S'}, cut, otherCodec}) {
        for (auto result : {audio::DecodeOgg(bad, "Audio/bad"), audio::StreamOgg(bad, "Audio/bad")}) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.error.rfind("Audio/bad: ", 0), 0u) << result.error;
        }
    }
    // A header's rate of 2^31 Hz or more, which an int rate would turn negative.
    Bytes hugeRate = bytes;
    const std::size_t identification = 27 + std::size_t(hugeRate[26]);
    for (int i = 0; i < 4; ++i) hugeRate[identification + 12 + std::size_t(i)] = i == 3 ? 0x80 : 0x00;
    auto huge = audio::StreamOgg(hugeRate, "Audio/bad");
    EXPECT_FALSE(huge);
    EXPECT_EQ(huge.error, "Audio/bad: sample rate 2147483648 Hz is out of range");
    EXPECT_FALSE(audio::DecodeOgg(hugeRate, "Audio/bad"));
    auto unmeasured = audio::StreamOgg(noPosition, "Audio/bad");
    EXPECT_FALSE(unmeasured);
    EXPECT_NE(unmeasured.error.find("position"), std::string::npos) << unmeasured.error;
    for (const Bytes& lying : {lyingVendor, lyingComment, tooManyComments}) {
        for (auto result : {audio::DecodeOgg(lying, "Audio/bad"), audio::StreamOgg(lying, "Audio/bad")}) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find("Audio/bad: its Vorbis headers are damaged"), std::string::npos)
                << result.error;
        }
    }
}

// The streamed clip reads the third header, the codebooks, while it loads, though the decoder is set
// up only when the mixer first reads: a damaged one is refused with the file's name, not played as
// silence.
TEST(AudioOgg, ADamagedSetupHeaderIsRefusedWhileTheClipLoads) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(std::string(testpaths::kTestData) + "/audio/tone.ogg", bytes, error)) << error;
    const char magic[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto setup = std::search(bytes.begin(), bytes.end(), std::begin(magic), std::end(magic));
    ASSERT_NE(setup, bytes.end());
    Bytes damaged = bytes;
    damaged[std::size_t(setup - bytes.begin()) + 1] = 'V';
    for (auto result : {audio::DecodeOgg(damaged, "Audio/bad"), audio::StreamOgg(damaged, "Audio/bad")}) {
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error.rfind("Audio/bad: ", 0), 0u) << result.error;
    }
}

// Clips whose headers are the same bytes as a clip already accepted are not read again; any other
// bytes are, so a damaged copy of an accepted file is refused at load exactly as the decoder refuses it.
TEST(AudioOgg, AcceptedHeadersAreNotTakenForOtherBytes) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(std::string(testpaths::kTestData) + "/audio/tone.ogg", bytes, error)) << error;
    ASSERT_TRUE(audio::StreamOgg(bytes, "Audio/tone"));
    const std::size_t page2 = 58;
    ASSERT_EQ(std::string(bytes.begin() + page2, bytes.begin() + page2 + 4), "OggS");
    const char magic[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    const std::size_t setup = std::size_t(
        std::search(bytes.begin(), bytes.end(), std::begin(magic), std::end(magic)) - bytes.begin());
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"the setup header's type", setup + 1, 'V'},
        {"a codebook's bytes", setup + 40, std::uint8_t(bytes[setup + 40] ^ 0x5a)},
        {"the second page's checksum", page2 + 22, std::uint8_t(bytes[page2 + 22] ^ 1)},
        {"the second page's sequence number", page2 + 18, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes changed = bytes;
        changed[c.at] = c.value;
        const auto whole = audio::DecodeOgg(changed, "Audio/bad");
        const auto streamed = audio::StreamOgg(changed, "Audio/bad");
        EXPECT_EQ(bool(streamed), bool(whole)) << streamed.error << " / " << whole.error;
        if (!whole) {
            EXPECT_EQ(streamed.error.rfind("Audio/bad: ", 0), 0u) << streamed.error;
        }
    }
}

}  // namespace

// Every clip the game ships, streamed as the resources load it, beside the same file decoded whole:
// the same length (the audio model's end report depends on it) and the same samples wherever the
// mixer reads them, in order, after a jump, and backwards.
TEST(AudioStreaming, StreamedClipsMatchTheDecodedOnesForEveryShippedFile) {
    std::vector<std::filesystem::path> files;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(testpaths::kAssets) + "/audio"))
        if (e.path().extension() == ".ogg" || e.path().extension() == ".wav") files.push_back(e.path());
    files.push_back(std::string(testpaths::kTestData) + "/audio/tone.ogg");
    ASSERT_GT(files.size(), 10u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(ReadFileBytes(file, bytes, error)) << error;
        const bool ogg = file.extension() == ".ogg";
        auto whole = ogg ? audio::DecodeOgg(bytes, "whole") : audio::ParseWav(bytes, "whole");
        auto streamed = ogg ? audio::StreamOgg(bytes, "streamed") : audio::StreamWav(bytes, "streamed");
        ASSERT_TRUE(whole) << whole.error;
        ASSERT_TRUE(streamed) << streamed.error;
        const AudioClip& w = *whole.value;
        const AudioClip& s = *streamed.value;
        ASSERT_TRUE(s.streamed());
        ASSERT_EQ(s.frames(), w.frames());
        EXPECT_EQ(s.length(), w.length());
        EXPECT_EQ(s.channels(), w.channels());
        EXPECT_EQ(s.sampleRate(), w.sampleRate());

        const std::size_t n = w.frames(), ch = std::size_t(w.channels()), block = 1000;
        std::vector<float> got(block * ch);
        auto same = [&](std::size_t first, const char* how) {
            const std::size_t count = s.Read(first, block, got.data());
            ASSERT_EQ(count, std::min(block, n - std::min(first, n))) << how;
            for (std::size_t i = 0; i < count * ch; ++i)
                ASSERT_NEAR(got[i], w.samples()[first * ch + i], 1e-5f)
                    << how << " at frame " << first + i / ch;
        };
        same(0, "from the start");
        same(block, "following on");
        same(n / 2, "after a jump");
        same(n > 3 * block ? n - block : 0, "at the end");
        for (std::size_t first = n / 3; first >= block && first > n / 3 - 3 * block; first -= block)
            same(first, "backwards");
        EXPECT_EQ(s.Read(n, block, got.data()), 0u) << "past the end";
    }
}
