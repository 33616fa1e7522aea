/*
 * Checks that each analytics call writes one trace event with the expected name and properties.
 * The night and difficulty are set in Parameters first, because the calls read them from there and
 * not from their arguments.
 */
#include "game/analytics/Analytic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/night_fixture.h"

namespace {

class AnalyticsEvents : public nighttest::NightTest {};

TEST_F(AnalyticsEvents, EachOperationSendsItsNameAndPropertiesInOrder) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    struct Case {
        std::function<void()> send;
        const char* name;
        const char* props;
    };
    // Some arguments are written as sums to show the unit sent: 75 % 60 gives a time of 15, and
    // 6000 / 60 gives hour 100.
    const Case cases[] = {
        {[] { Analytic::MainMenuOpen(); }, "Main Menu Open", "{}"},
        {[] { Analytic::Rate(4, false); }, "Rate", R"({"stars":4,"sent":false})"},
        {[] { Analytic::Attack("Polly", 75 % 60, false); }, "Attack",
         R"({"enemy":"Polly","night":8,"time":15,"difficult":"ExtraHard","Closet Closed":false})"},
        {[] { Analytic::Win(6); }, "Win", R"({"night":8,"difficult":"ExtraHard","time":6})"},
        {[] { Analytic::EndlessNight(6000 / 60); }, "Endless Night",
         R"({"hour":100,"difficult":"ExtraHard"})"},
        {[] { Analytic::MerchClick("Mug"); }, "Merch Click", R"({"image":"Mug"})"},
        {[] { Analytic::MiniGameStarted(2); }, "Mini Game Started", R"({"game":2})"},
        {[] { Analytic::MiniGameCompleted(2); }, "Mini Game Completed", R"({"game":2})"},
    };
    for (const Case& c : cases) {
        // A new log for each case, so that the count of one covers this call alone.
        nighttest::TraceLog trace;
        c.send();
        const auto sent = trace.Events("analytics");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0]["name"], c.name);
        // Compared as text, so the order of the keys and the type of each value matter too.
        EXPECT_EQ(sent[0]["props"].dump(), c.props) << c.name;
    }
    nighttest::TraceLog trace;
    Analytic::Language("Deutsch");
    const auto props = trace.Analytics("Language").at(0);
    EXPECT_EQ(props.begin().key(), "DeviceLanguage");
    EXPECT_EQ(props["Language"], "Deutsch");
}

}  // namespace
