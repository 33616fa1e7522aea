#pragma once
// Localized texts: string tables per locale, loaded from one JSON file per locale (assets/strings/en.json,
// ...). The locales form a fixed ordered list; a locale's index in it is what the language setting
// stores, so the order never changes and new locales go at the end.
//
//   const engine::AsyncOperation& ready = Localization::Initialize();   // tables load now; ready next frame
//   co_await engine::WaitFor{Localization::InitializationOperation()};  // in a routine
//   Localization::SetSelectedLocale(2);                                 // raises localeChanged
//   std::string caption = Localization::GetString("Cameras", "1-A");
//   std::string line = Localization::GetString("General", "endless_nightmare_result", time, "Hard");
//
// A lookup tries the selected locale, then English, and otherwise gives a visible "[Table/key]" (with
// one warning per missing entry). Lookups work before the initialisation has completed (the tables
// load on first use); the operation marks when a routine may rely on it, as the language buttons do.
// A file that is not valid JSON, or a table or entry of the wrong kind, is reported with a warning
// naming the file; the rest still loads. Placeholders are filled by FormatText (TextFormat.h).
// Main thread only (ParseAhead hands the parsing itself to other threads).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/localization/TextFormat.h"

namespace engine {

struct Locale {
    std::string code;  // file name without ".json", and the locale's language code ("en")
    std::string name;  // its own name in its own language ("Deutsch")
};

class Localization {
  public:
    // English first; the index of each locale is stored by the language setting.
    static const std::vector<Locale>& AvailableLocales();
    // nullptr for an index outside the list.
    static const Locale* LocaleAt(int index);
    static int IndexOf(std::string_view code);

    // Loads every locale's tables from folder (assets/strings by default) and returns the operation
    // that completes readyAfterFrames frames later (0: at once). Calling it again returns the same
    // operation; a different folder reloads the tables.
    static const AsyncOperation& Initialize(const std::filesystem::path& folder = DefaultFolder(),
                                            int readyAfterFrames = 1);
    static const AsyncOperation& InitializationOperation();
    static bool isReady() { return InitializationOperation().isDone(); }

    // The start-up locale is English (index 0).
    static int SelectedLocaleIndex();
    static const Locale& SelectedLocale();
    // False, with a warning, for an index or code outside the list (the selection is then unchanged).
    static bool SetSelectedLocale(int index);
    static bool SetSelectedLocale(std::string_view code);

    static std::string GetString(std::string_view table, std::string_view key);
    template <class... A>
    static std::string GetString(std::string_view table, std::string_view key, const A&... args) {
        return Format(GetString(table, key), args...);
    }
    // The text in a given locale (then English) whatever the selection: a screen that speaks every
    // language at once. An index outside the list reads as English.
    static std::string GetStringIn(int locale, std::string_view table, std::string_view key);
    // Whether the selected locale or English has the entry.
    static bool HasString(std::string_view table, std::string_view key);
    // The text itself, without a copy (null when no locale has it); valid until the tables reload.
    static const std::string* Lookup(std::string_view table, std::string_view key);

    // Raised after the selected locale changed, for texts on screen to refresh.
    static Event<> localeChanged;

    // The system's language as the environment names it (LC_ALL, LC_MESSAGES, then LANG:
    // "de_AT.UTF-8" gives "de"); empty when none is set or it is "C" or "POSIX".
    static std::string SystemLanguage();
    // The locale of that language, or -1 when it is none of ours.
    static int SystemLocaleIndex();

    // Parses every table not parsed yet on threads of its own, while the caller goes on: the window
    // asks for this before it opens, so the first screen's lookups (the language question shows
    // every locale) find their tables parsed. The texts, and the warnings about a bad file (logged
    // at the locale's first lookup, as without it), are the same either way.
    static void ParseAhead();

    static std::filesystem::path DefaultFolder();
    // Tests: forget the tables, the selection and the initialisation.
    static void Reset();
};

}  // namespace engine
