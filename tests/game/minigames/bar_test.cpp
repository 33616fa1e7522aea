// The bar game in its real scene: walking, serving, the stock, the exit and its one or two videos.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/physics2d/Collider2D.h"
#include "engine/resources/temp_assets.h"
#include "engine/sprites/Animator.h"
#include "game/minigames/bar/BarContent.h"
#include "game/minigames/bar/Bartender.h"
#include "game/minigames/bar/Customers.h"
#include "game/minigames/minigame_fixture.h"

namespace {

using engine::Input;
using MiniGame3::Product;

// Plays the bar scene through its buttons and keys, with customers the tests place themselves, so
// that who stands where and wants what does not depend on the regular arrivals. Results are read
// from the labels, from Bert's list of customers in reach and from the trace.
class BarGame : public minigametest::MiniGameTest {
  protected:
    // Loads the scene afresh and runs one frame before handing out Bert's controller. The
    // reference belongs to that scene and must not be used after it has been left.
    MiniGame3::BertController& Start() {
        LoadScene("MiniGame3");
        Frames(1);
        return Get<MiniGame3::BertController>("Bert");
    }
    // A customer who wants `product`, standing at x (Bert's own x unless given).
    static engine::GameObject& Customer(Product product, std::optional<float> x = {}) {
        // Built like a customer of the game as far as serving needs it: a root that is placed on
        // the bar, and a child with the tag, the collider and the wish. The product is captured by
        // value, so the builder does not depend on this call's arguments.
        engine::Prefab prefab{"TestCustomer", [product](engine::GameObject& root) {
                                  auto& trigger = root.scene().Create("Trigger", &root);
                                  trigger.tag = "Customer";
                                  trigger.AddComponent<engine::BoxCollider2D>().size = {1, 6};
                                  trigger.AddComponent<MiniGame3::Customer>(product);
                              }};
        auto& o = engine::SceneManager::Current()->Instantiate(prefab);
        // Counts on through the whole run and is not reset between tests, so the names tell
        // customers apart in the trace. Compare with the name of the returned object, never with a
        // fixed number.
        static int count = 0;
        o.name = "TestCustomer" + std::to_string(++count);
        // Without an x the customer appears where Bert stands and is in his reach as soon as the
        // contact is noticed.
        o.SetPosition({x ? *x : Find("Bert").position().x, 0});
        return o;
    }
    static bool ButtonsShown() { return Find("ProductButtons").activeSelf(); }
    // Taps the button on the screen, so the product buttons have to be showing, which needs a
    // customer in reach.
    static void Give(Product product) {
        Tap(product == Product::Beer ? "ProductButtons/BeerButton" : "ProductButtons/SodaButton");
    }
    // A customer comes to Bert and is handed `given`.
    static void Serve(Product wanted, Product given) {
        Customer(wanted);
        // The frame lets the contact between Bert and the customer be noticed. Until then he is
        // not on Bert's list and the buttons are not shown.
        Frames(1);
        Give(given);
    }
    static std::string Label(const std::string& name) { return Get<engine::Text>(name).text(); }
    // Holds a walking button until the scene changes or `seconds` pass.
    static void HoldUntilSceneChanges(const std::string& button, double seconds) {
        // The pointer goes to the button before it is pressed, as a press elsewhere would not walk
        // Bert. It is released at the end even if the time runs out, so the next pass does not
        // begin with a held button.
        Input::PointerMove(*engine::ui::ScreenPointOf(Find(button)));
        Input::PointerDown();
        RunUntil([] { return SceneName() != "MiniGame3"; }, seconds);
        Input::PointerUp();
    }
};

TEST_F(BarGame, TheStartShowsTheStockAndCustomersComeEveryThreeSeconds) {
    nighttest::TraceLog trace;
    auto& bert = Start();
    EXPECT_EQ(Label("BeerText"), "10");
    EXPECT_EQ(Label("SodaText"), "10");
    EXPECT_EQ(Label("CoinsText"), "0");
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(bert.activeCustomers.empty());
    // Arrivals fall at 3, 6 and 9 seconds. The extra tenth lets the third one in, and the fourth
    // would come at 12.
    Seconds(9.1);
    const auto customers = trace.Events("customer");
    ASSERT_EQ(customers.size(), 3u);
    EXPECT_NEAR(customers[0]["t"].get<double>(), 3.0, 0.02);
    EXPECT_NEAR(customers[2]["t"].get<double>() - customers[1]["t"].get<double>(), 3.0, 0.02);
    const auto content = MiniGame3::LoadBarContent();
    for (auto& c : customers) {
        EXPECT_GE(c["x"].get<double>(), content.minX);
        EXPECT_LE(c["x"].get<double>(), content.maxX);
    }
    EXPECT_EQ(trace.Analytics("Mini Game Started").at(0)["game"], 3);
}

TEST_F(BarGame, BertWalksOnlyWhileAButtonIsHeldAndStaysOnTheBar) {
    auto& bert = Start();
    auto& animator = Get<engine::Animator>("Bert");
    const float speed = bert.moveSpeed;
    // The pointer resting over a button, as a hovering mouse or a lifted finger leaves it: he stands.
    Input::PointerMove(*engine::ui::ScreenPointOf(Find("RightButton")));
    // A whole second is given so that even slow walking would show.
    Seconds(1);
    EXPECT_EQ(Find("Bert").position().x, 0);
    EXPECT_FALSE(animator.GetBool("IsMoving"));
    Input::PointerDown();
    Seconds(1);
    // He starts at x 0, so after one second he has covered his speed in units.
    EXPECT_NEAR(Find("Bert").position().x, speed, 0.1);
    EXPECT_TRUE(animator.GetBool("IsMoving"));
    Seconds(10);
    // Compared exactly, because at the end of the bar his position is set to maxX and does not
    // just come close to it.
    EXPECT_EQ(Find("Bert").position().x, bert.maxX) << "not off the end of the bar";
    Input::PointerUp();
    Frames(1);
    EXPECT_FALSE(animator.GetBool("IsMoving"));
    // The sign of the horizontal scale is the way he faces: positive is right, negative left.
    EXPECT_GT(Find("Bert").transform.localScale.x, 0) << "he keeps facing right";
    // Held outside both buttons: he stands and keeps his facing.
    Input::PointerMove({960, 500});
    Input::PointerDown();
    Seconds(1);
    EXPECT_EQ(Find("Bert").position().x, bert.maxX);
    Input::PointerUp();
    // The arrow key walks him back and turns him round.
    Input::KeyDown("Left");
    Seconds(1);
    Input::KeyUp("Left");
    Frames(1);
    // One second back from the end of the bar, so he should stand one second's walk short of maxX.
    EXPECT_NEAR(Find("Bert").position().x, bert.maxX - speed, 0.1);
    EXPECT_LT(Find("Bert").transform.localScale.x, 0);
}

TEST_F(BarGame, ServingUsesTheProductAndOnlyTheRightOneEarnsACoin) {
    nighttest::TraceLog trace;
    auto& bert = Start();
    // The customer wants beer and gets soda: the soda is used up and he leaves all the same, but
    // no coin is earned.
    Serve(Product::Beer, Product::Soda);
    EXPECT_EQ(Label("SodaText"), "9");
    EXPECT_EQ(Label("BeerText"), "10");
    EXPECT_EQ(Label("CoinsText"), "0");
    EXPECT_TRUE(bert.activeCustomers.empty()) << "the customer left";
    EXPECT_FALSE(ButtonsShown());
    Serve(Product::Beer, Product::Beer);
    EXPECT_EQ(Label("BeerText"), "9");
    EXPECT_EQ(Label("CoinsText"), "1");
    const auto serves = trace.Events("serve");
    ASSERT_EQ(serves.size(), 2u);
    EXPECT_EQ(serves[0]["coin"], false);
    EXPECT_EQ(serves[1]["coin"], true);
}

// Uses up the ten beers and leaves the soda whole, so there is still something to serve. Asking
// for beer then changes nothing, while a soda, though not what he wants, is taken from the stock
// and sends him away.
TEST_F(BarGame, AnEmptyProductIsNotServedAndTheCustomerStays) {
    auto& bert = Start();
    for (int i = 0; i < 10; ++i) Serve(Product::Beer, Product::Beer);
    EXPECT_EQ(Label("BeerText"), "0");
    Customer(Product::Beer);
    Frames(1);
    Give(Product::Beer);
    EXPECT_EQ(bert.activeCustomers.size(), 1u) << "no beer: the customer stays";
    EXPECT_TRUE(ButtonsShown());
    Give(Product::Soda);
    EXPECT_EQ(Label("SodaText"), "9");
    EXPECT_TRUE(bert.activeCustomers.empty());
}

TEST_F(BarGame, TheFirstInReachIsServedAndTheButtonsStayUntilBothHaveLeft) {
    nighttest::TraceLog trace;
    auto& bert = Start();
    // The two arrive a frame apart, which fixes their order on Bert's list.
    const std::string first = Customer(Product::Soda).name;
    Frames(1);
    const std::string second = Customer(Product::Beer).name;
    Frames(1);
    ASSERT_EQ(bert.activeCustomers.size(), 2u);
    // Beer would suit the second customer, but it goes to the first, who wants soda, and earns
    // nothing. Customers are served by their order, not by what they want.
    Give(Product::Beer);
    EXPECT_EQ(trace.Events("serve").at(0)["customer"], first);
    EXPECT_EQ(trace.Events("serve").at(0)["coin"], false);
    EXPECT_TRUE(ButtonsShown());
    Give(Product::Beer);
    EXPECT_EQ(trace.Events("serve").at(1)["customer"], second);
    EXPECT_FALSE(ButtonsShown());
}

TEST_F(BarGame, TwoServesInOneFrameGoToTwoCustomersOrToOne) {
    // Two fingers on the buttons in one frame: each serve takes its customer off the list at once.
    auto& bert = Start();
    Customer(Product::Beer);
    Customer(Product::Beer);
    Frames(1);
    // Called directly, because taps would not put both serves into the same frame.
    bert.GiveBeer();
    bert.GiveBeer();
    Frames(1);
    EXPECT_EQ(Label("BeerText"), "8");
    EXPECT_EQ(Label("CoinsText"), "2");
    Customer(Product::Soda);
    Frames(1);
    bert.GiveSoda();
    // Finds the list already empty, so nothing is taken from the stock: the soda goes from 10 to 9
    // and not to 8.
    bert.GiveSoda();
    Frames(1);
    EXPECT_EQ(Label("SodaText"), "9") << "one customer, one soda";
    EXPECT_TRUE(bert.activeCustomers.empty());
}

TEST_F(BarGame, TheLastProductOpensTheExitStopsTheCustomersAndServesNoMore) {
    nighttest::TraceLog trace;
    auto& bert = Start();
    for (int i = 0; i < 10; ++i) Serve(Product::Beer, Product::Beer);
    // Ten beers and nine sodas leave one product, and the exit has to stay shut until that one is
    // served too.
    for (int i = 0; i < 9; ++i) Serve(Product::Soda, Product::Soda);
    EXPECT_FALSE(Find("Exit").activeSelf());
    Customer(Product::Soda, 5.0f);  // waits further along the bar
    Serve(Product::Soda, Product::Soda);
    EXPECT_TRUE(Find("Exit").activeSelf());
    EXPECT_TRUE(Find("ExitHint").activeSelf());
    // Counted after the last serve. Ten seconds would bring three more arrivals at the usual pace,
    // so an unchanged number means they have stopped.
    const std::size_t arrivals = trace.Events("customer").size();
    Seconds(10);
    EXPECT_EQ(trace.Events("customer").size(), arrivals) << "nobody comes any more";
    // Puts Bert beside the waiting customer at once, keeping his own height.
    Find("Bert").SetPosition({5.0f, Find("Bert").position().y});
    Frames(1);
    EXPECT_TRUE(ButtonsShown()) << "the buttons still show at a customer left at the bar";
    Give(Product::Soda);
    EXPECT_EQ(bert.activeCustomers.size(), 1u) << "but there is nothing left to serve";
    EXPECT_EQ(Label("CoinsText"), "20");
}

TEST_F(BarGame, OnlyAPerfectGameShowsTheSecondVideo) {
    struct Case {
        int wrong;
        std::vector<std::string> videos;
    };
    const Case cases[] = {
        {0, {"Cutscenes/bar_end", "Cutscenes/bar_perfect"}},
        {1, {"Cutscenes/bar_end"}},
    };
    for (const Case& c : cases) {
        nighttest::TraceLog trace;
        Start();
        // Mistakes come in pairs so that both stocks still end at 0 and the exit opens. With one
        // wrong, the first beer customer gets a soda, which leaves 1 beer and 9 sodas. The next
        // nine customers take the sodas and the tenth gets the last beer. That makes 18 coins
        // instead of 20.
        for (int i = 0; i < 10; ++i) Serve(Product::Beer, i < c.wrong ? Product::Soda : Product::Beer);
        for (int i = 0; i < 10; ++i) Serve(Product::Soda, i < 10 - c.wrong ? Product::Soda : Product::Beer);
        EXPECT_EQ(Label("CoinsText"), std::to_string(20 - 2 * c.wrong));
        // Out through the exit, and in and out again while the video scene loads: one exit.
        HoldUntilSceneChanges("RightButton", 10);
        ASSERT_EQ(SceneName(), "VideoScene");
        // The limit has to cover loading and playing two videos in the perfect case.
        ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 40));
        std::vector<std::string> videos;
        for (auto& e : trace.Events("video"))
            if (e["state"] == "play") videos.push_back(e["clip"]);
        EXPECT_EQ(videos, c.videos) << c.wrong;
        // Each video is a VideoScene of its own, so a perfect game passes through that scene twice
        // before the menu.
        std::vector<std::string> scenes{"MiniGame3"};
        for (std::size_t i = 0; i < c.videos.size(); ++i) scenes.push_back("VideoScene");
        scenes.push_back("MainMenu");
        EXPECT_EQ(Scenes(trace), scenes);
        auto names = AnalyticsNames(trace);
        // The main menu reports its own opening. That is removed so the list holds just the game's
        // start and its single completion.
        std::erase(names, "Main Menu Open");
        EXPECT_EQ(names, (std::vector<std::string>{"Mini Game Started", "Mini Game Completed"}));
        EXPECT_EQ(trace.Analytics("Mini Game Completed").at(0)["game"], 3);
        EXPECT_EQ(trace.Events("minigame_end").at(0)["perfect"], c.wrong == 0);
    }
}

