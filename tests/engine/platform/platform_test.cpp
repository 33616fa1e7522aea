/*
 * Exercises the platform layer through its static interface: which links may be opened, sharing
 * with its short on-screen note, the clipboard, focus and the package id. Much of it is observed
 * from outside, by searching the text that the trace writes into a string stream. System access
 * stays off except in the clipboard test, so opening a link or sharing is otherwise only traced
 * and confirmed. Time and queued input advance only when a test calls Engine::Frame or
 * Input::ApplyQueued.
 */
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
// Platform, Time and Trace keep static state, so it is reset on both sides of each test and
// nothing carries over from one to the next.
class PlatformTest : public ::testing::Test {
  protected:
    std::ostringstream trace;
    void SetUp() override {
        Platform::Reset();
        engine::Time::Reset();
        engine::Trace::Open(&trace);
    }
    void TearDown() override {
        // The trace holds a pointer to this fixture's stream, so it is detached before the stream
        // is destroyed.
        engine::Trace::Open(nullptr);
        Platform::Reset();
        engine::Time::Reset();
    }
};
}  // namespace

// The build's addresses as the tests set them; the build's own defaults are checked apart.
void SetTestLinks() {
    engine::Links::Set("community_chat", "https://brindlecote.example/chat");
    // The query is part of the configured address: "?ref=game" is accepted as it stands, while one
    // more parameter makes it a different address.
    engine::Links::Set("merch_1", "https://shop.brindlecote.example/mug?ref=game");
    engine::Links::Set("feedback_mail", "feedback@brindlecote.example");
    // An empty value means not configured. Get returns "" for it, and it must not make an empty
    // link allowed.
    engine::Links::Set("community_video", "");
}

