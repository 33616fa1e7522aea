// Many nights in one runner process (--runs): each writes the trace it writes alone, and its CSV line
// tells how the night ended.
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

#include "app/child_run.h"
#include "test_paths.h"

namespace {

using childrun::ChildRun;
namespace fs = std::filesystem;

// A newline at the end of the text adds no empty line, so the size of the result is the number of
// rows. An empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The trace without the wall-clock time that names the kept copy of a damaged settings file.
std::string WithoutClock(const std::string& trace) {
    // Only the stamp of eight digits, T, six digits and Z is replaced; the rest of the trace is
    // still compared character by character.
    return std::regex_replace(trace, std::regex("corrupt-[0-9]{8}T[0-9]{6}Z"), "corrupt-TIME");
}

// The accepted loss or the win of a trace, as "lose Bert" or "win".
std::string EndOf(const std::string& trace) {
    // The first deciding line wins, and a loss that was not accepted is passed over. A trace with
    // neither gives an empty string.
    for (const std::string& line : Lines(trace)) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "win") return "win";
        // The event is tested first because j is const, and a const json must not be asked for a
        // key it lacks; only "lose" lines need "accepted".
        if (j["event"] == "lose" && j["accepted"] == true) return "lose " + j["enemy"].get<std::string>();
    }
    return "";
}

// Plays all the nights in one batch, then each one alone with the same flags and settings. The two
// traces must match, and the single trace is then used to check the batch's CSV row and the frame
// in which the night stopped.
TEST_F(ChildRun, BatchNightsWriteTheTracesOfSingleRunsAndSayHowTheyEnded) {
    const std::string custom =
        Write("custom.json",
              "{\"CustomNightmare_Bert_Enabled\": 1, \"CustomNightmare_Bert_Difficulty\": 20.0,"
              " \"CustomNightmare_Ronald_Enabled\": 1, \"CustomNightmare_Ronald_Difficulty\": 20.0}\n");
    // A settings file with an entry of the wrong type: its warning belongs in that night's trace.
    const std::string odd = Write("odd.json", "{\"MaxCompletedNight\": \"seven\"}\n");
    struct Night {
        std::string flags, settings;
    };
    // The later nights run after others in the same process: those are the ones that could differ.
    const std::vector<Night> nights{
        {"--night 3 --difficulty Normal --seed 11 --bot player", ""},
        {"--night 2 --difficulty Hard --seed 4 --bot idle", ""},
        {"--night 9 --difficulty ExtraHard --seed 7 --bot player", custom},
        {"--night 8 --difficulty ExtraEasy --seed 2 --bot keeper", ""},
        {"--night 1 --difficulty Easy --seed 3 --bot idle", odd},
    };
    // The batch must skip this comment line: one output row per night is expected below.
    std::string runs = "# tag night difficulty seed bot\n";
    for (std::size_t i = 0; i < nights.size(); ++i) {
        std::istringstream f(nights[i].flags);
        std::string flag, night, difficulty, seed, bot;
        // Option names are read into `flag` and dropped, so only the position counts: every flags
        // string must list night, difficulty, seed and bot in this order.
        f >> flag >> night >> flag >> difficulty >> flag >> seed >> flag >> bot;
        runs += "tag=n" + std::to_string(i) + " night=" + night + " difficulty=" + difficulty +
                " seed=" + seed + " bot=" + bot + " trace=" + Path("batch" + std::to_string(i) + ".jsonl");
        if (!nights[i].settings.empty()) runs += " settings=" + nights[i].settings;
        runs += "\n";
    }
    const childrun::Result batch =
        Game("--headless --data-dir " + Path("batch-data") + " --runs " + Write("runs.txt", runs));
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto rows = Lines(batch.out);
    ASSERT_EQ(rows.size(), nights.size()) << batch.out;

    for (std::size_t i = 0; i < nights.size(); ++i) {
        // The folder the batch played the night in, made afresh: warnings that name it read the same.
        const std::string data = Path("batch-data/night");
        // Without this, the saves and settings of the night before would leak into the next single
        // run.
        fs::remove_all(data);
        fs::create_directories(data);
        // The batch gets its settings through the settings= key, a single run through
        // settings.json in its data folder.
        if (!nights[i].settings.empty()) fs::copy_file(nights[i].settings, data + "/settings.json");
        const std::string single = Path("single" + std::to_string(i) + ".jsonl");
        ASSERT_EQ(Game("--headless --scene Game " + nights[i].flags +
                       " --seconds 600 --stop-at-night-end --data-dir " + data + " --trace " + single)
                      .status,
                  0);
        const std::string trace = Read(single);
        EXPECT_EQ(WithoutClock(Read(Path("batch" + std::to_string(i) + ".jsonl"))), WithoutClock(trace))
            << nights[i].flags;

        // tag,night,difficulty,seed,bot,result,cause,time,minute
        std::vector<std::string> cells;
        // getline gives no cell for an empty field at the very end; the added comma keeps it, so a
        // row ending in "," still has nine cells.
        std::istringstream row(rows[i] + ",");
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 9u) << rows[i];
        EXPECT_EQ(cells[0], "n" + std::to_string(i));
        const std::string end = EndOf(trace);
        // Surviving is accepted for night 8 alone, and its trace must hold neither a win nor an
        // accepted loss.
        if (cells[5] == "survived") {
            EXPECT_EQ(cells[1], "8");
            EXPECT_EQ(cells[8], "360")
                << "the Endless Nightmare counts as lasted after a whole night's minutes";
            EXPECT_EQ(end, "");
        } else {
            // Result and cause are joined in EndOf's form: "lose" and "Bert" become "lose Bert",
            // and "win" with no cause stays "win".
            EXPECT_EQ(cells[5] + (cells[6].empty() ? "" : " " + cells[6]), end) << rows[i];
        }
        // The run stopped in the frame the night ended (teardown lines may follow the end line).
        long endFrame = -1, overFrame = -1;
        for (const std::string& line : Lines(trace)) {
            const auto j = nlohmann::json::parse(line);
            // The clock text counts as an end too: a survived night has no win or loss line to
            // find.
            const bool over = j["event"] == "win" || (j["event"] == "lose" && j["accepted"] == true) ||
                              (j["event"] == "text" && j["text"] == "06:00 AM");
            // Keeps the first deciding frame, whatever follows it.
            if (over && overFrame < 0) overFrame = j["frame"].get<long>();
            if (j["event"] == "end") endFrame = j["frame"].get<long>();
        }
        // Also guards the next check, which would pass with both frames still at -1.
        EXPECT_GT(overFrame, 0) << rows[i];
        EXPECT_EQ(endFrame, overFrame) << rows[i];
    }
}

