// Every text of every state in the gallery fits its box in every language: the gallery's entries run
// with each language chosen, and the drawing warns of any label that does not fit even made smaller
// and wrapped at spaces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/localization/Localization.h"
#include "gallery_entries.h"

namespace {

class TextFit : public testing::TestWithParam<const char*> {};

TEST_P(TextFit, NoDrawnTextOverflowsItsBoxInAnyGalleryState) {
    const int language = engine::Localization::IndexOf(GetParam());
    ASSERT_GE(language, 0) << GetParam();
    gallerytest::Options options;
    options.language = language;
    options.checkLog = [](const std::string& name, const std::string& log) {
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.find("does not fit"), std::string::npos) << name << ": " << line;
    };
    EXPECT_GT(gallerytest::RunEntries("", options), 50);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, testing::Values("en", "de", "es", "fr", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