TEST_F(BarGame, ABarThatCannotBeWonIsNamedAndTheShippedValuesStandIn) {
    // A BarContent made without a file holds the shipped values, which serve as the expected
    // fallback below.
    const MiniGame3::BarContent shipped;
    // The numbers are a piece of JSON put into an otherwise valid file. The problem is the
    // beginning of the message expected, and the last three fields are the values that must be in
    // force afterwards.
    struct Case {
        const char* numbers;
        const char* problem;  // empty: none
        float minX, maxX, barEnds;
    };
    const Case cases[] = {
        {R"("barEnds": 7.3)", "", shipped.minX, shipped.maxX, 7.3f},
        {R"("barEnds": 7.1, "minX": -2, "maxX": 4)", "", -2, 4, 7.1f},
        // The back door at 7.9 can never be reached.
        {R"("barEnds": 5)", "bar.json: barEnds: 5 keeps Bert from the back door", shipped.minX, shipped.maxX,
         shipped.barEnds},
        // Inside out: every customer would stand at one place.
        {R"("minX": 3, "maxX": -3)", "bar.json: minX: 'minX' 3 is greater than 'maxX' -3", shipped.minX,
         shipped.maxX, shipped.barEnds},
        // Customers where Bert cannot serve them.
        {R"("minX": -20, "maxX": 20)", "bar.json: minX: customers from -20 to 20 would stand beyond",
         shipped.minX, shipped.maxX, shipped.barEnds},
    };
    for (const Case& c : cases) {
        // One valid customer is added so that the list of customers raises no problem of its own,
        // and the single problem counted below comes from the numbers.
        const std::string text = std::string("{") + c.numbers +
                                 R"(, "customers": [{"name": "A", "sprite": "Images/x", "wants": "Beer"}]})";
        // Reads the text without looking for the customer's picture, so Images/x does not have to
        // exist here. LoadBarContent is what reports a missing picture.
        const auto content = MiniGame3::ParseBarContent(text, "bar.json");
        if (*c.problem) {
            ASSERT_EQ(content.problems.size(), 1u) << c.numbers;
            EXPECT_TRUE(content.problems[0].starts_with(c.problem)) << content.problems[0];
        } else {
            EXPECT_TRUE(content.problems.empty()) << c.numbers << ": " << content.problems.at(0);
        }
        // A rejected set falls back as a whole: with -20 to 20, both limits return to the shipped
        // ones, not just the one beyond reach.
        EXPECT_EQ(content.minX, c.minX) << c.numbers;
        EXPECT_EQ(content.maxX, c.maxX) << c.numbers;
        EXPECT_EQ(content.barEnds, c.barEnds) << c.numbers;
    }
    // What stands in is what ships.
    const auto file = MiniGame3::LoadBarContent();
    EXPECT_TRUE(file.problems.empty());
    // Ties the file to the defaults in the code, so changing one without the other fails here.
    EXPECT_EQ(std::tie(file.minX, file.maxX, file.barEnds, file.moveSpeed),
              std::tie(shipped.minX, shipped.maxX, shipped.barEnds, shipped.moveSpeed));
}

