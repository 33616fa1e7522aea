// The rotating puzzle in its real scene: the deal, the turns, taps on a turning tile, the win.
#include "game/minigames/puzzle/Puzzle.h"

#include <gtest/gtest.h>

#include "engine/resources/temp_assets.h"
#include "game/minigames/Content.h"
#include "game/minigames/minigame_fixture.h"
#include "game/minigames/puzzle/PuzzleContent.h"

namespace {

using engine::Input;
using MiniGame2::RotatedImage;

class PuzzleGame : public minigametest::MiniGameTest {
  protected:
    // The scene after its first frame, its tiles dealt.
    static MiniGame2::Puzzle& Start() {
        LoadScene("MiniGame2");
        Frames(1);
        return Get<MiniGame2::Puzzle>("Puzzle");
    }
    // Deals the tiles these states instead of the random ones.
    static void Deal(MiniGame2::Puzzle& puzzle, const std::vector<int>& states) {
        for (std::size_t i = 0; i < puzzle.ppuzzlePieces.size(); ++i)
            puzzle.ppuzzlePieces[i]->Init(nullptr, states[i % states.size()], puzzle);
    }
    // Taps a tile and lets its turn finish.
    static void Turn(int tile) {
        Tap("Tile" + std::to_string(tile));
        Frames(10);
    }
    // The turns heard (the room's tone under the game is no tile's).
    static std::size_t TileSounds(const nighttest::TraceLog& trace) {
        std::size_t n = 0;
        for (auto& e : trace.Events("sound")) n += e["clip"] == "Audio/minigames/tile_turn" ? 1 : 0;
        return n;
    }
};

TEST_F(PuzzleGame, TilesAreDealtAtRestAtTheirQuarterTurns) {
    engine::Random::Seed(11);
    auto& puzzle = Start();
    ASSERT_EQ(puzzle.ppuzzlePieces.size(), 9u);
    int turned = 0;
    for (RotatedImage* piece : puzzle.ppuzzlePieces) {
        EXPECT_EQ(piece->gameObject().transform.localRotation, float(piece->State()) * 90);
        EXPECT_FALSE(piece->isRotating);
        turned += piece->State() != 0;
    }
    EXPECT_GT(turned, 0);
    // Side by side, row by row, in the order of the pictures.
    EXPECT_LT(engine::ui::ScreenPointOf(Find("Tile0"))->x, engine::ui::ScreenPointOf(Find("Tile1"))->x);
    EXPECT_LT(engine::ui::ScreenPointOf(Find("Tile0"))->y, engine::ui::ScreenPointOf(Find("Tile3"))->y);
}

TEST_F(PuzzleGame, ATurnIsNineFramesOfTenDegreesAndTheStateChangesAtItsStart) {
    struct Case {
        int dealt, taps;
    };
    const Case cases[] = {{3, 1}, {2, 2}, {1, 3}};
    for (const Case& c : cases) {
        nighttest::TraceLog trace;
        auto& puzzle = Start();
        Deal(puzzle, {2});
        puzzle.ppuzzlePieces[4]->Init(nullptr, c.dealt, puzzle);
        RotatedImage& piece = *puzzle.ppuzzlePieces[4];
        for (int tap = 0; tap < c.taps; ++tap) {
            const float from = piece.gameObject().transform.localRotation;
            Input::PointerMove(*engine::ui::ScreenPointOf(piece.gameObject()));
            Input::PointerDown();
            Input::PointerUp();
            Frames(1);
            EXPECT_EQ(piece.State(), (c.dealt + tap + 1) % 4) << "at the start of the turn";
            int frames = 1;
            while (piece.isRotating && frames < 30) {
                EXPECT_NEAR(piece.gameObject().transform.localRotation, from + 10.0f * float(frames), 0.01);
                Frames(1);
                ++frames;
            }
            EXPECT_EQ(frames, 10) << "nine frames of turning, then the snap";
            EXPECT_EQ(piece.gameObject().transform.localRotation, float(piece.State()) * 90);
        }
        EXPECT_EQ(piece.State(), 0) << c.dealt;
        EXPECT_EQ(trace.Events("tile_turn").size(), std::size_t(c.taps));
        EXPECT_EQ(TileSounds(trace), std::size_t(c.taps));
        EXPECT_TRUE(trace.Events("puzzle_solved").empty());
    }
}

TEST_F(PuzzleGame, ATapOnATurningTileDoesNothingAndPlaysNoSound) {
    nighttest::TraceLog trace;
    auto& puzzle = Start();
    Deal(puzzle, {1});
    Tap("Tile2");
    ASSERT_TRUE(puzzle.ppuzzlePieces[2]->isRotating);
    Tap("Tile2");
    Tap("Tile2");
    Frames(10);
    EXPECT_EQ(puzzle.ppuzzlePieces[2]->State(), 2);
    EXPECT_EQ(puzzle.ppuzzlePieces[2]->gameObject().transform.localRotation, 180);
    EXPECT_EQ(trace.Events("tile_turn").size(), 1u);
    EXPECT_EQ(trace.Events("tile_ignored").size(), 2u);
    EXPECT_EQ(TileSounds(trace), 1u);
    Turn(2);
    EXPECT_EQ(puzzle.ppuzzlePieces[2]->State(), 3) << "once at rest it turns again";
}

TEST_F(PuzzleGame, SolvedOnlyWhenATurnEndsUprightWithEveryOtherTileUpright) {
    // Every tile dealt upright: not solved at the start; one tile must go all the way round.
    nighttest::TraceLog trace;
    auto& puzzle = Start();
    Deal(puzzle, {0});
    Frames(2);
    for (int i = 0; i < 3; ++i) Turn(0);
    EXPECT_TRUE(trace.Events("puzzle_solved").empty());
    EXPECT_EQ(SceneName(), "MiniGame2");
    // Tile 1 turns away from upright while tile 0 comes back to it: not solved either.
    Tap("Tile0");
    Tap("Tile1");
    Frames(10);
    EXPECT_TRUE(trace.Events("puzzle_solved").empty());
    for (int i = 0; i < 3; ++i) Turn(1);
    EXPECT_EQ(trace.Events("puzzle_solved").size(), 1u);
}

TEST_F(PuzzleGame, TheWinShowsThePanelAndPlaysTheVideoThenTheMenu) {
    nighttest::TraceLog trace;
    auto& puzzle = Start();
    Deal(puzzle, {0});
    puzzle.ppuzzlePieces[8]->Init(nullptr, 3, puzzle);
    Tap("Tile8");
    Frames(8);
    EXPECT_TRUE(Find("Puzzle").activeSelf());
    Frames(1);  // the snap: solved, and the video scene at the end of this frame
    EXPECT_EQ(trace.Events("minigame_end").size(), 1u);
    bool panelShown = false, tilesHidden = false;
    for (auto& e : trace.Events("active")) {
        panelShown = panelShown || (e["object"] == "WinPanel" && e["active"] == true);
        tilesHidden = tilesHidden || (e["object"] == "Puzzle" && e["active"] == false);
    }
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(tilesHidden);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 30));
    EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"MiniGame2", "VideoScene", "MainMenu"}));
    EXPECT_EQ(trace.Events("video").at(0)["clip"], "Cutscenes/puzzle_end");
    auto names = AnalyticsNames(trace);
    std::erase(names, "Main Menu Open");
    EXPECT_EQ(names, (std::vector<std::string>{"Mini Game Started", "Mini Game Completed"}));
    EXPECT_EQ(trace.Analytics("Mini Game Completed").at(0)["game"], 2);
}

