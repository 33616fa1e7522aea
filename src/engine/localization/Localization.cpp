/*
 * Holds the string tables of all locales and answers lookups from them: the asked locale first,
 * then index 0, then a visible placeholder. Load reads the files in one go, but a text is parsed
 * only when Tables first needs it, or on a thread started by ParseAhead. The state sits in one
 * State service, whose tables, unparsed and parsing vectors share the index of AvailableLocales
 * and are empty until Load, so EnsureLoaded must run before Tables. Initialize adds a separate
 * frame countdown that lookups do not wait for.
 */
#include "engine/localization/Localization.h"

#include <fmt/format.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/localization/StringTables.h"
#include "engine/resources/Resources.h"
#include "engine/settings/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

Event<> Localization::localeChanged;

namespace {

// Completes the initialisation a set number of frames after it began.
class ReadyAtFrame : public FrameSystem {
  public:
    void Tick() override {
        // Once the countdown is over, or before one is set, a tick does nothing, so the system can
        // stay registered until Reset.
        if (operation.isDone() || framesLeft <= 0) return;
        // With framesLeft 3 the ticks leave 2, 1 and 0, and the third one completes the operation.
        if (--framesLeft == 0) operation.Complete();
    }
    AsyncOperation operation;
    int framesLeft = 0;
};

struct State {
    bool loaded = false;
    fs::path folder;
    std::vector<StringTables> tables;  // one per available locale, in the same order
    // A locale's file is read at Load (a missing one is reported then) and parsed at its first
    // lookup: a start in one language does not pay for parsing the other four.
    std::vector<std::optional<std::string>> unparsed;
    // Tables being parsed on another thread (ParseAhead), taken at their locale's first lookup.
    std::vector<std::future<StringTablesParseResult>> parsing;
    // An index into AvailableLocales. SetSelectedLocale checks the range before storing it, so
    // SelectedLocale and Tables can use it unchecked.
    int selected = 0;
    ReadyAtFrame ready;
    bool registered = false;
    // Set by the first Initialize and kept until Reset, so a later call cannot restart the
    // countdown.
    bool initializing = false;
    std::set<std::pair<std::string, std::string>, std::less<>> reportedMissing;
};
State& S() {
    return Engine::Service<State>();
}

void Load(const fs::path& folder) {
    State& s = S();
    const auto& locales = Localization::AvailableLocales();
    s.tables.assign(locales.size(), {});
    s.unparsed.assign(locales.size(), std::nullopt);
    s.parsing.clear();  // waits for tables still being parsed from the files read before
    s.parsing.resize(locales.size());
    s.folder = folder;
    s.loaded = true;
    s.reportedMissing.clear();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        const fs::path file = folder / (locales[i].code + ".json");
        std::string error;
        bool missing = false;
        // An unreadable file leaves the slot empty and no future is made for it, so Tables returns
        // the empty table assigned above and lookups move on to index 0.
        s.unparsed[i] = ReadWholeFile(file, error, missing);
        if (!s.unparsed[i])
            Log::Warning("Strings: {}; {} texts fall back to English", error, locales[i].name);
    }
}

// A locale's text waits in parsing or in unparsed, not in both. get() blocks until the thread is
// done and leaves the future invalid, and the exchange empties the slot, so each file is parsed,
// and its warnings logged, once per Load. The index is not checked here.
const StringTables& Tables(std::size_t locale) {
    State& s = S();
    std::optional<StringTablesParseResult> done;
    if (s.parsing[locale].valid())
        done = s.parsing[locale].get();
    else if (std::optional<std::string> text = std::exchange(s.unparsed[locale], std::nullopt))
        done = ParseStringTables(*text);
    if (done) {
        const fs::path file = s.folder / (Localization::AvailableLocales()[locale].code + ".json");
        StringTablesParseResult& parsed = *done;
        if (!parsed.ok) {
            // The table stays empty after this, and the text is already used up, so the file is
            // not tried again until the next Load.
            Log::Warning("Strings: {} is not a valid string table file: {}", file.string(), parsed.error);
        } else {
            for (const auto& problem : parsed.problems)
                Log::Warning("Strings: {}: left out {}", file.string(), problem);
            s.tables[locale] = std::move(parsed.tables);
        }
    }
    return s.tables[locale];
}

// Loads the default folder only when nothing is loaded yet, so a folder given to Initialize
// beforehand stays in use.
void EnsureLoaded() {
    if (!S().loaded) Load(Localization::DefaultFolder());
}

// The result points into the map itself, so it lives only as long as that locale's table does.
const std::string* Find(const StringTables& tables, std::string_view table, std::string_view key) {
    const auto t = tables.find(table);
    if (t == tables.end()) return nullptr;
    const auto e = t->second.find(key);
    return e == t->second.end() ? nullptr : &e->second;
}

}  // namespace

// Index 0 is also the fallback that GetStringIn, Lookup and HasString read through Tables(0), so
// English must stay first.
const std::vector<Locale>& Localization::AvailableLocales() {
    static const std::vector<Locale> locales = {
        {"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}, {"fr", "Français"}, {"ru", "Русский"},
    };
    return locales;
}

const Locale* Localization::LocaleAt(int index) {
    const auto& l = AvailableLocales();
    return index >= 0 && std::size_t(index) < l.size() ? &l[std::size_t(index)] : nullptr;
}

// The match is exact and case-sensitive: "de" gives 1, while "DE" and "de_AT" give -1.
int Localization::IndexOf(std::string_view code) {
    const auto& l = AvailableLocales();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].code == code) return int(i);
    return -1;
}

fs::path Localization::DefaultFolder() {
    return Resources::assetsFolder() / "strings";
}

