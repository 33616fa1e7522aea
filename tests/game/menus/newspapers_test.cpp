// The newspapers of the main menu: each front page in every language, the night it starts, and the
// features: mini-games, the community and shop pages, and the star rating with its mail.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/Newspaper.h"
#include "game/menus/menu_fixture.h"
#include "game/profile/Parameters.h"

namespace {

using menutest::MenuTest;

// Sets up the state the papers start from: night 7 is stored as the highest one won and language 0
// is selected. The helpers look objects up by name in the current scene, so a test that has left
// the main menu must open it again before it uses them.
class Newspapers : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The profile is written before the menu opens, so what the menu reads while it is built
        // already has these values.
        Parameters::SetMaxCompletedNight(7);
        Parameters::SetSelectedLanguage(0);
        Open("MainMenu");
    }
    // Goes straight to the controller instead of tapping a front page, then runs one frame so that
    // the caller looks at the paper after an update. It works only while MainMenu is the current
    // scene.
    static void OpenPaper(int n) {
        Get<MainMenuController>("MainMenu").OpenNewspaper(n);
        Frames(1);
    }
    static Newspaper4& Rating() { return Get<Newspaper4>("Newspaper4"); }
    // Reads the rating from what is drawn: a star counts as on when its image carries the active
    // sprite. The result follows the order of StarImages, so a rating of two reads true, true,
    // false, false, false.
    static std::vector<bool> StarsShown() {
        std::vector<bool> on;
        for (auto* image : Rating().StarImages) on.push_back(image->sprite == Rating().ActiveStarSprite);
        return on;
    }
};

TEST_F(Newspapers, EveryPaperHasItsStoryInEveryLanguage) {
    // Five locales by eight papers make 40 openings with five texts each. The paper is opened
    // again after each change of locale, so its texts are fetched in that language.
    for (int locale = 0; locale < 5; ++locale) {
        engine::Localization::SetSelectedLocale(locale);
        for (int n = 1; n <= 8; ++n) {
            OpenPaper(n);
            const std::string where =
                "paper " + std::to_string(n) + " in " + engine::Localization::SelectedLocale().code;
            // A text that begins with '[' counts as a missing translation here, so no real text of
            // a paper may begin with that character.
            for (const char* part :
                 {"Masthead", "Headline", "Story", "PlayNight/Label", "ClosePaper/Label"}) {
                const std::string text = TextOf(part);
                EXPECT_FALSE(text.empty()) << part << ", " << where;
                EXPECT_NE('[', text.front()) << part << " is missing, " << where;
            }
        }
    }
}

TEST_F(Newspapers, ThePaperOfANightStartsThatNight) {
    OpenPaper(8);
    // Opening the paper is already enough to choose the night. The second check, after the scene
    // change, shows that loading the game does not reset it.
    EXPECT_EQ(8, Parameters::CurrentNight);
    Tap("PlayNight");
    Frames(1);
    EXPECT_EQ("Game", SceneName());
    EXPECT_EQ(8, Parameters::CurrentNight);
}

// Goes through both states of the button, and holds whether or not the build registers the
// mini-game's scene: an unregistered scene is first checked for its disabled button and label,
// then registered as a stub so that the rest of the pass can play it.
TEST_F(Newspapers, AMiniGameButtonSaysSoWhileItsSceneIsMissing) {
    struct Case {
        int paper;
        const char* scene;
    };
    for (const Case c : {Case{1, "MiniGame1"}, Case{3, "MiniGame2"}, Case{8, "MiniGame3"}}) {
        // The pass before this one ended inside a mini-game scene, so the menu has to be loaded
        // again before a paper can be opened.
        Open("MainMenu");
        OpenPaper(c.paper);
        const bool registered = engine::SceneManager::Has(c.scene);
        EXPECT_EQ(registered, Get<engine::Button>("MiniGame").interactable) << c.scene;
        if (!registered) {
            EXPECT_EQ("Mini-game coming soon", TextOf("MiniGame/Label"));
            // One object is enough for a scene that can be loaded. The menu and the paper are
            // opened again afterwards, so the button is made with the scene registered.
            engine::SceneManager::Register(c.scene, [](engine::Scene& s) { s.Create("Stub"); });
            Open("MainMenu");
            OpenPaper(c.paper);
        }
        EXPECT_EQ("Play the mini-game", TextOf("MiniGame/Label"));
        Tap("MiniGame");
        Frames(1);
        EXPECT_EQ(c.scene, SceneName());
    }
}

TEST_F(Newspapers, CommunityAndShopPagesOpenTheirAddresses) {
    nighttest::TraceLog trace;
    OpenPaper(2);
    // The taps follow the order of the list below, because the comparison checks the order of the
    // opened addresses as well as their values.
    for (const char* b : {"VideoChannel", "CommunityChat", "MessengerChannel"}) Tap(b);
    EXPECT_EQ((std::vector<std::string>{std::string(MenuLinks::Address(MenuLinks::Page::VideoChannel)),
                                        std::string(MenuLinks::Address(MenuLinks::Page::CommunityChat)),
                                        std::string(MenuLinks::Address(MenuLinks::Page::MessengerChannel))}),
              opened);
    // Emptied so that the second comparison sees the two shop addresses alone.
    opened.clear();
    OpenPaper(7);
    Tap("Mug");
    Tap("TShirt");
    EXPECT_EQ((std::vector<std::string>{std::string(MenuLinks::Address(MenuLinks::Page::Merch1)),
                                        std::string(MenuLinks::Address(MenuLinks::Page::Merch2))}),
              opened);
    const auto clicks = trace.Analytics("Merch Click");
    ASSERT_EQ(2u, clicks.size());
    // The report names the article in its own words: the object is called TShirt, but the event
    // says "T-shirt".
    EXPECT_EQ("Mug", clicks[0]["image"]);
    EXPECT_EQ("T-shirt", clicks[1]["image"]);
}

