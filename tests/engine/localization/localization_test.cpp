/*
 * Checks how translated texts are found, filled in and loaded. Format tests work on plain strings,
 * and the asset tests compare the shipped locale files with the English one. The service tests
 * write small JSON files to a temporary folder, point Localization at it, and then read back
 * texts, captured warnings and trace events. Localization keeps its state in statics, so the
 * fixture resets it before and after each of its tests. A lookup goes from the selected locale to
 * English and then to the key in brackets, and many of the expected values follow from that path.
 */
#include "engine/localization/Localization.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/core_fixture.h"
#include "engine/localization/StringTables.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/test_support.h"

namespace fs = std::filesystem;
using engine::Localization;
using testsupport::CapturedLog;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Only digits between braces make a placeholder, and the number must have an argument; whatever
// else is there is copied through unchanged. The cases run with two arguments, so {0} and {1} are
// filled and {2} stays.
TEST(LocalizationFormat, FillsNumberedPlaceholdersAndLeavesEverythingElse) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Leading zeros still count as a number, so {00} is argument 0. Blanks, signs and format
    // suffixes, as in { 0}, {-1} and {0:00}, make it ordinary text.
    const Case cases[] = {
        {"{0} on {1}", "05:07 on Hard"},
        {"{1} before {0}, {1} again", "Hard before 05:07, Hard again"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"{2}", "{2}"},  // no third argument
        {"{9}{10}{999999}{1234567}", "{9}{10}{999999}{1234567}"},
        {"{x} {} { 0} {0 } {-1} {0:00}", "{x} {} { 0} {0 } {-1} {0:00}"},
        {"{", "{"},
        {"}", "}"},
        {"{0", "{0"},
        {"{{0}}", "{05:07}"},  // the inner one is a placeholder; the outer braces stay
        {"}{0}{", "}05:07{"},
        {"{00}", "05:07"},
        {"tail {1}", "tail Hard"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FormatText(c.text, {"05:07", "Hard"}), c.expected) << c.text;
    EXPECT_EQ(engine::FormatText("{0}", {}), "{0}");
    // Format turns its arguments into text first, so numbers can be passed as they are: 3 becomes
    // "3" and 2.5 becomes "2.5".
    EXPECT_EQ(engine::Format("Night {0}: {1} {2}", 3, "Hard", 2.5), "Night 3: Hard 2.5");
    // A replacement is never scanned again.
    EXPECT_EQ(engine::FormatText("{0}", {"{1}", "x"}), "{1}");
}