TEST_F(PuzzleGame, TheKeyboardMovesAFrameAndSpaceTurnsTheFramedTile) {
    auto& puzzle = Start();
    Deal(puzzle, {1});
    EXPECT_FALSE(Find("TileFrame").activeSelf()) << "no frame for a finger or a mouse";
    for (const char* key : {"Right", "Down", "Space"}) {
        Input::KeyDown(key);
        Frames(1);
        Input::KeyUp(key);
        Frames(1);
    }
    Frames(10);
    EXPECT_TRUE(Find("TileFrame").activeSelf());
    EXPECT_EQ(puzzle.ppuzzlePieces[4]->State(), 2);
    EXPECT_EQ(puzzle.ppuzzlePieces[0]->State(), 1);
}

TEST_F(PuzzleGame, WithoutTilesOrWithADamagedOneTheSceneWarnsAndCanBeLeft) {
    {
        enginetest::TempAssets assets;
        assets.Write("data/puzzle.json", R"({"tiles": []})");
        LoadScene("MiniGame2");
        Frames(2);
        EXPECT_TRUE(Warned("puzzle.json: tiles: no tiles"));
        EXPECT_TRUE(Find("NoContentText").activeSelf());
        Tap("BackButton");
        Frames(1);
        EXPECT_EQ(SceneName(), "MainMenu");
    }
    {
        enginetest::TempAssets assets;
        assets.Write("data/puzzle.json", R"({"columns": 2, "tiles": ["Images/a", "Images/b", "../c"]})");
        assets.Write("images/a.svg", "<svg width=\"300\" height=\"300\" viewBox=\"0 0 300 300\"></svg>");
        assets.Write("images/b.svg", "not a picture at all");
        auto& puzzle = Start();
        EXPECT_TRUE(Warned("tiles[2]"));
        EXPECT_TRUE(Warned("b.svg"));
        // A tile with no picture could never be seen upright: it is left out, and the rest is played.
        EXPECT_TRUE(Warned("puzzle.json: tiles[1]: the picture Images/b is missing or cannot be read"));
        ASSERT_EQ(puzzle.ppuzzlePieces.size(), 1u);
        Deal(puzzle, {3});
        Turn(0);
        Frames(1);
        // Solved; the ending video is missing from these assets too, so the game goes on to the menu
        // rather than into a video scene with nothing to play.
        EXPECT_TRUE(Warned("the ending video is missing"));
        EXPECT_EQ(SceneName(), "MainMenu");
    }
}

}  // namespace

