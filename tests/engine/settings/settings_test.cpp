#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <regex>

#include "engine/core/Random.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/SettingsFormat.h"
#include "engine/settings/test_support.h"

namespace fs = std::filesystem;
using engine::Settings;
using testsupport::CapturedLog;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// The dated damaged copies in folder, by name.
std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& name : testsupport::FilesIn(folder))
        if (name.rfind("settings.json.corrupt-", 0) == 0) found.push_back(name);
    return found;
}

class SettingsStore : public ::testing::Test {
  protected:
    void TearDown() override { Settings::Close(); }
    TempFolder dir;
    CapturedLog log;
};

TEST_F(SettingsStore, RoundTripKeepsValuesAndTypes) {
    Settings::Open(dir.path());
    EXPECT_FALSE(Settings::HasKey("MaxCompletedNight"));
    EXPECT_EQ(Settings::GetInt("MaxCompletedNight", 7), 7);
    Settings::SetInt("MaxCompletedNight", 3);
    Settings::SetInt("SelectedLanguage", -1);
    Settings::SetFloat("CustomNightmare_Bert_Difficulty", 20.0f);
    Settings::SetFloat("Volume", 0.1f);
    Settings::SetInt("Big", std::numeric_limits<int>::max());
    Settings::SetInt("Small", std::numeric_limits<int>::min());
    ASSERT_TRUE(Settings::Save());

    // A whole float is written as a float, so it reads back as one.
    const std::string text = ReadFile(Settings::file());
    EXPECT_NE(text.find("\"CustomNightmare_Bert_Difficulty\": 20.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Volume\": 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"MaxCompletedNight\": 3,"), std::string::npos) << text;

    Settings::Close();
    EXPECT_FALSE(Settings::HasKey("MaxCompletedNight"));
    Settings::Open(dir.path());
    EXPECT_EQ(Settings::GetInt("MaxCompletedNight"), 3);
    EXPECT_EQ(Settings::GetInt("SelectedLanguage", 5), -1);
    EXPECT_EQ(Settings::GetFloat("CustomNightmare_Bert_Difficulty"), 20.0f);
    EXPECT_EQ(Settings::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Settings::GetInt("Big"), std::numeric_limits<int>::max());
    EXPECT_EQ(Settings::GetInt("Small"), std::numeric_limits<int>::min());
    // Reads across types: an int entry reads as a float; a float entry that is a whole number reads
    // as that int, any other as the default.
    EXPECT_EQ(Settings::GetFloat("MaxCompletedNight"), 3.0f);
    EXPECT_EQ(Settings::GetInt("CustomNightmare_Bert_Difficulty", -9), 20);
    EXPECT_EQ(Settings::GetInt("Volume", -9), -9);
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

// An int setting read with its range, from a file as a player or another tool may have written it.
TEST_F(SettingsStore, AnIntReadWithItsRangeTakesWholeFloatsAndTheNearestValidValueWithOneWarning) {
    struct Case {
        const char* stored;  // the entry's value as the file has it; empty: no entry
        int reads;           // in [0, 9], default 4
        bool warns;
    };
    const Case cases[] = {
        {"", 4, false},   {"3", 3, false},    {"3.0", 3, false}, {"0.0", 0, false},
        {"9", 9, false},  {"-3", 0, true},    {"-0.5", 0, true}, {"12", 9, true},
        {"3.5", 3, true}, {"8.999", 8, true}, {"1e10", 9, true}, {"-1e30", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string text = *c.stored ? std::string(R"({"k": )") + c.stored + "}" : "{}";
        WriteFile(dir.path() / "settings.json", text);
        Settings::Open(dir.path());
        log.warnings.clear();
        EXPECT_EQ(Settings::GetInt("k", 4, 0, 9), c.reads);
        EXPECT_EQ(Settings::GetInt("k", 4, 0, 9), c.reads);
        ASSERT_EQ(log.warnings.size(), c.warns ? 1u : 0u)
            << log.all() << "once per key, however often it is read";
        if (c.warns) {
            EXPECT_NE(log.warnings[0].find("\"k\""), std::string::npos) << log.all();
        }
        // A read changes nothing on disk: the file is the player's until the game sets the key.
        EXPECT_EQ(ReadFile(Settings::file()), text);
    }
    // A new start, or a new value set and gone bad again, warns again.
    WriteFile(dir.path() / "settings.json", R"({"k": -3})");
    Settings::Open(dir.path());
    log.warnings.clear();
    Settings::GetInt("k", 4, 0, 9);
    Settings::Open(dir.path());
    Settings::GetInt("k", 4, 0, 9);
    Settings::SetInt("k", 20);
    Settings::GetInt("k", 4, 0, 9);
    Settings::WarnOnce("k", "said already");
    EXPECT_EQ(log.warnings.size(), 3u) << log.all();

    // A switch is 0 or 1 in either kind; anything else is its default, with one warning.
    WriteFile(dir.path() / "settings.json", R"({"on": 1.0, "off": 0.0, "two": 2, "half": 0.5})");
    Settings::Open(dir.path());
    log.warnings.clear();
    EXPECT_TRUE(Settings::GetFlag("on", false));
    EXPECT_FALSE(Settings::GetFlag("off", true));
    EXPECT_TRUE(Settings::GetFlag("two", true));
    EXPECT_FALSE(Settings::GetFlag("half", false));
    EXPECT_FALSE(Settings::GetFlag("two", false));
    EXPECT_TRUE(Settings::GetFlag("missing", true));
    EXPECT_EQ(log.warnings.size(), 2u) << log.all();
}

TEST_F(SettingsStore, SetChangesTypeAndDeleteForgets) {
    Settings::Open(dir.path());
    Settings::SetFloat("k", 2.5f);
    Settings::SetInt("k", 4);
    EXPECT_EQ(Settings::GetInt("k"), 4);
    EXPECT_TRUE(Settings::HasKey("k"));
    Settings::DeleteKey("k");
    Settings::DeleteKey("never-there");
    EXPECT_FALSE(Settings::HasKey("k"));
    EXPECT_EQ(Settings::GetFloat("k", 1.5f), 1.5f);
    ASSERT_TRUE(Settings::Save());
    Settings::Open(dir.path());
    EXPECT_FALSE(Settings::HasKey("k"));
}

TEST_F(SettingsStore, EverySetIsTraced) {
    testsupport::CapturedTrace trace;
    Settings::Open(dir.path());
    Settings::SetInt("MaxCompletedNight", 4);
    Settings::SetInt("MaxCompletedNight", 4);
    Settings::SetFloat("CustomNightmare_Polly_Difficulty", 12.3f);
    const auto events = trace.Events("setting");
    ASSERT_EQ(events.size(), 3u) << trace.text();
    EXPECT_EQ(events[0]["key"], "MaxCompletedNight");
    EXPECT_EQ(events[0]["value"], 4);
    EXPECT_TRUE(events[0]["value"].is_number_integer());
    EXPECT_EQ(events[2]["key"], "CustomNightmare_Polly_Difficulty");
    EXPECT_EQ(events[2]["value"].dump(), "12.3");
}

TEST_F(SettingsStore, NonFiniteFloatIsRefusedAndTheStoreStaysSaveable) {
    Settings::Open(dir.path());
    Settings::SetFloat("f", 1.0f);
    Settings::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    Settings::SetFloat("g", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Settings::GetFloat("f"), 1.0f);
    EXPECT_FALSE(Settings::HasKey("g"));
    EXPECT_EQ(log.warnings.size(), 2u) << log.all();
    ASSERT_TRUE(Settings::Save());
    Settings::Open(dir.path());
    EXPECT_EQ(Settings::GetFloat("f"), 1.0f);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

TEST_F(SettingsStore, OpenCreatesAMissingFolderAndSaveBeforeOpenFails) {
    EXPECT_FALSE(Settings::Save());
    ASSERT_EQ(log.warnings.size(), 1u);
    const fs::path nested = dir / "a/b/c";
    Settings::Open(nested);
    Settings::SetInt("x", 1);
    EXPECT_TRUE(Settings::Save());
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

TEST_F(SettingsStore, SaveIntoAFolderThatIsGoneFailsAndSaysWhere) {
    const fs::path folder = dir / "data";
    Settings::Open(folder);
    Settings::SetInt("x", 1);
    fs::remove_all(folder);
    EXPECT_FALSE(Settings::Save());
    EXPECT_FALSE(fs::exists(folder));
    ASSERT_FALSE(log.warnings.empty());
    EXPECT_NE(log.warnings.back().find(folder.string()), std::string::npos) << log.all();
}

// A write that fails halfway (here: the file size limit, which holds even for root) must leave the
// old file exactly as it was, with no temporary left behind.
TEST_F(SettingsStore, FailedWriteKeepsTheOldFile) {
    Settings::Open(dir.path());
    Settings::SetInt("MaxCompletedNight", 5);
    ASSERT_TRUE(Settings::Save());
    const std::string before = ReadFile(Settings::file());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetListener(nullptr);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 50; ++i) Settings::SetInt("Key" + std::to_string(i), i);
        _exit(Settings::Save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "Save reported success although the write failed";
    EXPECT_EQ(ReadFile(Settings::file()), before);
    EXPECT_EQ(testsupport::FilesIn(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStore, SaveIntoAReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Settings::Open(dir.path());
    Settings::SetInt("a", 1);
    ASSERT_TRUE(Settings::Save());
    const std::string before = ReadFile(Settings::file());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Settings::SetInt("a", 2);
    EXPECT_FALSE(Settings::Save());
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(Settings::file()), before);
}

TEST_F(SettingsStore, UnreadableFileIsMovedAsideAndDefaultsApply) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated", "{\"MaxCompletedNight\": 3,"},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"number", "7"},
        {"binary", std::string("\xff\xfe\x00\x01", 4)},
        {"bad utf-8 key", "{\"\xc3\x28\": 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        log.warnings.clear();
        WriteFile(folder / "settings.json", c.content);
        Settings::Open(folder.path());
        EXPECT_FALSE(Settings::HasKey("MaxCompletedNight"));
        EXPECT_EQ(Settings::GetInt("MaxCompletedNight"), 0);
        EXPECT_FALSE(fs::exists(folder / "settings.json"));
        const auto copies = DamagedCopies(folder.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(folder / copies[0]), c.content);
        ASSERT_EQ(log.warnings.size(), 1u) << log.all();
        EXPECT_NE(log.warnings[0].find((folder / "settings.json").string()), std::string::npos);
        EXPECT_NE(log.warnings[0].find((folder / copies[0]).string()), std::string::npos);
        // The game goes on and saves a fresh store.
        Settings::SetInt("MaxCompletedNight", 1);
        EXPECT_TRUE(Settings::Save());
    }
}

// Each damaged file is kept under its own dated name (an older copy is never overwritten, two in
// one second included); only the five newest dated copies stay, and copies of other names are left.
TEST_F(SettingsStore, EveryDamagedFileIsKeptUnderADatedNameUpToTheNewestFive) {
    WriteFile(dir / "settings.json.corrupt", "from an older version");
    for (int i = 1; i <= 7; ++i) {
        WriteFile(dir / "settings.json", "damaged " + std::to_string(i) + " {");
        Settings::Open(dir.path());
    }
    const auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 5u);
    std::vector<std::string> contents;
    for (const auto& name : copies) {
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(settings\.json\.corrupt-\d{8}T\d{6}Z(\.\d+)?)")))
            << name;
        contents.push_back(ReadFile(dir / name));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damaged 3 {", "damaged 4 {", "damaged 5 {", "damaged 6 {",
                                                  "damaged 7 {"}));
    EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), "from an older version");
}

TEST_F(SettingsStore, ADirectoryInPlaceOfTheFileIsMovedAside) {
    fs::create_directory(dir / "settings.json");
    Settings::Open(dir.path());
    const auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir / copies[0]));
    Settings::SetInt("a", 1);
    EXPECT_TRUE(Settings::Save());
}

