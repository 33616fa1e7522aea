#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/settings/test_support.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, with nullopt) and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlatformDataFolder, OverrideWinsUntilCleared) {
    testsupport::TempFolder home;
    ScopedEnv h("HOME", home.path().string());
    ScopedEnv x("XDG_DATA_HOME", std::nullopt);
    engine::SetDataFolderOverride(home / "portable");
    EXPECT_EQ(engine::DataFolder(), home / "portable");
    engine::SetDataFolderOverride({});
    EXPECT_EQ(engine::DataFolder(), home.path() / ".local/share/Brindlecote/Brindlecote");
}

TEST(PlatformDataFolder, ResolvesUnderXdgOrHomeAndNeverAtTheRoot) {
    testsupport::TempFolder home, xdg;
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg set", xdg.path().string(), xdg.path() / "Brindlecote/Brindlecote"},
        {"xdg unset", std::nullopt, home.path() / ".local/share/Brindlecote/Brindlecote"},
        {"xdg empty", std::string(), home.path() / ".local/share/Brindlecote/Brindlecote"},
        {"xdg relative", std::string("relative/dir"), home.path() / ".local/share/Brindlecote/Brindlecote"},
    };
    engine::SetDataFolderOverride({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv h("HOME", home.path().string());
        ScopedEnv x("XDG_DATA_HOME", c.xdgValue);
        const fs::path folder = engine::DataFolder();
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_FALSE(fs::exists("/Brindlecote"));
}

}  // namespace