// Each file has a good first line and a bad second one. Empty output shows that the whole file is
// checked before the first night is played.
TEST_F(ChildRun, ABadRunsLineStopsTheBatchBeforeAnyNight) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"night=3 difficulty=Normal seed=1", "a run needs night=, difficulty=, seed= and bot="},
        {"night=10 difficulty=Normal seed=1 bot=idle", "expected a night from 1 to 9"},
        {"night=3 difficulty=Medium seed=1 bot=idle", "expected ExtraEasy"},
        {"night=3 difficulty=Normal seed=1 bot=sleepwalker", "no bot named 'sleepwalker'"},
        {"night=3 difficulty=Normal seed=1 bot=idle colour=red", "unknown key 'colour'"},
        {"night=3 difficulty=Normal seed=1 bot=idle settings=/no/such.json", "cannot read the settings file"},
    };
    for (const auto& [line, message] : cases) {
        const std::string runs = Write("runs.txt", "night=1 difficulty=Easy seed=1 bot=idle\n" + line + "\n");
        const childrun::Result r = Game("--headless --data-dir " + Path("data") + " --runs " + runs);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.out, "") << "no night is played: " << line;
        EXPECT_NE(r.err.find("runs.txt:2: " + message), std::string::npos) << r.err;
    }
    // The runs file is valid here and only --data-dir is left out, so the refusal comes from that.
    const childrun::Result r =
        Game("--headless --runs " + Write("ok.txt", "night=1 difficulty=Easy seed=1 bot=idle\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--runs"), std::string::npos) << "a batch needs a data folder of its own: " << r.err;
}

}  // namespace

namespace {

// Runs the real tool on a small grid with the game binary already built, then checks the table,
// the charts and the summary.
TEST_F(ChildRun, TheBalanceToolWritesItsTableAndCharts) {
    const std::string tool = std::string(testpaths::kSources) + "/tools/balance";
    const childrun::Result r =
        Shell(tool + " --no-build --binary " + testpaths::kGame +
              " --bots idle,keeper --nights n1,C-max --seeds 2 --jobs 2 --out " + Path("out"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = Lines(Read(dir / "out/balance.csv"));
    // 1 + 2 * 2 * 5 * 2 = 41 rows; the tool is given no difficulties and must cover all five.
    ASSERT_EQ(rows.size(), 1u + 2 * 2 * 5 * 2) << "a header, then bots x rows x difficulties x seeds";
    EXPECT_EQ(rows[0], "night,setup,difficulty,seed,bot,result,cause,time,minute");
    int idleWins = 0, keeperWins = 0, custom = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Bot and result are neighbouring cells, so the commas on both sides match them whole.
        // Each comparison adds 0 or 1.
        idleWins += rows[i].find(",idle,win,") != std::string::npos;
        keeperWins += rows[i].find(",keeper,win,") != std::string::npos;
        custom += rows[i].rfind("9,C-max,", 0) == 0;
    }
    EXPECT_EQ(idleWins, 0);
    // Each bot plays 2 nights * 5 difficulties * 2 seeds = 20 games, so the keeper must win all of
    // them and the idle bot none.
    EXPECT_EQ(keeperWins, 20);
    EXPECT_EQ(custom, 20) << "the Custom set-up is night 9 with its own settings";
    for (const char* chart :
         {"winrate_idle.svg", "winrate_keeper.svg", "causes_idle.svg", "causes_keeper.svg"}) {
        const std::string svg = Read(dir / "out" / chart);
        // rfind from position 0 matches only at the start of the text; the closing tag then shows
        // the chart was written to its end.
        EXPECT_EQ(svg.rfind("<svg ", 0), 0u) << chart;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << chart;
    }
    EXPECT_NE(Read(dir / "out/winrate_keeper.svg").find("100 %"), std::string::npos);
    // "of 2" is the number of seeds behind each cell of the summary.
    EXPECT_NE(Read(dir / "out/summary.md").find("| Night 1 | 0 % of 2 |"), std::string::npos);
}

}  // namespace