TEST_F(SettingsStore, WrongTypedEntriesAreDroppedAndTheRestKept) {
    const std::string original =
        R"({"MaxCompletedNight": 6, "SelectedLanguage": "2", "Flag": true, "Nothing": null,
            "Huge": 99999999999, "Nested": {"a": 1}, "Tiny": -2147483648, "Diff": 1e3})";
    WriteFile(dir / "settings.json", original);
    Settings::Open(dir.path());
    EXPECT_EQ(Settings::GetInt("MaxCompletedNight"), 6);
    EXPECT_EQ(Settings::GetInt("Tiny"), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::GetFloat("Diff"), 1000.0f);
    for (const char* dropped : {"SelectedLanguage", "Flag", "Nothing", "Huge", "Nested"}) {
        EXPECT_FALSE(Settings::HasKey(dropped)) << dropped;
        EXPECT_NE(log.all().find(dropped), std::string::npos) << log.all();
    }
    // The original stays on disk for whoever wants the dropped entries back.
    const auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(dir / copies[0]), original);

    // The good entries were written back at once: the next start still has the progress.
    Settings::Close();
    log.warnings.clear();
    Settings::Open(dir.path());
    EXPECT_EQ(Settings::GetInt("MaxCompletedNight"), 6);
    EXPECT_EQ(Settings::GetFloat("Diff"), 1000.0f);
    EXPECT_FALSE(Settings::HasKey("Flag"));
    EXPECT_TRUE(log.warnings.empty()) << log.all();
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
}