// Code, index and entry must lead back to each other, because callers select a locale by either
// code or index. Index 0 has to be English, the locale selected after loading.
TEST(LocalizationLocales, FixedListWithEnglishFirstAndOwnNames) {
    const auto& locales = Localization::AvailableLocales();
    // An ASSERT, since the next lines read the first entry.
    ASSERT_GE(locales.size(), 2u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_EQ(locales[0].name, "English");
    std::set<std::string> codes;
    for (std::size_t i = 0; i < locales.size(); ++i) {
        // insert reports false in second when the code is already there, so a duplicate code fails
        // here.
        EXPECT_TRUE(codes.insert(locales[i].code).second) << locales[i].code;
        EXPECT_EQ(Localization::IndexOf(locales[i].code), int(i));
        EXPECT_EQ(Localization::LocaleAt(int(i)), &locales[i]);
    }
    // An index just outside either end gives a null pointer and an unknown code gives -1, so
    // callers must check before using the result.
    EXPECT_EQ(Localization::LocaleAt(-1), nullptr);
    EXPECT_EQ(Localization::LocaleAt(int(locales.size())), nullptr);
    EXPECT_EQ(Localization::IndexOf("xx"), -1);
}

// Collects the numbered placeholders as a set, so a translation may reorder or repeat them: "{1}
// before {0}, {1} again" gives {0} and {1}. They are compared as written, so {00} would differ
// from {0} although FormatText fills both.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    // Static, so the pattern is compiled only at the first call.
    static const std::regex placeholder(R"(\{[0-9]+\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

// The shipped tables: every locale has every English entry, with the same placeholders, and names
// its own language code.
TEST(LocalizationAssets, EveryLocaleHasEveryEntryWithTheSamePlaceholders) {
    const fs::path folder = Localization::DefaultFolder();
    // Returns a value, so it can use only EXPECT: a failing ASSERT needs a function returning
    // void. After a failed read it goes on with an empty text.
    auto load = [&](const std::string& code) {
        std::string error;
        bool missing = false;
        const auto text = engine::ReadWholeFile(folder / (code + ".json"), error, missing);
        EXPECT_TRUE(text) << error;
        auto parsed = engine::ParseStringTables(text ? *text : "");
        EXPECT_TRUE(parsed.ok) << code << ": " << parsed.error;
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(parsed.problems.empty()) << code << ": " << parsed.problems.front();
        return parsed.tables;
    };
    const auto english = load("en");
    for (const char* table : {"General", "Cameras", "info", "calls"})
        EXPECT_TRUE(english.count(table)) << table;
    for (const char* camera : {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"})
        EXPECT_TRUE(english.at("Cameras").count(camera)) << camera;
    for (const char* call : {"1", "2", "3", "4"}) EXPECT_TRUE(english.at("calls").count(call)) << call;
    // These two texts are filled with two and three arguments, so the English originals are pinned
    // first; the loop below then holds the translations to them.
    EXPECT_EQ(Placeholders(english.at("General").at("endless_nightmare_result")),
              (std::set<std::string>{"{0}", "{1}"}));
    EXPECT_EQ(Placeholders(english.at("General").at("endless_nightmare_share")),
              (std::set<std::string>{"{0}", "{1}", "{2}"}));

    // English is in this list too and is compared with itself.
    for (const auto& locale : Localization::AvailableLocales()) {
        SCOPED_TRACE(locale.code);
        const auto tables = load(locale.code);
        EXPECT_EQ(tables.at("General").at("langCode"), locale.code);
        for (const auto& [table, entries] : english) {
            // Stops the test before at() is called with a table that is not there.
            ASSERT_TRUE(tables.count(table)) << table;
            // Equal sizes, together with finding each English key below, also rule out extra
            // entries in the translation.
            EXPECT_EQ(tables.at(table).size(), entries.size()) << table;
            for (const auto& [key, text] : entries) {
                ASSERT_TRUE(tables.at(table).count(key)) << table << "/" << key;
                EXPECT_EQ(Placeholders(tables.at(table).at(key)), Placeholders(text)) << table << "/" << key;
            }
        }
    }
}

// Gives each test a folder holding only en.json and de.json. The other locales have no file there,
// so loading the folder gives three warnings, for es, fr and ru, and the warning counts in the
// tests start from that.
class LocalizationService : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Reset();
        // German lacks only_en and the whole Cameras table on purpose, so that both a missing
        // entry and a missing table can be seen falling back to English.
        WriteFile(dir / "en.json", R"({"General": {"hello": "Hello", "only_en": "English only",
                                                   "result": "You lasted {0} on {1}."},
                                       "Cameras": {"1-A": "Show Stage"}})");
        WriteFile(dir / "de.json",
                  R"({"General": {"hello": "Hallo", "result": "{0} auf {1} überstanden."}})");
    }
    // Drops the loaded tables and the selection, so the next test does not start with this one's
    // locale.
    void TearDown() override {
        Localization::Reset();
        EngineTest::TearDown();
    }
    TempFolder dir;
    CapturedLog log;
};

TEST_F(LocalizationService, LooksUpTheSelectedLocaleThenEnglishThenAVisibleKey) {
    // The second argument is the number of frames until initialisation is done. Tests that are not
    // about waiting pass 0.
    Localization::Initialize(dir.path(), 0);
    EXPECT_EQ(Localization::SelectedLocaleIndex(), 0);
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    ASSERT_TRUE(Localization::SetSelectedLocale("de"));
    EXPECT_EQ(Localization::SelectedLocale().name, "Deutsch");
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hallo");
    EXPECT_EQ(Localization::GetString("General", "only_en"), "English only");
    // German has no Cameras table at all, and the lookup still reaches the English one.
    EXPECT_EQ(Localization::GetString("Cameras", "1-A"), "Show Stage");
    EXPECT_EQ(Localization::GetString("General", "result", "01:40", "Hard"), "01:40 auf Hard überstanden.");
    // HasString follows the same fallback: German is selected and only English has this entry.
    EXPECT_TRUE(Localization::HasString("General", "only_en"));
    EXPECT_FALSE(Localization::HasString("General", "nowhere"));

    // Asked for twice to show that the second lookup adds no warning. The expected total is three
    // files without content plus two missing entries.
    EXPECT_EQ(Localization::GetString("General", "nowhere"), "[General/nowhere]");
    EXPECT_EQ(Localization::GetString("General", "nowhere"), "[General/nowhere]");
    EXPECT_EQ(Localization::GetString("NoTable", "x"), "[NoTable/x]");
    // Locales without a file (es, fr, ru here) fall back to English, one warning each; a missing
    // entry is reported once however often it is asked for.
    EXPECT_EQ(log.warnings.size(), 3u + 2u) << log.all();
}

