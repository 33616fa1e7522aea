// The dictaphone's calls in every language: each night's recording is where the dictaphone looks for
// it, and its subtitles are the same lines, one cue a line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "game/office/Dictaphone.h"
#include "test_paths.h"

// Selects each of four languages in turn and, for seven nights, loads the recording at the path
// the game itself asks for and compares the subtitle entry with that night's text file. The
// localization tables are shared state, so they are reset before the first language and again
// after the last.
TEST(AssetsCalls, EveryLanguageHasEachNightsRecordingAndItsSubtitles) {
    engine::Localization::Reset();
    engine::Localization::Initialize(engine::Localization::DefaultFolder(), 0);
    for (const char* code : {"de", "es", "fr", "ru"}) {
        ASSERT_TRUE(engine::Localization::SetSelectedLocale(code));
        EXPECT_EQ(code, engine::Localization::GetString("General", "langCode"));
        for (int night = 1; night <= 7; ++night) {
            const std::string where = std::string(code) + " night " + std::to_string(night);
            auto clip = engine::Resources::LoadAudio(Dictaphone::CallPath(code, night));
            ASSERT_TRUE(clip) << where;
            EXPECT_GT(clip->length(), 15.0f) << where;
            EXPECT_LT(clip->length(), 90.0f) << where;

            std::ifstream text(std::string(testpaths::kAssets) + "/../tools/calls/" + code + "/" +
                               std::to_string(night) + ".txt");
            std::stringstream lines;
            // Blank lines are dropped and the rest joined without a trailing newline: tellp() is 0
            // only before the first write, so "a", "", "b" becomes "a\nb". A file that cannot be
            // opened gives an empty string.
            for (std::string line; std::getline(text, line);)
                if (!line.empty()) lines << (lines.tellp() > 0 ? "\n" : "") << line;
            EXPECT_EQ(lines.str(),
                      engine::Localization::GetString("Subtitles", "call" + std::to_string(night)))
                << where;
        }
    }
    engine::Localization::Reset();
}