// Values no JSON reader can hold (a number beyond a double's range, the NaN and Infinity some
// writers put out) and a NUL byte (the parser stops there) each cost only what they hold: the entry
// or the text after the NUL, with a warning; the rest of the store is read and the file kept aside.
TEST_F(SettingsStore, UnreadableNumbersAndNulBytesCostOnlyTheirOwnEntries) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<const char*> dropped;  // keys named in a warning and not read
        const char* warning;
    };
    const Case cases[] = {
        {"1e400", R"({"MaxCompletedNight": 6, "Volume": 1e400})", {"Volume"}, "1e400 is not a number"},
        {"-1e400", R"({"Volume": -1e400, "MaxCompletedNight": 6})", {"Volume"}, "-1e400"},
        {"NaN", R"({"MaxCompletedNight": 6, "Volume": NaN})", {"Volume"}, "NaN is not a number"},
        {"Infinity",
         R"({"Volume": -Infinity, "MaxCompletedNight": 6, "Music": Infinity})",
         {"Volume", "Music"},
         "Infinity"},
        {"in an array", R"({"MaxCompletedNight": 6, "List": [1e999, NaN]})", {"List"}, "found array"},
        {"NaN inside a string is a string",
         R"({"MaxCompletedNight": 6, "Name": "NaN 1e400"})",
         {"Name"},
         "found string"},
        {"a NUL after the object",
         std::string(R"({"MaxCompletedNight": 6})") + '\0' + "{\"x\": 1}",
         {},
         "a NUL byte at byte 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        log.warnings.clear();
        WriteFile(folder / "settings.json", c.text);
        Settings::Open(folder.path());
        EXPECT_EQ(Settings::GetInt("MaxCompletedNight"), 6) << log.all();
        for (const char* key : c.dropped) {
            EXPECT_FALSE(Settings::HasKey(key)) << key;
            EXPECT_NE(log.all().find(key), std::string::npos) << log.all();
        }
        EXPECT_NE(log.all().find(c.warning), std::string::npos) << log.all();
        ASSERT_EQ(DamagedCopies(folder.path()).size(), 1u);
        EXPECT_EQ(ReadFile(folder / DamagedCopies(folder.path())[0]), c.text);
        Settings::Close();
    }
    // A NUL in the middle of the object: the file cannot be read, and the message says why.
    TempFolder folder;
    log.warnings.clear();
    WriteFile(folder / "settings.json",
              std::string(R"({"MaxCompletedNight": 6,)") + '\0' + R"("Volume": 1})");
    Settings::Open(folder.path());
    EXPECT_NE(log.all().find("a NUL byte at byte 24"), std::string::npos) << log.all();
    EXPECT_EQ(DamagedCopies(folder.path()).size(), 1u);
}