// A missing file is reported when the tables load; a locale's texts are parsed when first looked up,
// so a broken file is reported then, once, and its texts fall back to English.
TEST_F(LocalizationService, ALocaleIsParsedAtItsFirstLookupAndABrokenOneReportedOnce) {
    WriteFile(dir / "de.json", R"({"General": {"hello": "Hallo",)");
    Localization::Initialize(dir.path(), 0);
    EXPECT_EQ(log.warnings.size(), 3u) << log.all();  // es, fr, ru
    // English is selected, so the broken German file is not parsed yet and the count stays at 3.
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    EXPECT_EQ(log.warnings.size(), 3u) << log.all();
    ASSERT_TRUE(Localization::SetSelectedLocale("de"));
    // The first pass parses de.json and reports it; the second must not do so again. That makes
    // four warnings, the new one at index 3.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    EXPECT_TRUE(Localization::HasString("General", "only_en"));
    ASSERT_EQ(log.warnings.size(), 4u) << log.all();
    EXPECT_NE(log.warnings[3].find("de.json is not a valid string table file"), std::string::npos)
        << log.all();
}

TEST_F(LocalizationService, InitialisationCompletesAtTheNextFrameAndCanBeAwaited) {
    struct Host : engine::Component {};
    engine::Scene& scene =
        LoadBuilt("Localization", [](engine::Scene& s) { s.Create("Host").AddComponent<Host>(); });
    Host& host = *scene.Find("Host")->GetComponent<Host>();

    // Without a frame count, initialisation takes one frame. The reference stays good across a
    // second Initialize, which hands back the same operation.
    const engine::AsyncOperation& ready = Localization::Initialize(dir.path());
    EXPECT_FALSE(ready.isDone());
    EXPECT_EQ(&Localization::Initialize(dir.path()), &ready);
    long resumedAt = -1;
    // The flag is passed as a parameter and not captured. The lambda is a temporary that is gone
    // after this statement, while the coroutine keeps its own parameters until it resumes;
    // resumedAt itself outlives it.
    host.StartCoroutine([](long& at) -> engine::Routine {
        co_await engine::WaitFor{Localization::InitializationOperation()};
        at = engine::Time::frameCount();
        Localization::SetSelectedLocale(1);
    }(resumedAt));
    // StartCoroutine ran the routine only as far as the await, so nothing is written yet.
    EXPECT_EQ(resumedAt, -1);
    // Lookups do not have to wait.
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    Frames(1);
    EXPECT_TRUE(ready.isDone());
    // The waiter resumes within the very frame that completes the operation, and its locale change
    // is already in effect for the lookup below.
    EXPECT_EQ(resumedAt, 1);
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hallo");

    // Once done it stays done; a routine awaiting it now goes straight on.
    bool straight = false;
    host.StartCoroutine([](bool& flag) -> engine::Routine {
        co_await engine::WaitFor{Localization::InitializationOperation()};
        flag = true;
    }(straight));
    // No frame has run since StartCoroutine, so the routine must have reached its end inside that
    // call.
    EXPECT_TRUE(straight);
}

// With three frames asked for, two leave the operation open and the third completes it.
TEST_F(LocalizationService, ALongerInitialisationKeepsWaitersWaiting) {
    const engine::AsyncOperation& ready = Localization::Initialize(dir.path(), 3);
    Frames(2);
    EXPECT_FALSE(ready.isDone());
    Frames(1);
    EXPECT_TRUE(ready.isDone());
}