TEST_F(BarGame, ACustomerWhosePictureIsMissingIsNamedAndNeverComes) {
    // Must be in place before the content is loaded. It holds the bar's file and no pictures, so
    // the customer is well formed and fails on his picture alone.
    enginetest::TempAssets assets;
    assets.Write("data/bar.json",
                 R"({"customers": [{"name": "Ghost", "sprite": "Images/nobody", "wants": "Beer"}]})");
    const auto content = MiniGame3::LoadBarContent();
    EXPECT_TRUE(content.customers.empty());
    EXPECT_TRUE(Warned("bar.json: customers[0]: the picture Images/nobody is missing"));
}

// Two kinds of damage at once: a wish the bar does not sell, which leaves no customer to send in,
// and a picture file cut off in its first tag. The scene still has to run, say that it has no
// content, and let the player out.
TEST_F(BarGame, WithoutCustomersOrWithADamagedPictureTheSceneWarnsAndCanBeLeft) {
    enginetest::TempAssets assets;
    assets.Write("data/bar.json",
                 R"({"customers": [{"name": "Ghost", "sprite": "Images/x", "wants": "Wine"}]})");
    assets.Write("images/MiniGames/Bar/Bert.svg", "<svg width=");
    Start();
    // Long enough for three arrivals if there were a customer to send.
    Seconds(10);
    EXPECT_TRUE(Warned("bar.json: customers[0]: 'wants' must be \"Beer\" or \"Soda\""));
    EXPECT_TRUE(Warned("no customer templates"));
    EXPECT_TRUE(Warned("Bert.svg"));
    EXPECT_TRUE(engine::SceneManager::Current()->FindWithTag("Customer").empty());
    EXPECT_TRUE(Find("NoContentText").activeSelf());
    // Held for one frame and then released, so the scene sees a complete key press. The frame
    // after it lets the change to the menu take place.
    Input::KeyDown("Escape");
    Frames(1);
    Input::KeyUp("Escape");
    Frames(1);
    EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