// The folders flushed through the test hook, by path.
std::vector<fs::path>& SyncedFolders() {
    static std::vector<fs::path> synced;
    return synced;
}
int RecordSync(int fd) {
    SyncedFolders().push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)));
    return 0;
}

// A first start makes the data folder: each new folder is flushed into its parent as it is made, so
// a power cut cannot take the folder away with a save that was traced durable inside it.
TEST_F(SettingsStore, NewFoldersAreFlushedIntoTheirParents) {
    SyncedFolders().clear();
    engine::SetFolderSyncForTesting(&RecordSync);
    const fs::path data = dir / "share/brindlecote";
    Settings::Open(data);
    Settings::SetInt("MaxCompletedNight", 1);
    ASSERT_TRUE(Settings::Save());
    engine::SetFolderSyncForTesting(nullptr);
    const fs::path root = fs::canonical(dir.path());
    EXPECT_EQ(SyncedFolders(), (std::vector<fs::path>{root, root / "share", root / "share/brindlecote"}));
    std::string error;
    EXPECT_TRUE(engine::CreateFoldersDurably(data, error)) << "a folder that is there is made already";
    EXPECT_FALSE(engine::CreateFoldersDurably(dir / "share/brindlecote/settings.json/x", error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
}

TEST_F(SettingsStore, AFolderThatCannotBeFlushedAfterTheRenameMakesASaveThatIsNotDurable) {
    testsupport::CapturedTrace trace;
    Settings::Open(dir.path());
    Settings::SetInt("MaxCompletedNight", 4);
    engine::SetFolderSyncForTesting([](int) {
        errno = EIO;
        return -1;
    });
    const bool saved = Settings::Save();
    engine::SetFolderSyncForTesting(nullptr);
    EXPECT_TRUE(saved);  // the file is in place
    EXPECT_NE(ReadFile(Settings::file()).find("\"MaxCompletedNight\": 4"), std::string::npos);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("cannot flush the folder"), std::string::npos) << log.all();
    ASSERT_TRUE(Settings::Save());
    const auto saves = trace.Events("settings_saved");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0]["ok"], true);
    EXPECT_EQ(saves[0]["durable"], false);
    EXPECT_EQ(saves[1]["durable"], true);
}