// Both ends of the index range and an unknown code are refused: each returns false, gives one
// warning and leaves English selected.
TEST_F(LocalizationService, SelectingAnUnknownLocaleChangesNothing) {
    Localization::Initialize(dir.path(), 0);
    testsupport::CapturedTrace trace;
    int changes = 0;
    auto sub = Localization::localeChanged.Subscribe([&] { ++changes; });
    // Drops the warnings about the locales without files, so that the count below covers only the
    // three refused calls.
    log.warnings.clear();
    EXPECT_FALSE(Localization::SetSelectedLocale(99));
    EXPECT_FALSE(Localization::SetSelectedLocale(-1));
    EXPECT_FALSE(Localization::SetSelectedLocale("xx"));
    EXPECT_EQ(Localization::SelectedLocaleIndex(), 0);
    EXPECT_EQ(log.warnings.size(), 3u);
    EXPECT_EQ(changes, 0);
    // Selecting German twice succeeds both times and leaves two locale events in the trace, but
    // localeChanged runs only for the first. Listeners therefore cannot count selections.
    EXPECT_TRUE(Localization::SetSelectedLocale(1));
    EXPECT_TRUE(Localization::SetSelectedLocale(1));
    EXPECT_EQ(changes, 1) << "selecting the locale already selected is no change";
    const auto events = trace.Events("locale");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["code"], "de");
}

TEST_F(LocalizationService, ABrokenFileIsReportedAndTheOthersStillLoad) {
    WriteFile(dir / "de.json", R"({"General": {"hello": "Hallo",)");
    // Damage inside a file costs only the damaged part: hello and info/x are kept, while the
    // number, the list and the string in place of a table are dropped.
    WriteFile(dir / "fr.json", R"({"General": {"hello": "Bonjour", "count": 3, "list": ["a"]},
                                   "Cameras": "not a table", "info": {"x": "ok"}})");
    // Valid JSON, but with an array at the top where an object of tables is needed, so the file
    // yields no texts.
    WriteFile(dir / "es.json", R"(["not", "tables"])");
    Localization::Initialize(dir.path(), 0);
    // Each file is parsed when its locale is first looked up, and reported then.
    Localization::SetSelectedLocale("de");
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    Localization::SetSelectedLocale("es");
    EXPECT_EQ(Localization::GetString("General", "hello"), "Hello");
    Localization::SetSelectedLocale("fr");
    EXPECT_EQ(Localization::GetString("General", "hello"), "Bonjour");
    // The French value is a number and English has no such entry, so the key itself is shown.
    // Cameras/1-A is dropped too, but English has it.
    EXPECT_EQ(Localization::GetString("General", "count"), "[General/count]");
    EXPECT_EQ(Localization::GetString("info", "x"), "ok");
    EXPECT_EQ(Localization::GetString("Cameras", "1-A"), "Show Stage");

    const std::string all = log.all();
    // Reports name the full path for a broken file, and the table and key for a bad entry, so that
    // a translator can find the place.
    EXPECT_NE(all.find((dir / "de.json").string()), std::string::npos) << all;
    EXPECT_NE(all.find("parse error"), std::string::npos) << all;
    EXPECT_NE(all.find((dir / "es.json").string()), std::string::npos) << all;
    EXPECT_NE(all.find("\"General\" / \"count\""), std::string::npos) << all;
    EXPECT_NE(all.find("table \"Cameras\""), std::string::npos) << all;
}