TEST_F(PlatformTest, OnlyTheBuildsOwnAddressesAreAllowedExactly) {
    SetTestLinks();
    struct Case {
        std::string url;
        bool allowed;
    };
    // Web and store links must match a configured address character for character, so a change of
    // case, a trailing slash or an escaped letter is enough to refuse one. Mail is looser: a
    // subject followed by a body may be added to the configured address. The body may be empty or
    // hold %0D%0A as a line break, but a break in the subject, a bad escape such as "%2", a "+",
    // or a body without a subject is refused.
    const Case cases[] = {
        {"https://brindlecote.example/chat", true},
        {"https://shop.brindlecote.example/mug?ref=game", true},
        {"market://details?id=" BRINDLECOTE_PACKAGE_ID, true},
        {"mailto:feedback@brindlecote.example", true},
        {"mailto:feedback@brindlecote.example?subject=Brindlecote%3A%203%20stars%20feedback&body=", true},
        {"mailto:feedback@brindlecote.example?subject=Hi&body=line%0D%0Aline", true},
        // Other hosts, and the same host under another form.
        {"https://evil.example", false},
        {"https://brindlecote.example.evil.example/chat", false},
        {"https://brindlecote.example@evil.example/chat", false},  // userinfo: the host is evil.example
        {"https://user@brindlecote.example/chat", false},
        {"HTTPS://brindlecote.example/chat", false},
        {"https://BRINDLECOTE.example/chat", false},
        {"http://brindlecote.example/chat", false},
        {"https://brindlecote.example:8443/chat", false},
        // Extra parameters, fragments, paths and encodings.
        {"https://brindlecote.example/chat?next=https://evil.example", false},
        {"https://brindlecote.example/chat#x", false},
        {"https://brindlecote.example/chat/", false},
        {"https://brindlecote.example/ch%61t", false},
        {"https://brindlecote.example/chat%00", false},
        {"https://shop.brindlecote.example/mug?ref=game&x=1", false},
        {"market://details?id=com.other.game", false},
        {"market://details?id=" BRINDLECOTE_PACKAGE_ID "&referrer=x", false},
        // The mail: another address, more recipients, other headers, escaped header breaks.
        {"mailto:a@b?attach=/etc/passwd", false},
        {"mailto:feedback@brindlecote.example?attach=%2Fetc%2Fpasswd", false},
        {"mailto:feedback@brindlecote.example?subject=x&attach=y", false},
        {"mailto:feedback@brindlecote.example?subject=x&body=y&cc=evil@x", false},
        {"mailto:feedback@brindlecote.example?cc=evil@x", false},
        {"mailto:feedback@brindlecote.example,evil@x", false},
        {"mailto:feedback@brindlecote.example.evil", false},
        {"mailto:feedback%40brindlecote.example", false},
        {"mailto:feedback@brindlecote.example?subject=a%0ABcc:%20evil@x", false},
        {"mailto:feedback@brindlecote.example?subject=a%0Abcc", false},
        {"mailto:feedback@brindlecote.example?subject=a%2", false},
        {"mailto:feedback@brindlecote.example?subject=a+b", false},
        {"mailto:feedback@brindlecote.example?body=x", false},
        {"mailto:feedback@brindlecote.example?subject=a&body=b%00", false},
        // Not configured, or not a link at all.
        {"", false},
        {"https://brindlecote.example/video", false},
        {"https://brindlecote.example/chat x", false},
        {"https://brindlecote.example/chat\n", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Links::IsAllowed(c.url), c.allowed) << c.url;
}

TEST_F(PlatformTest, AddressesAreReadByNameAndAnUnsafeBuildAddressIsNotUsed) {
    // The build's own addresses are plain https pages and a plain mail address.
    for (const char* name :
         {"community_video", "community_chat", "community_channel", "merch_1", "merch_2"}) {
        // These are read before SetTestLinks replaces some of them. A build may leave a page
        // empty, and then there is nothing to check.
        const std::string_view page = engine::Links::Get(name);
        if (page.empty()) continue;
        EXPECT_TRUE(page.starts_with("https://")) << name;
        EXPECT_TRUE(engine::Links::IsAllowed(page)) << name;
    }
    EXPECT_EQ(engine::Links::Get("store"), "market://details?id=" BRINDLECOTE_PACKAGE_ID);
    // An unknown name gives an empty address, the same answer as one that is not configured.
    EXPECT_EQ(engine::Links::Get("nothing"), "");

    SetTestLinks();
    EXPECT_EQ(engine::Links::Get("community_chat"), "https://brindlecote.example/chat");
    EXPECT_EQ(engine::Links::Get("community_video"), "");
    // The first bad value arrives while a good address is in place, so the empty result shows that
    // a refused address clears the old one instead of leaving it in use.
    for (const char* bad : {"http://brindlecote.example", "https://a.example/ x", "javascript:alert(1)"}) {
        engine::Links::Set("community_chat", bad);
        EXPECT_EQ(engine::Links::Get("community_chat"), "") << bad;
        EXPECT_FALSE(engine::Links::IsAllowed(bad)) << bad;
    }
    for (const char* bad : {"a@b?cc=c", "a@b,c@d", "nobody"}) {
        engine::Links::Set("feedback_mail", bad);
        EXPECT_EQ(engine::Links::Get("feedback_mail"), "") << bad;
    }
    // The mail address is empty by now, so a bare "mailto:" would match if the check simply joined
    // the prefix and the address.
    EXPECT_FALSE(engine::Links::IsAllowed("mailto:"));
}

TEST_F(PlatformTest, LinksAreTracedAndOnlyOpenedWithSystemAccess) {
    SetTestLinks();
    // An ASSERT rather than an EXPECT: with system access on, the calls below could open a real
    // browser, so the test stops here.
    ASSERT_FALSE(Platform::systemAccess());
    // The result tells whether the link is allowed, not whether it was opened: the trace for this
    // call says allowed true and opened false.
    EXPECT_TRUE(Platform::OpenLink(engine::Links::Get("community_chat")));
    EXPECT_FALSE(Platform::OpenLink("https://evil.example"));
    EXPECT_FALSE(Platform::OpenLink(engine::Links::Get("community_video")));  // not configured
    const std::string t = trace.str();
    // The search is for literal text, so the order of the fields in the trace line matters as well
    // as their values.
    EXPECT_NE(
        t.find(
            R"("event":"open_url","url":"https://brindlecote.example/chat","allowed":true,"opened":false)"),
        std::string::npos)
        << t;
    EXPECT_NE(t.find(R"("url":"https://evil.example","allowed":false)"), std::string::npos) << t;
}

TEST_F(PlatformTest, SharingShowsACopiedNoteThatFadesInUnscaledTime) {
    EXPECT_EQ(Platform::toastOpacity(), 0);
    Platform::ShareText("I lasted 03:41");
    EXPECT_EQ(Platform::toastText(), "Copied");
    EXPECT_EQ(Platform::toastOpacity(), 1);
    EXPECT_NE(trace.str().find(R"("event":"share","text":"I lasted 03:41")"), std::string::npos);

    // The game is paused: the note goes away all the same.
    engine::Time::setTimeScale(0);
    // Stops 0.2 s before the end, inside the fade, so the opacity lies strictly between 0 and 1.
    // The next frame of 0.25 s goes 0.05 s past the end, leaving room for float rounding.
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
    // A known starting text shows whether the next share touched the clipboard.
    SDL_SetClipboardText("before");
    Platform::ShareText("kept out");  // no system access: traced and confirmed, the clipboard untouched
    // SDL hands back an allocated copy, which the caller releases with SDL_free; the second read
    // below needs its own release.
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
    // The fixture does not reset Input, so this test does so at both ends.
    engine::Input::Reset();
    std::vector<bool> platform, input;
    // The handlers write into the two lists by reference. The lists are declared before the
    // handles and so are destroyed after them.
    auto a = Platform::OnFocusChanged.Subscribe([&](bool focused) { platform.push_back(focused); });
    auto b = engine::Input::focusChanged.Subscribe([&](bool focused) { input.push_back(focused); });
    // Focus starts as true, which is why setting it to true next raises nothing.
    EXPECT_TRUE(Platform::hasFocus());
    Platform::SetFocus(true);  // no change
    Platform::SetFocus(false);
    Platform::SetFocus(false);
    // Two calls with false raise one event, and Platform's subscribers hear of it within the call
    // itself.
    EXPECT_EQ(platform, (std::vector<bool>{false}));
    EXPECT_TRUE(input.empty()) << "the input state hears of it at the next frame";
    // Input only queues the change; its own event and hasFocus() follow when the queue is applied.
    engine::Input::ApplyQueued();
    EXPECT_FALSE(engine::Input::hasFocus());
    Platform::SetFocus(true);
    engine::Input::ApplyQueued();
    EXPECT_EQ(platform, (std::vector<bool>{false, true}));
    // Both lists end up with the same two changes in the same order, though Input received each of
    // them later.
    EXPECT_EQ(input, (std::vector<bool>{false, true}));
    EXPECT_NE(trace.str().find(R"("event":"focus","focused":false)"), std::string::npos);
    engine::Input::Reset();
}

TEST_F(PlatformTest, PackageIdIsTheBuildSetting) {
    EXPECT_EQ(Platform::PackageId(), BRINDLECOTE_PACKAGE_ID);
}