const AsyncOperation& Localization::Initialize(const fs::path& folder, int readyAfterFrames) {
    State& s = S();
    if (!s.loaded || s.folder != folder) Load(folder);
    // A repeated call may have reloaded the tables above, but its readyAfterFrames is ignored: the
    // first call's countdown goes on.
    if (s.initializing || s.ready.operation.isDone()) return s.ready.operation;
    s.initializing = true;
    if (readyAfterFrames <= 0) {
        s.ready.operation.Complete();
    } else {
        s.ready.framesLeft = readyAfterFrames;
        if (!s.registered) Engine::AddSystem(FrameStage::Input, s.ready);
        s.registered = true;
    }
    return s.ready.operation;
}

void Localization::ParseAhead() {
#ifdef __EMSCRIPTEN__
    return;  // the page is built without threads: each table is parsed at its first lookup
#endif
    EnsureLoaded();
    State& s = S();
    for (std::size_t i = 0; i < s.unparsed.size(); ++i) {
        // The slot is empty for a locale already parsed, being parsed or without a readable file,
        // so calling this twice does not parse a text twice.
        if (!s.unparsed[i]) continue;
        // The thread owns its text and touches nothing else of the engine.
        auto text = std::make_shared<const std::string>(std::move(*s.unparsed[i]));
        // A moved-from optional still counts as holding a value; without the reset, Tables would
        // parse the leftover string at the second lookup.
        s.unparsed[i].reset();
        try {
            // The shared pointer keeps the text alive for the catch block too, where a string
            // moved into the task would be lost. The async policy forces a thread, since the
            // default one may put the work off until get().
            s.parsing[i] = std::async(std::launch::async, [text] { return ParseStringTables(*text); });
        } catch (const std::system_error&) {
            s.unparsed[i] = *text;  // no thread to be had: parsed at its first lookup, as before
        }
    }
}

const AsyncOperation& Localization::InitializationOperation() {
    return S().ready.operation;
}

int Localization::SelectedLocaleIndex() {
    return S().selected;
}

const Locale& Localization::SelectedLocale() {
    return AvailableLocales()[std::size_t(S().selected)];
}

bool Localization::SetSelectedLocale(int index) {
    const Locale* locale = LocaleAt(index);
    if (!locale) {
        Log::Warning("Strings: there is no locale number {} (there are {}); the locale stays {}", index,
                     AvailableLocales().size(), SelectedLocale().code);
        return false;
    }
    const bool changed = S().selected != index;
    // Stored before the event is raised, so listeners that look texts up again already get the new
    // locale. Selecting the current locale again is traced but raises nothing.
    S().selected = index;
    if (Trace::enabled()) Trace::Emit("locale", {{"code", locale->code}});
    if (changed) localeChanged.Raise();
    return true;
}

bool Localization::SetSelectedLocale(std::string_view code) {
    const int index = IndexOf(code);
    if (index < 0) {
        Log::Warning("Strings: there is no locale \"{}\"; the locale stays {}", code, SelectedLocale().code);
        return false;
    }
    return SetSelectedLocale(index);
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
    return GetStringIn(S().selected, table, key);
}

std::string Localization::GetStringIn(int locale, std::string_view table, std::string_view key) {
    EnsureLoaded();
    State& s = S();
    // Must come before Tables, which indexes its vectors unchecked.
    if (!LocaleAt(locale)) locale = 0;
    if (const std::string* text = Find(Tables(std::size_t(locale)), table, key)) return *text;
    if (const std::string* text = Find(Tables(0), table, key)) return *text;
    auto id = std::make_pair(std::string(table), std::string(key));
    // The insertion succeeds only the first time for a pair, so a label refreshed again and again
    // warns once, until Load or Reset clears the set.
    if (s.reportedMissing.insert(id).second)
        Log::Warning("Strings: no text for \"{}\" in table \"{}\" in any locale", key, table);
    return fmt::format("[{}/{}]", table, key);
}

// Unlike GetStringIn, a miss is neither logged nor given a placeholder; the caller must handle
// null.
const std::string* Localization::Lookup(std::string_view table, std::string_view key) {
    EnsureLoaded();
    State& s = S();
    if (const std::string* text = Find(Tables(std::size_t(s.selected)), table, key)) return text;
    return Find(Tables(0), table, key);
}

std::string Localization::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string_view whole(value);
        // Without a separator find_first_of gives npos and the whole value is kept: "fr" stays
        // "fr", "ru_RU.UTF-8" gives "ru".
        const std::string_view language = whole.substr(0, whole.find_first_of("_.@"));
        // Ends the search instead of trying the next variable: LC_ALL=C wins over LANG=de_DE, as
        // does C.UTF-8, which was cut to "C" above.
        if (language == "C" || language == "POSIX") break;
        return std::string(language);
    }
    return {};
}

int Localization::SystemLocaleIndex() {
    const std::string language = SystemLanguage();
    return language.empty() ? -1 : IndexOf(language);
}

bool Localization::HasString(std::string_view table, std::string_view key) {
    EnsureLoaded();
    State& s = S();
    return Find(Tables(std::size_t(s.selected)), table, key) || Find(Tables(0), table, key);
}

// Subscribers of localeChanged are kept, and going back to index 0 does not raise it.
void Localization::Reset() {
    State& s = S();
    if (s.registered) Engine::RemoveSystem(s.ready);
    s.registered = false;
    s.ready.operation = AsyncOperation();
    s.ready.framesLeft = 0;
    s.initializing = false;
    s.loaded = false;
    s.tables.clear();
    s.unparsed.clear();
    // Waits for parses still running, as destroying a future from std::async blocks until its task
    // ends.
    s.parsing.clear();
    s.folder.clear();
    s.selected = 0;
    s.reportedMissing.clear();
}

}  // namespace engine