TEST_F(Newspapers, APageTheBuildHasNoAddressForHasNoButton) {
    // Both addresses are changed before the papers open, because a page decides which buttons to
    // create when it is built. The neighbouring buttons are checked too, to show that one lost
    // address does not take the others with it.
    engine::Links::Set("community_chat", "");
    engine::Links::Set("merch_2", "");
    OpenPaper(2);
    EXPECT_NE(nullptr, engine::SceneManager::Current()->Find("VideoChannel"));
    EXPECT_EQ(nullptr, engine::SceneManager::Current()->Find("CommunityChat"));
    EXPECT_TRUE(Tappable("MessengerChannel"));
    OpenPaper(7);
    EXPECT_TRUE(Tappable("Mug"));
    EXPECT_EQ(nullptr, engine::SceneManager::Current()->Find("TShirt"));
}

TEST_F(Newspapers, TheFeedbackLinksAreOnesThePlatformOpens) {
    // Through the platform's own opener and its list of the build's addresses.
    MenuLinks::SetOpener(nullptr);
    nighttest::TraceLog trace;
    OpenPaper(4);
    Tap("Star3");
    Tap("SendFeedback");
    Tap("Star5");
    Tap("SendFeedback");
    // The addresses come from the trace this time, since the opener that fills the opened list has
    // been taken out.
    const auto links = trace.Events("open_url");
    ASSERT_EQ(2u, links.size());
    // The subject is percent-encoded: %3A is a colon and %20 a space, so it reads "Brindlecote: 3
    // stars feedback".
    EXPECT_EQ("mailto:feedback@brindlecote.example?subject=Brindlecote%3A%203%20stars%20feedback&body=",
              links[0]["url"]);
    EXPECT_EQ("market://details?id=" + std::string(engine::Platform::PackageId()), links[1]["url"]);
    for (const auto& link : links) EXPECT_TRUE(link["allowed"]) << link["url"];
    const auto rates = trace.Analytics("Rate");
    // Tapping a star also makes a Rate report, with sent false, so the last report is the one that
    // belongs to the final SendFeedback.
    EXPECT_TRUE(rates.back()["sent"]);
}

TEST_F(Newspapers, StarsShowTheRatingAndEachChoiceIsReported) {
    nighttest::TraceLog trace;
    OpenPaper(4);
    EXPECT_EQ(std::vector<bool>(5, false), StarsShown());
    Tap("Star4");
    // A lower choice replaces a higher one: after four and then two, the third and fourth stars go
    // dark again. Both choices are reported, and neither counts as sent because no link was
    // opened.
    Tap("Star2");
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false}), StarsShown());
    const auto rates = trace.Analytics("Rate");
    ASSERT_EQ(2u, rates.size());
    EXPECT_EQ(4, rates[0]["stars"]);
    EXPECT_EQ(2, rates[1]["stars"]);
    EXPECT_FALSE(rates[0]["sent"]);
    EXPECT_FALSE(rates[1]["sent"]);
}

TEST_F(Newspapers, FeedbackGoesByMailOrToTheStoreAndCountsAsSentOnlyWhenALinkOpened) {
    const std::string market = "market://details?id=" + std::string(engine::Platform::PackageId());
    const std::string web(MenuLinks::Address(MenuLinks::Page::StoreWeb));
    const std::string mail = "mailto:" + std::string(MenuLinks::FeedbackAddress()) +
                             "?subject=Brindlecote%3A%200%20stars%20feedback&body=";
    struct Case {
        int stars;
        std::function<bool(const std::string&)> opens;
        std::vector<std::string> tried;
        bool sent;
    };
    const auto all = [](const std::string&) { return true; };
    // Refuses mailto: and market: addresses, which forces the step to the store's web page.
    const auto onlyWeb = [](const std::string& url) { return url.starts_with("https://"); };
    const auto none = [](const std::string&) { return false; };
    const Case cases[] = {
        {0, all, {mail}, true},             // no star chosen: a mail about 0 stars
        {5, all, {market}, true},           // five: the store app, never the mail
        {5, onlyWeb, {market, web}, true},  // no store app (a desktop): its web page
        {3,
         onlyWeb,
         {"mailto:" + std::string(MenuLinks::FeedbackAddress()) +
              "?subject=Brindlecote%3A%203%20stars%20feedback&body=",
          web},
         true},                           // no mail program either
        {5, none, {market, web}, false},  // nothing opened: not sent
    };
    for (const Case& c : cases) {
        nighttest::TraceLog trace;
        opens = c.opens;
        opened.clear();
        OpenPaper(4);
        // With 0 there is no star to tap. That case comes first, before any pass has chosen a
        // rating.
        if (c.stars > 0) Tap("Star" + std::to_string(c.stars));
        Tap("SendFeedback");
        EXPECT_EQ(c.tried, opened) << c.stars << " stars";
        const auto rates = trace.Analytics("Rate");
        ASSERT_FALSE(rates.empty());
        EXPECT_EQ(c.stars, rates.back()["stars"]);
        EXPECT_EQ(c.sent, rates.back()["sent"]) << c.stars << " stars";
        // Spaces in the address must be written as %20. In a mailto: address a plus sign is a
        // literal plus, so it would show up in the subject.
        EXPECT_EQ(std::string::npos, opened.front().find('+'));
    }
}

}  // namespace
