// The catch game in its real scene: points, the end at 3000, the steering and the content data.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics2d/Collider2D.h"
#include "engine/resources/temp_assets.h"
#include "game/minigames/catch/CatchContent.h"
#include "game/minigames/catch/Catcher.h"
#include "game/minigames/catch/GameController.h"
#include "game/minigames/catch/Items.h"
#include "game/minigames/minigame_fixture.h"

namespace {

using engine::Input;

// Plays the catch game in its loaded scene and reads the results from a trace of events, the
// current scene's name, object positions and logged warnings. A typical test loads "MiniGame1",
// runs a frame, sets the points or places items through the helpers here, then runs more frames so
// that contacts, steering and scene changes take effect. Further tests feed JSON to the content
// parser or loader and compare the surviving items and the reported problems. A trace has to exist
// before the events it is meant to count, so it is created ahead of the action.
class CatchGame : public minigametest::MiniGameTest {
  protected:
    // An item worth `points` dropped onto Bert's tray; it is caught at the next contact stage.
    static void DropOnTray(int points) {
        // The fall speed is zeroed so the item stays where it is placed, which makes the frame of
        // contact predictable. The points are captured by value, so the builder does not depend on
        // the caller's variable.
        engine::Prefab item{"TestItem", [points](engine::GameObject& root) {
                                root.tag = "FallingItem";
                                root.AddComponent<engine::BoxCollider2D>().size = {0.5f, 0.5f};
                                root.AddComponent<MiniGame1::FallingItem>(points).fallSpeed = 0;
                            }};
        engine::GameObject& o = engine::SceneManager::Current()->Instantiate(item);
        // The offset is taken from Bert's position at this moment, so a test that moves him must
        // do so before dropping the item.
        o.SetPosition(Find("Bert").position() + engine::Vec2{0, 0.8f});
    }
    static MiniGame1::GameController& Controller() {
        return Get<MiniGame1::GameController>("GameController");
    }
};

// Reloads the scene for each case, so points and items do not carry over. Reaching 3000 exactly
// counts as the end: 2900 + 100 finishes the game, while 100 - 150 leaves -50, since the total is
// not held at zero.
TEST_F(CatchGame, CatchesAddTheirPointsWhateverTheSignAndThreeThousandEndsTheGameOnce) {
    struct Case {
        int start;
        std::vector<int> caughtInOneFrame;
        int points;
        bool ends;
    };
    const Case cases[] = {
        {0, {100}, 100, false},    {100, {-150}, -50, false},      {2950, {100}, 3050, true},
        {2900, {100}, 3000, true}, {2950, {100, 100}, 3150, true},  // two items in one frame: one end, one
                                                                    // analytics event
    };
    for (const Case& c : cases) {
        nighttest::TraceLog trace;
        LoadScene("MiniGame1");
        Frames(1);
        Controller().SetPoints(c.start);
        for (int p : c.caughtInOneFrame) DropOnTray(p);
        Frames(1);  // the catches, and at 3000 the video scene at the end of this frame
        // The last event is the one compared, because setting the start value or an earlier catch
        // in the same frame may have reported points too. With two items from 2950 the final total
        // is 3150.
        const auto points = trace.Events("points");
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.back()["points"], c.points) << c.start;
        const auto texts = trace.Events("text");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back()["object"], "PointsText");
        EXPECT_EQ(texts.back()["text"], std::to_string(c.points));
        EXPECT_EQ(trace.Events("catch").size(), c.caughtInOneFrame.size());
        EXPECT_EQ(trace.Analytics("Mini Game Completed").size(), c.ends ? 1u : 0u) << c.start;
        EXPECT_EQ(trace.Events("minigame_end").size(), c.ends ? 1u : 0u) << c.start;
        EXPECT_EQ(SceneName(), c.ends ? "VideoScene" : "MiniGame1") << c.start;
    }
}

