#include "game/profile/Parameters.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFormat.h"
#include "engine/settings/test_support.h"

extern char** environ;

namespace {

using engine::ParseSettings;
using engine::Settings;

class NightParameters : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Open(dir.path()); }
    void TearDown() override {
        Settings::Close();
        Parameters::CurrentNight = 1;
        Parameters::SelectedDifficulty = Difficulty::ExtraEasy;
    }
    int Saves() const { return int(trace.Events("settings_saved").size()); }

    testsupport::TempFolder dir;
    testsupport::CapturedTrace trace;
};

TEST_F(NightParameters, FirstRunDefaults) {
    EXPECT_EQ(Parameters::MaxCompletedNight(), 0);
    EXPECT_EQ(Parameters::SelectedLanguage(), -1);
    EXPECT_FALSE(Parameters::EndlessNightmareUnlocked());
    EXPECT_FALSE(Parameters::CustomNightmareUnlocked());
}

TEST_F(NightParameters, ProgressOnlyGoesUpAndOnlyARaiseSaves) {
    struct Step {
        int write;
        int stored;
        bool saves;
    };
    const Step steps[] = {{5, 5, true},  {3, 5, false},  {5, 5, false}, {6, 6, true},
                          {0, 6, false}, {-4, 6, false}, {9, 9, true}};
    int saves = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.write);
        Parameters::SetMaxCompletedNight(s.write);
        EXPECT_EQ(Parameters::MaxCompletedNight(), s.stored);
        if (s.saves) ++saves;
        EXPECT_EQ(Saves(), saves);
        // What is read is what is on disk: a restart sees the same progress.
        EXPECT_EQ(
            engine::ParseSettings(testsupport::ReadFile(Settings::file())).entries.count("MaxCompletedNight"),
            1u);
    }
    EXPECT_EQ(trace.Events("setting").size(), 3u)
        << "a write that does not raise progress must not set anything";
    Settings::Open(dir.path());
    EXPECT_EQ(Parameters::MaxCompletedNight(), 9);
}

TEST_F(NightParameters, NightSevenWonUnlocksBothModes) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {6, false}, {7, true}, {9, true}};
    for (auto [stored, unlocked] : cases) {
        SCOPED_TRACE(stored);
        Settings::SetInt("MaxCompletedNight", stored);
        EXPECT_EQ(Parameters::EndlessNightmareUnlocked(), unlocked);
        EXPECT_EQ(Parameters::CustomNightmareUnlocked(), unlocked);
    }
}

TEST_F(NightParameters, LanguageStoresAnyIntegerAndSavesEachTime) {
    for (int value : {2, 0, 99, -7, -1}) {
        Parameters::SetSelectedLanguage(value);
        EXPECT_EQ(std::get<int>(
                      ParseSettings(testsupport::ReadFile(Settings::file())).entries.at("SelectedLanguage")),
                  value);
        // Below -1 there is nothing but "not chosen"; an index past the locales is the menu's to judge.
        EXPECT_EQ(Parameters::SelectedLanguage(), value < -1 ? -1 : value);
    }
    EXPECT_EQ(Saves(), 5);
    Settings::Open(dir.path());
    EXPECT_TRUE(Settings::HasKey("SelectedLanguage"));
    EXPECT_EQ(Parameters::SelectedLanguage(), -1);
    // A hand-edited whole float is the same choice.
    Settings::SetFloat("SelectedLanguage", 2.0f);
    EXPECT_EQ(Parameters::SelectedLanguage(), 2);
}