// A FIFO in place of the store must not hang the start waiting for a writer.
TEST_F(SettingsStore, AFifoInPlaceOfTheFileIsMovedAsideWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir / "settings.json").c_str(), 0600), 0);
    const int status = testsupport::StatusInChild([&] {
        Settings::Open(dir.path());
        return Settings::HasKey("MaxCompletedNight") ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
}

TEST_F(SettingsStore, TemporariesOfAKilledSaveAreClearedAtOpen) {
    WriteFile(dir / "settings.json.tmp.aB3xYz", "{\"half");
    WriteFile(dir / "settings.json.tmp.note-kept", "not ours");
    WriteFile(dir / "settings.json", "{\"a\": 1}");
    Settings::Open(dir.path());
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(testsupport::FilesIn(dir.path()),
              (std::vector<std::string>{"settings.json", "settings.json.tmp.note-kept"}));
}

// A child saves in a loop, each store consistent in itself (a == b, f == a + 0.5); it is killed at a
// random moment. Whatever moment that was, the file must hold one complete store.
TEST_F(SettingsStore, SaveKilledAtAnyMomentLeavesACompleteStore) {
    engine::Random::Seed(20240611);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const int savesBeforeKill = engine::Random::Range(1, 40);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            engine::Log::SetListener(nullptr);
            Settings::Open(folder.path());
            for (int i = 0;; ++i) {
                Settings::SetInt("a", i);
                for (int k = 0; k < 40; ++k) Settings::SetInt("pad" + std::to_string(k), i * k);
                Settings::SetFloat("f", float(i) + 0.5f);
                Settings::SetInt("b", i);
                if (!Settings::Save()) _exit(3);
                const char tick = 1;
                if (write(pipeFds[1], &tick, 1) != 1) _exit(4);
            }
        }
        close(pipeFds[1]);
        for (int n = 0; n < savesBeforeKill; ++n) {
            char tick;
            ASSERT_EQ(read(pipeFds[0], &tick, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        const auto parsed = engine::ParseSettings(ReadFile(folder / "settings.json"));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_TRUE(parsed.skipped.empty());
        const int a = std::get<int>(parsed.entries.at("a"));
        EXPECT_GE(a, savesBeforeKill - 1);
        EXPECT_EQ(std::get<int>(parsed.entries.at("b")), a);
        EXPECT_EQ(std::get<float>(parsed.entries.at("f")), float(a) + 0.5f);
        EXPECT_EQ(std::get<int>(parsed.entries.at("pad39")), a * 39);

        Settings::Open(folder.path());
        EXPECT_EQ(Settings::GetInt("a"), a);
        EXPECT_EQ(testsupport::FilesIn(folder.path()), std::vector<std::string>{"settings.json"});
    }
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

}  // namespace