TEST_F(CatchGame, TheEndPlaysTheVideoThenTheMainMenuWithTheAnalyticsInOrder) {
    nighttest::TraceLog trace;
    LoadScene("MiniGame1");
    Frames(1);
    Controller().SetPoints(2950);
    DropOnTray(100);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 30));
    EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"MiniGame1", "VideoScene", "MainMenu"}));
    const auto videos = trace.Events("video");
    ASSERT_FALSE(videos.empty());
    EXPECT_EQ(videos.front()["clip"], "Cutscenes/catch_end");
    auto names = AnalyticsNames(trace);
    // The menu reports its own opening once the video is over; that name is dropped so the
    // comparison covers just the mini-game's events and their order.
    names.erase(std::remove(names.begin(), names.end(), "Main Menu Open"), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mini Game Started", "Mini Game Completed"}));
    EXPECT_EQ(trace.Analytics("Mini Game Started").at(0)["game"], 1);
    EXPECT_EQ(trace.Analytics("Mini Game Completed").at(0)["game"], 1);
}

TEST_F(CatchGame, APointsSubscriberOfAnEarlierGameHearsNothingOfTheNext) {
    LoadScene("MiniGame1");
    int heard = 0;
    // The subscription is held in a variable through the second load, so the silence checked below
    // cannot come from the handle having been destroyed. The counter is declared first and
    // therefore outlives the callback that refers to it.
    auto old = MiniGame1::GameController::OnPointsChanged().Subscribe([&](int) { ++heard; });
    LoadScene("MiniGame1");
    Frames(1);
    Controller().SetPoints(50);
    EXPECT_EQ(heard, 0);
}

TEST_F(CatchGame, TheHalvesOfTheScreenAreTestedInTheWindowsOwnPixels) {
    struct Case {
        int width, height;
        float pixelX;
        float direction;
    };
    // The pairs sit on either side of half the width, and the middle pixel belongs to the right:
    // 1080 / 2 = 540, so 539 steers left (-1) and 540 steers right (1).
    const Case cases[] = {
        {1080, 1920, 539, -1},  {1080, 1920, 540, 1},   // a phone held upright, 1080 wide
        {3840, 2160, 1919, -1}, {3840, 2160, 1920, 1},  // a high-density window
        {1366, 768, 682, -1},   {1366, 768, 683, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniGame1::TouchInputController::DirectionOfPointer(c.pixelX, c.width), c.direction);
        LoadScene("MiniGame1");
        // The size is set before the pointer is converted, because the canvas position of a pixel
        // depends on the window it lies in.
        Input::SetScreenSize(c.width, c.height);
        Input::PointerMove(Input::PixelsToCanvas({c.pixelX, float(c.height) / 2}));
        Input::PointerDown();
        Frames(1);
        EXPECT_EQ(Get<MiniGame1::TouchInputController>("Bert").direction(), c.direction)
            << c.width << " wide, pointer at " << c.pixelX;
        Input::PointerUp();
        Frames(1);
        EXPECT_EQ(Get<MiniGame1::TouchInputController>("Bert").direction(), 0);
        Input::Reset();
    }
}

// The distances imply 5 units per second: half a second gives 2.5, and three more seconds would
// reach 17.5 if the edge at 5 did not stop him. One second to the left then brings him from 5 back
// to 0.
TEST_F(CatchGame, BertWalksWhileHeldAndStopsAtTheEdgesOfTheField) {
    LoadScene("MiniGame1");
    auto& bert = Find("Bert");
    Input::PointerMove({1700, 600});
    Input::PointerDown();
    Seconds(0.5);
    EXPECT_NEAR(bert.position().x, 2.5, 0.1);
    Seconds(3);
    EXPECT_EQ(bert.position().x, 5.0f);
    Input::PointerUp();
    Input::KeyDown("Left");
    Seconds(1);
    EXPECT_NEAR(bert.position().x, 0.0, 0.1);
    Input::KeyUp("Left");
    Seconds(1);
    EXPECT_NEAR(bert.position().x, 0.0, 0.1) << "he stands when nothing is held";
    // Holding the Back button, on the left half, is no steering.
    Input::PointerMove(*engine::ui::ScreenPointOf(Find("BackButton")));
    Input::PointerDown();
    // If the button press steered, a second of walking left would put him near -5 instead of 0.
    // The pointer stays down here; the fixture's teardown resets the input.
    Seconds(1);
    EXPECT_NEAR(bert.position().x, 0.0, 0.1);
}