// The file is the player's to edit, and other tools write whole numbers as floats: progress of the
// wrong kind reads as the nearest night it can mean, with one warning, and a win afterwards never
// writes less than the file held (it was once read as 0, and the next win wrote 1 over a 3).
TEST_F(NightParameters, StoredProgressOfAnotherKindReadsAsTheNearestNightAndAWinNeverLowersIt) {
    struct Case {
        const char* stored;
        int reads;
        bool warns;
        int won;       // the night then won
        double after;  // what the file holds then
    };
    const Case cases[] = {
        {"3.0", 3, false, 1, 3.0}, {"3.0", 3, false, 4, 4},    {"3.5", 3, true, 3, 3.5},
        {"3.5", 3, true, 4, 4},    {"-3", 0, true, 1, 1},      {"12", 9, true, 9, 12},
        {"12.0", 9, true, 5, 12},  {"1e10", 9, true, 9, 1e10}, {"7.0", 7, false, 2, 7},
    };
    testsupport::CapturedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + ", then night " + std::to_string(c.won) + " won");
        testsupport::WriteFile(Settings::file(), std::string(R"({"MaxCompletedNight": )") + c.stored + "}");
        Settings::Open(dir.path());
        log.warnings.clear();
        EXPECT_EQ(Parameters::MaxCompletedNight(), c.reads);
        EXPECT_EQ(Parameters::EndlessNightmareUnlocked(), c.reads > 6);
        EXPECT_EQ(log.warnings.size(), c.warns ? 1u : 0u) << log.all();
        Parameters::SetMaxCompletedNight(c.won);
        Settings::Open(dir.path());
        EXPECT_DOUBLE_EQ(double(Settings::GetFloat("MaxCompletedNight")), double(float(c.after)));
    }
}

TEST_F(NightParameters, DifficultyNamesAreSpelledAsShown) {
    const std::pair<Difficulty, const char*> names[] = {{Difficulty::ExtraEasy, "ExtraEasy"},
                                                        {Difficulty::Easy, "Easy"},
                                                        {Difficulty::Normal, "Normal"},
                                                        {Difficulty::Hard, "Hard"},
                                                        {Difficulty::ExtraHard, "ExtraHard"}};
    int value = 0;
    for (auto [d, name] : names) {
        EXPECT_EQ(static_cast<int>(d), value++);
        EXPECT_EQ(ToString(d), name);
        EXPECT_EQ(ParseDifficulty(name), d);
    }
    EXPECT_EQ(ToString(static_cast<Difficulty>(7)), "7");
    EXPECT_EQ(ParseDifficulty("hard"), std::nullopt);
}

// The run's night and difficulty are never stored: a new start of the program begins on night 1 at
// ExtraEasy, whatever was chosen before, while progress is kept. The "restart" is a fresh process of
// this test program that runs only the check below.
TEST_F(NightParameters, ARestartForgetsNightAndDifficultyButKeepsProgress) {
    Parameters::CurrentNight = 5;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    Parameters::SetMaxCompletedNight(4);
    Parameters::SetSelectedLanguage(2);
    for (const auto& [key, value] : engine::ParseSettings(testsupport::ReadFile(Settings::file())).entries)
        EXPECT_TRUE(key == "MaxCompletedNight" || key == "SelectedLanguage") << key;

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=NightParametersFreshProcess.*";
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    // The child gets this environment without GoogleTest's own variables (an XML report path would
    // otherwise be written by both processes).
    std::vector<std::string> env = {"BRINDLECOTE_FRESH_PROCESS_DATA=" + dir.path().string()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("GTEST_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data());
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process saw remembered values (its output is above)";
}

TEST(NightParametersFreshProcess, StartsOnNightOneAtExtraEasy) {
    const char* data = std::getenv("BRINDLECOTE_FRESH_PROCESS_DATA");
    if (!data)
        GTEST_SKIP() << "runs as the fresh process of ARestartForgetsNightAndDifficultyButKeepsProgress";
    EXPECT_EQ(Parameters::CurrentNight, 1);
    EXPECT_EQ(Parameters::SelectedDifficulty, Difficulty::ExtraEasy);
    Settings::Open(data);
    EXPECT_EQ(Parameters::MaxCompletedNight(), 4);
    EXPECT_EQ(Parameters::SelectedLanguage(), 2);
    Settings::Close();
}

}  // namespace
