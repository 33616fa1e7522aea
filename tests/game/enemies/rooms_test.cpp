/*
 * Checks the map the enemies walk on: the names of the rooms, the rules of a single edge, and the
 * set of edges each enemy brings. The graph cases construct an enemy, take his edge list and
 * compute from it which rooms he can reach on a given night. They compare whole sets of names, so
 * a missing room fails as surely as an extra one. No time passes and nobody moves.
 */
#include "game/enemies/Rooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/night_fixture.h"

namespace {

using nighttest::NightTest;
using Names = std::set<std::string>;

// Every room reachable from `start` over the edges usable on `night`.
Names Reachable(const std::vector<Edge>& edges, Rooms start, int night) {
    // A search with a list of rooms still to visit. A room enters the list only when it is newly
    // added to `seen`, so loops in the graph, which can be walked in both directions, do not keep
    // it running. The start is in the result even when no edge leads out of it.
    std::vector<Rooms> todo{start};
    std::set<Rooms> seen{start};
    while (!todo.empty()) {
        const Rooms at = todo.back();
        todo.pop_back();
        for (const Edge& e : edges)
            if (e.IsUsable(at, night) && seen.insert(e.OtherEnd(at)).second) todo.push_back(e.OtherEnd(at));
    }
    Names names;
    for (Rooms r : seen) names.insert(std::string(RoomExtensions::GetName(r)));
    return names;
}

// Only the rooms one step away. The set drops duplicates, so two edges to the same room would show
// up in the edge count and not here.
Names Neighbours(const std::vector<Edge>& edges, Rooms at, int night) {
    Names names;
    for (const Edge& e : edges)
        if (e.IsUsable(at, night)) names.insert(std::string(RoomExtensions::GetName(e.OtherEnd(at))));
    return names;
}

// The enumerators put the letter first and the names the digit, so A_2 is "2-A". Unknown has a
// name too, which is what Position() gives for an enemy who takes no part.
TEST(NightRooms, NamesAreTheCameraNames) {
    const std::vector<std::pair<Rooms, std::string>> cases = {
        {Rooms::A_1, "1-A"},
        {Rooms::B_1, "1-B"},
        {Rooms::A_2, "2-A"},
        {Rooms::B_2, "2-B"},
        {Rooms::A_3, "3-A"},
        {Rooms::B_3, "3-B"},
        {Rooms::A_4, "4-A"},
        {Rooms::B_4, "4-B"},
        {Rooms::C_4, "4-C"},
        {Rooms::OfficeLeft, "OfficeLeft"},
        {Rooms::OfficeRight, "OfficeRight"},
        {Rooms::Unknown, "Unknown"},
    };
    for (auto& [room, name] : cases) EXPECT_EQ(RoomExtensions::GetName(room), name);
}

TEST(NightRooms, AnEdgeIsWalkedBothWaysFromItsMinimumNight) {
    // The minimum night is included: 2 is too early and 3 is enough. A room that is not one of the
    // two ends gets no passage, however late the night.
    const Edge e(Rooms::B_3, Rooms::OfficeRight, 3);
    EXPECT_FALSE(e.IsUsable(Rooms::B_3, 2));
    EXPECT_TRUE(e.IsUsable(Rooms::B_3, 3));
    EXPECT_TRUE(e.IsUsable(Rooms::OfficeRight, 9));
    EXPECT_FALSE(e.IsUsable(Rooms::A_2, 9));
    EXPECT_EQ(e.OtherEnd(Rooms::B_3), Rooms::OfficeRight);
    EXPECT_EQ(e.OtherEnd(Rooms::OfficeRight), Rooms::B_3);
}

class NightGraphs : public NightTest {};

TEST_F(NightGraphs, BertOpensTheBuildingNightByNight) {
    auto& host = LoadHost();
    const Bert bert(host);
    const auto& edges = bert.Edges();
    // The checks below account for all seven. On night 1 "2-A" leads to "1-A", "2-B" and "3-A",
    // and "3-A" to the left door. Night 2 adds "2-A" to "3-B", and night 3 opens the right door
    // from both "2-A" and "3-B".
    ASSERT_EQ(edges.size(), 7u);
    EXPECT_EQ(Neighbours(edges, Rooms::A_2, 1), (Names{"1-A", "2-B", "3-A"}));
    EXPECT_EQ(Neighbours(edges, Rooms::A_2, 2), (Names{"1-A", "2-B", "3-A", "3-B"}));
    EXPECT_EQ(Neighbours(edges, Rooms::A_2, 3), (Names{"1-A", "2-B", "3-A", "3-B", "OfficeRight"}));
    EXPECT_EQ(Neighbours(edges, Rooms::OfficeLeft, 7), (Names{"3-A"}));
    EXPECT_EQ(Neighbours(edges, Rooms::OfficeRight, 3), (Names{"3-B", "2-A"}));

    const Names night1{"1-A", "2-A", "2-B", "3-A", "OfficeLeft"};
    EXPECT_EQ(Reachable(edges, Rooms::A_1, 1), night1);
    Names night2 = night1;
    night2.insert("3-B");
    EXPECT_EQ(Reachable(edges, Rooms::A_1, 2), night2);
    Names later = night2;
    later.insert("OfficeRight");
    for (int night : {3, 7, 8, 9}) EXPECT_EQ(Reachable(edges, Rooms::A_1, night), later) << night;
}

TEST_F(NightGraphs, GarryReachesTheDoorFromNightTwoAndThreeAOnlyFromNormal) {
    const Names night1{"1-A", "2-A", "2-B", "3-B", "4-B", "4-C"};
    struct Case {
        Difficulty difficulty;
        bool throughThreeA;
    };
    for (Case c :
         {Case{Difficulty::ExtraEasy, false}, Case{Difficulty::Easy, false}, Case{Difficulty::Normal, true},
          Case{Difficulty::Hard, true}, Case{Difficulty::ExtraHard, true}}) {
        Fresh();
        // Must be set before Garry is constructed, because the edge list itself depends on it:
        // from Normal on it holds one more edge.
        Parameters::SelectedDifficulty = c.difficulty;
        auto& host = LoadHost();
        const Garry garry(host);
        const auto& edges = garry.Edges();
        ASSERT_EQ(edges.size(), c.throughThreeA ? 7u : 6u);
        // The extra edge also waits for night 2, so on night 1 the reachable rooms are the same
        // for every difficulty.
        EXPECT_EQ(Reachable(edges, Rooms::A_1, 1), night1);
        Names night2 = night1;
        night2.insert("OfficeRight");
        if (c.throughThreeA) night2.insert("3-A");
        EXPECT_EQ(Reachable(edges, Rooms::A_1, 2), night2);
        EXPECT_EQ(Reachable(edges, Rooms::A_1, 9), night2);
    }
}

TEST_F(NightGraphs, MuskduckHasNoWayOutBeforeNightThree) {
    auto& host = LoadHost();
    const Muskduck muskduck(host);
    // Only the start is left, so not one edge out of "2-B" is usable yet. One night later the
    // whole route to the door is open.
    EXPECT_EQ(Reachable(muskduck.Edges(), Rooms::B_2, 2), (Names{"2-B"}));
    EXPECT_EQ(Reachable(muskduck.Edges(), Rooms::B_2, 3), (Names{"2-B", "2-A", "3-B", "OfficeRight"}));
}

}  // namespace