TEST_F(CatchGame, AnItemVanishesOnlyOnceBelowTheField) {
    LoadScene("MiniGame1");
    Frames(1);
    // The limit itself is still inside: an item at exactly -6 stays, one at -6.01 is missed. The
    // first item remains in the scene during the second pass, so the single miss expected there
    // also shows that it has not gone.
    for (float y : {-6.0f, -6.01f}) {
        nighttest::TraceLog trace;
        engine::Prefab item{"Still", [](engine::GameObject& root) {
                                root.tag = "FallingItem";
                                root.AddComponent<MiniGame1::FallingItem>(100).fallSpeed = 0;
                            }};
        auto& o = engine::SceneManager::Current()->Instantiate(item);
        // At x = 7 the item is beyond Bert's furthest reach of 5, and it has no collider, so a
        // catch cannot interfere.
        o.SetPosition({7, y});
        Frames(2);
        EXPECT_EQ(trace.Events("catch_miss").size(), y < -6 ? 1u : 0u) << y;
    }
}

TEST_F(CatchGame, AnItemThatLeavesTheFieldOnTheTrayIsMissedNotCaught) {
    // Bert's tray below the field's bottom: the frame the item goes out, it also touches him.
    nighttest::TraceLog trace;
    LoadScene("MiniGame1");
    Frames(1);
    engine::GameObject& bert = Find("Bert");
    // The tray offset of 0.8 puts the item at -6.81 + 0.8 = -6.01, just past the limit of -6,
    // while it still overlaps him. The miss must win over the contact, leaving the points at 0.
    bert.SetPosition({bert.position().x, -6.81f});
    DropOnTray(100);
    Frames(2);
    EXPECT_EQ(trace.Events("catch_miss").size(), 1u);
    EXPECT_TRUE(trace.Events("catch").empty());
    EXPECT_EQ(Controller().Points(), 0);
}

TEST_F(CatchGame, ItemsFallAtTheContentsPaceFromAboveTheField) {
    nighttest::TraceLog trace;
    engine::Random::Seed(5);
    LoadScene("MiniGame1");
    const auto content = MiniGame1::LoadCatchContent();
    ASSERT_FALSE(content.items.empty());
    // The extra tenth of a second lets the third spawn happen without reaching the fourth. The
    // first comes after a full interval, not at load.
    Seconds(content.spawnInterval * 3 + 0.1);
    const auto spawns = trace.Events("catch_spawn");
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_NEAR(spawns[0]["t"].get<double>(), content.spawnInterval, 0.02);
    for (auto& s : spawns) EXPECT_LE(std::abs(s["x"].get<double>()), 5.0);
    const auto items = engine::SceneManager::Current()->FindWithTag("FallingItem");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_GT(items.back()->position().y, 5.0f) << "the newest item is still above the visible field";
    // The oldest item has been falling for two intervals plus the extra 0.1 s, starting from
    // height 6; that last stretch is counted at 2 units per second.
    EXPECT_NEAR(items.front()->position().y, 6 - 2 * content.fallSpeed * content.spawnInterval - 0.1 * 2,
                0.05);
}