// Tables parsed on other threads before anything is looked up (the window's start) give the same
// texts, and the same warnings at the same lookups, as tables parsed at their first lookup.
TEST_F(LocalizationService, TablesParsedAheadGiveTheSameTextsAndWarningsAtTheSameLookups) {
    WriteFile(dir / "de.json", R"({"General": {"hello": "Hallo",)");
    WriteFile(dir / "fr.json", R"({"General": {"hello": "Bonjour", "count": 3}, "Cameras": "not a table"})");
    WriteFile(dir / "ru.json", R"({"General": {"hello": "Привет"}})");
    struct Run {
        std::vector<std::string> texts;
        // The running count pins when a warning came. Comparing only the final lists would miss a
        // warning that moved to an earlier lookup.
        std::vector<std::size_t> warningsAfter;  // after each lookup
        std::vector<std::string> warnings;
    };
    // Plays the same lookups from a clean start. Without the reset the second run would find
    // tables already parsed by the first, and the comparison would prove nothing.
    auto play = [&](bool ahead) {
        Localization::Reset();
        log.warnings.clear();
        Localization::Initialize(dir.path(), 0);
        if (ahead) Localization::ParseAhead();
        Run run;
        // Five locales with three keys each give texts 0 to 14, at 3 * locale + key in this order.
        // Russian hello is thus text 3 and French hello text 9.
        for (const char* code : {"en", "ru", "de", "fr", "es"})
            for (const char* key : {"hello", "count", "only_en"}) {
                run.texts.push_back(Localization::GetStringIn(Localization::IndexOf(code), "General", key));
                run.warningsAfter.push_back(log.warnings.size());
            }
        run.texts.push_back(Localization::GetStringIn(Localization::IndexOf("fr"), "Cameras", "1-A"));
        // Copied, because the next run clears the captured list.
        run.warnings = log.warnings;
        return run;
    };
    // The declarators are evaluated from left to right, so the run that parses at lookup is
    // finished before the other one starts.
    const Run atLookup = play(false), ahead = play(true);
    EXPECT_EQ(ahead.texts, atLookup.texts);
    EXPECT_EQ(ahead.warningsAfter, atLookup.warningsAfter);
    EXPECT_EQ(ahead.warnings, atLookup.warnings);
    EXPECT_EQ(ahead.texts[3], "Привет");
    EXPECT_EQ(ahead.texts[9], "Bonjour");
    EXPECT_NE(log.all().find("de.json is not a valid string table file"), std::string::npos) << log.all();
    // Tables still being parsed when another folder is loaded are let go, not mixed in.
    Localization::Reset();
    Localization::Initialize(dir.path(), 0);
    Localization::ParseAhead();
    // This folder has no files. Russian text showing up here would have come from the parse begun
    // for the earlier folder; with no English either, the key is shown.
    Localization::Initialize(dir.path() / "none", 0);
    EXPECT_EQ(Localization::GetStringIn(Localization::IndexOf("ru"), "General", "hello"), "[General/hello]");
}

TEST_F(LocalizationService, AStrayBraceInATranslationIsShownAsItStands) {
    WriteFile(dir / "de.json", R"({"General": {"result": "{0} auf {1} {2} {oops} {"}})");
    Localization::Initialize(dir.path(), 0);
    Localization::SetSelectedLocale("de");
    // {0} and {1} are filled, {2} has no argument, {oops} is no number, and the last brace is
    // never closed, so these three stay as written.
    EXPECT_EQ(Localization::GetString("General", "result", "00:59", "Hard"), "00:59 auf Hard {2} {oops} {");
}

// Nothing calls Initialize here. The first lookup loads the default folder by itself, yet isReady
// stays false: being able to look texts up and being initialised are separate states.
TEST_F(LocalizationService, LookupsBeforeInitialisationLoadTheShippedTables) {
    EXPECT_EQ(Localization::GetString("General", "langCode"), "en");
    EXPECT_FALSE(Localization::isReady());
    Localization::SetSelectedLocale(Localization::IndexOf("ru"));
    EXPECT_EQ(Localization::GetString("General", "langCode"), "ru");
    // The temporary folder would have given three warnings, so an empty list also shows that the
    // shipped files were used.
    EXPECT_TRUE(log.warnings.empty()) << log.all();
}

}  // namespace

// The parser stops at a NUL byte as at the end of the text: the texts after it would be lost unseen.
TEST(LocalizationTables, ANulByteIsNamed) {
    // The NUL is added as a char between two strings, since a literal turned into a string would
    // end at it. The object before it is 31 bytes long, so the NUL sits at offset 31, counted from
    // 0.
    const std::string text = std::string(R"({"General": {"langCode": "en"}})") + '\0' + R"(, "More": {})";
    const auto parsed = engine::ParseStringTables(text);
    // The tables before the NUL still count as read; the lost rest is told as a problem and not as
    // a failure.
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0], "a NUL byte at byte 31: nothing after it is read");
}
