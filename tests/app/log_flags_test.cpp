// --quiet and --verbose: what the game prints on stderr, and that the trace never changes with them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/settings/test_support.h"
#include "test_paths.h"

namespace {

struct Outcome {
    int status = -1;
    std::string err, trace;
};

// Seed and length are fixed, so runs differ only in their flags and in the data folder that `name`
// picks; a folder of its own keeps what one run saves out of the next. The stderr and trace files
// are shared by all runs in `tmp`, which is why both are read into the Outcome before returning.
Outcome RunDemo(const testsupport::TempFolder& tmp, const std::string& name, const std::string& flags) {
    const auto err = tmp / "stderr.txt";
    const auto trace = tmp / "trace.jsonl";
    const std::string cmd = std::string(testpaths::kGame) +
                            " --headless --scene Demo --seconds 2.5 --seed 1 --data-dir '" +
                            (tmp / name).string() + "' --trace '" + trace.string() + "' " + flags + " 2> '" +
                            err.string() + "' > /dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::ReadFile(err), testsupport::ReadFile(trace)};
}

TEST(LogFlags, QuietAndVerboseChangeStderrOnlyAndExcludeEachOther) {
    testsupport::TempFolder tmp;
    const Outcome normal = RunDemo(tmp, "normal", "");
    const Outcome quiet = RunDemo(tmp, "quiet", "--quiet");
    const Outcome verbose = RunDemo(tmp, "verbose", "--verbose");
    for (const Outcome* o : {&normal, &quiet, &verbose}) EXPECT_EQ(o->status, 0) << o->err;
    // The demo logs its clock at info level.
    EXPECT_NE(normal.err.find("[info] Demo clock"), std::string::npos) << normal.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    EXPECT_NE(verbose.err.find("[debug] Assets from "), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("[debug] Scene Demo built"), std::string::npos) << verbose.err;
    // Without this, the two debug checks above would also pass if those lines were printed at
    // every level.
    EXPECT_EQ(normal.err.find("[debug]"), std::string::npos) << normal.err;
    EXPECT_EQ(quiet.trace, normal.trace);
    EXPECT_EQ(verbose.trace, normal.trace);

    // The two flags together are a usage error, status 2. The trace of this run is not compared:
    // trace.jsonl was last written by the verbose run and may still hold its text.
    const Outcome both = RunDemo(tmp, "both", "--quiet --verbose");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--quiet"), std::string::npos) << both.err;
}

}  // namespace