// Content from outside is bounded at load: a tile nested far deeper than content goes (copying it
// would recurse past the stack) refuses the file, a list longer than any content has is cut with a
// warning, and a NUL byte (the parser stops there) is named.
TEST(PuzzleContentBounds, DeepNestingLongListsAndNulBytesAreRefusedOrCutWithAWarning) {
    std::string deep = R"({"tiles": [)";
    for (int i = 0; i < 100000; ++i) deep += '[';
    for (int i = 0; i < 100000; ++i) deep += ']';
    deep += "]}";
    std::string many = R"({"tiles": [)";
    for (int i = 0; i < 200000; ++i) many += std::string(i ? "," : "") + "\"Images/MiniGames/Puzzle/tile1\"";
    many += "]}";
    struct Case {
        const char* name;
        std::string text;
        std::size_t tiles;
        const char* problem;
    };
    const Case cases[] = {
        {"nested 100,000 deep", deep, 0,
         "puzzle.json: nests 100002 levels deep, more than the 64 content may"},
        {"200,000 tiles", many, minigames::kMaxListEntries,
         "puzzle.json: tiles: 200000 entries; only the first 1000 are read"},
        {"a NUL byte", std::string(R"({"tiles": ["Images/MiniGames/Puzzle/tile1"]})") + '\0' + "junk", 1,
         "puzzle.json: a NUL byte at byte 44: nothing after it is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = MiniGame2::ParsePuzzleContent(c.text, "puzzle.json");
        EXPECT_EQ(content.tiles.size(), c.tiles);
        ASSERT_FALSE(content.problems.empty());
        EXPECT_EQ(content.problems[0], c.problem);
    }
}
