#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"

using engine::Platform;

namespace {
class PlatformTest : public ::testing::Test {
  protected:
    std::ostringstream trace;
    void SetUp() override {
        Platform::Reset();
        engine::Time::Reset();
        engine::Trace::Open(&trace);
    }
    void TearDown() override {
        engine::Trace::Open(nullptr);
        Platform::Reset();
        engine::Time::Reset();
    }
};
}  // namespace

TEST_F(PlatformTest, OnlyPlainHttpsMailAndStoreLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://brindlecote.example/community", true},
        {"HTTPS://brindlecote.example", true},
        {"mailto:feedback@brindlecote.example?subject=Night%207", true},
        {"market://details?id=com.brindlecote.game", true},
        {"http://brindlecote.example", false},  // not encrypted
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"https://a.example/ x", false},              // a space could split it into two arguments
        {"https://a.example/\n--new-window", false},  // a control character
        {"https://a.example/;rm -rf ~", false},
        {"https://a.example/\xc3\xa9", false},  // not ASCII
        {"-https://a.example", false},
        {"mailto:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::IsAllowedLink(c.url), c.allowed) << c.url;
    EXPECT_FALSE(Platform::IsAllowedLink(std::string("https://a.example/") + std::string(3000, 'a')));
}

TEST_F(PlatformTest, LinksAreTracedAndOnlyOpenedWithSystemAccess) {
    ASSERT_FALSE(Platform::systemAccess());
    EXPECT_TRUE(Platform::OpenURL("https://brindlecote.example/shop"));
    EXPECT_FALSE(Platform::OpenURL("ftp://brindlecote.example"));
    const std::string t = trace.str();
    EXPECT_NE(
        t.find(
            R"("event":"open_url","url":"https://brindlecote.example/shop","allowed":true,"opened":false)"),
        std::string::npos)
        << t;
    EXPECT_NE(t.find(R"("url":"ftp://brindlecote.example","allowed":false)"), std::string::npos) << t;
}

TEST_F(PlatformTest, SharingShowsACopiedNoteThatFadesInUnscaledTime) {
    EXPECT_EQ(Platform::toastOpacity(), 0);
    Platform::ShareText("I lasted 03:41");
    EXPECT_EQ(Platform::toastText(), "Copied");
    EXPECT_EQ(Platform::toastOpacity(), 1);
    EXPECT_NE(trace.str().find(R"("event":"share","text":"I lasted 03:41")"), std::string::npos);

    // The game is paused: the note goes away all the same.
    engine::Time::setTimeScale(0);
    engine::Engine::Frame(Platform::kToastSeconds - 0.2f);
    EXPECT_GT(Platform::toastOpacity(), 0);
    EXPECT_LT(Platform::toastOpacity(), 1);
    engine::Engine::Frame(0.25f);
    EXPECT_EQ(Platform::toastOpacity(), 0);

    // Sharing again shows it again.
    Platform::ShareText("again");
    EXPECT_EQ(Platform::toastOpacity(), 1);
}

TEST_F(PlatformTest, WithSystemAccessASharedTextLandsOnTheClipboard) {
    // SDL's dummy video driver (set for the tests) keeps a clipboard of its own.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_SetClipboardText("before");
    Platform::ShareText("kept out");  // no system access: traced and confirmed, the clipboard untouched
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "before");
    SDL_free(text);

    Platform::SetSystemAccess(true);
    Platform::ShareText("I survived 04:12 in the Endless Nightmare");
    text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "I survived 04:12 in the Endless Nightmare");
    SDL_free(text);
    EXPECT_EQ(Platform::toastText(), Platform::kCopiedText);
    EXPECT_EQ(Platform::toastOpacity(), 1);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(PlatformTest, FocusChangesAreRaisedOnceAndReachTheInputState) {
    engine::Input::Reset();
    std::vector<bool> platform, input;
    auto a = Platform::OnFocusChanged.Subscribe([&](bool focused) { platform.push_back(focused); });
    auto b = engine::Input::focusChanged.Subscribe([&](bool focused) { input.push_back(focused); });
    EXPECT_TRUE(Platform::hasFocus());
    Platform::SetFocus(true);  // no change
    Platform::SetFocus(false);
    Platform::SetFocus(false);
    EXPECT_EQ(platform, (std::vector<bool>{false}));
    EXPECT_TRUE(input.empty()) << "the input state hears of it at the next frame";
    engine::Input::ApplyQueued();
    EXPECT_FALSE(engine::Input::hasFocus());
    Platform::SetFocus(true);
    engine::Input::ApplyQueued();
    EXPECT_EQ(platform, (std::vector<bool>{false, true}));
    EXPECT_EQ(input, (std::vector<bool>{false, true}));
    EXPECT_NE(trace.str().find(R"("event":"focus","focused":false)"), std::string::npos);
    engine::Input::Reset();
}

TEST_F(PlatformTest, PackageIdIsTheBuildSetting) {
    EXPECT_EQ(Platform::PackageId(), BRINDLECOTE_PACKAGE_ID);
}