TEST_F(CatchGame, TheContentsFaultsAreNamedAndSkipped) {
    const auto content = MiniGame1::ParseCatchContent(R"({"spawnInterval": -1, "items": [
        {"name": "Cake", "sprite": "Images/MiniGames/Catch/cake", "points": 250},
        {"name": "", "sprite": "Images/x", "points": 1},
        {"name": "Far", "sprite": "../secret", "points": 1},
        {"name": "Half", "sprite": "Images/x", "points": 1.5},
        {"name": "Big", "sprite": "Images/x", "points": 1, "size": [0, 3]},
        7]})",
                                                      "catch.json");
    ASSERT_EQ(content.items.size(), 1u);
    EXPECT_EQ(content.items[0].name, "Cake");
    EXPECT_EQ(content.spawnInterval, MiniGame1::CatchContent{}.spawnInterval);
    // One problem for the interval and one for each of the five bad entries. The reported index is
    // the position in the source list, counting the accepted cake at 0, so the bad sprite path is
    // items[2].
    ASSERT_EQ(content.problems.size(), 6u);
    EXPECT_EQ(content.problems[0], "catch.json: 'spawnInterval' must be a number from 0.1 to 60");
    EXPECT_EQ(content.problems[2], "catch.json: items[2]: 'sprite' must be a resource path under Images/");
}

// Ties the shipped JSON to the struct's default values: changing the interval or the fall speed in
// one place requires the same change in the other.
TEST_F(CatchGame, TheShippedFileIsWhatAFaultyNumberFallsBackTo) {
    const auto shipped = MiniGame1::LoadCatchContent();
    EXPECT_TRUE(shipped.problems.empty());
    EXPECT_EQ(shipped.spawnInterval, MiniGame1::CatchContent{}.spawnInterval);
    EXPECT_EQ(shipped.fallSpeed, MiniGame1::CatchContent{}.fallSpeed);
}

TEST_F(CatchGame, AnItemWhosePictureIsMissingIsNamedAndNeverFalls) {
    enginetest::TempAssets assets;
    // The cake needs a real picture among the temporary assets, otherwise it would be dropped
    // along with the ghost and the list would be empty.
    assets.Write("images/MiniGames/Catch/cake.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    assets.Write("data/catch.json", R"({"items": [
        {"name": "Ghost", "sprite": "Images/MiniGames/Catch/nothing", "points": 1000},
        {"name": "Cake", "sprite": "Images/MiniGames/Catch/cake", "points": 250}]})");
    const auto content = MiniGame1::LoadCatchContent();
    ASSERT_EQ(content.items.size(), 1u);
    EXPECT_EQ(content.items[0].name, "Cake");
    EXPECT_TRUE(Warned("catch.json: items[0]: the picture Images/MiniGames/Catch/nothing is missing"));
}

TEST_F(CatchGame, WithoutItemsOrWithADamagedPictureTheSceneWarnsAndCanBeLeft) {
    // Three ways to end up with no items: an empty list, text that does not parse, and an entry
    // whose picture is not among the assets written below.
    for (const char* data :
         {R"({"items": []})", "{ not json",
          R"({"items": [{"name": "Ghost", "sprite": "Images/MiniGames/Catch/cake", "points": 9}]})"}) {
        enginetest::TempAssets assets;
        assets.Write("data/catch.json", data);
        assets.Write("images/MiniGames/Catch/Bert.svg", "<svg this is not");
        // Warnings gather over the whole test, so without this an earlier case's messages could
        // satisfy the checks of a later one.
        warnings.clear();
        LoadScene("MiniGame1");
        Seconds(10);
        EXPECT_TRUE(engine::SceneManager::Current()->FindWithTag("FallingItem").empty());
        EXPECT_TRUE(Find("NoContentText").activeSelf()) << data;
        EXPECT_TRUE(Warned("catch.json")) << data;
        EXPECT_TRUE(Warned("Bert.svg")) << data;
        Tap("BackButton");
        Frames(1);
        EXPECT_EQ(SceneName(), "MainMenu") << data;
    }
}

}  // namespace
