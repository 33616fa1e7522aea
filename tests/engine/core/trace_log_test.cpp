// The trace and the log take text from outside: bytes that are not UTF-8 never stop them, and a
// trace that cannot be written says so.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Utf8.h"

using namespace engine;

namespace {

// ValidUtf8 puts one mark for each longest broken piece, not one for each bad byte. E2 82 could
// still have become a character, so the pair gives one mark, while in E0 80 AF the 80 may not
// follow E0, so each byte stands alone and gives three.
TEST(CoreUtf8, InvalidSequencesBecomeReplacementCharacters) {
    // The three bytes of U+FFFD, the replacement character, in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"tap \xFF", "tap " + r},
        {"\xC3\x28", r + "("},                // a lead byte without its continuation
        {"\xC0\xAF", r + r},                  // overlong '/'
        {"\xE0\x80\xAF", r + r + r},          // overlong, three bytes
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x82", r},                      // cut short at the end: one bad subpart
        {"\xE2\x82x", r + "x"},
        {"\x80\x80", r + r},  // lone continuation bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
        // Repaired text must itself pass the check, and the check must agree with the repair: text
        // counts as valid exactly when ValidUtf8 leaves it as it was.
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in)));
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
    }
}

TEST(CoreTrace, BadBytesInAnyFieldAreWrittenAsReplacementsAndTheLineStaysJson) {
    std::ostringstream out;
    // Open takes the stream's address, so the stream has to live until Finish has let go of it.
    Trace::Open(&out);
    Trace::Emit("input", {{"target", "\xFF\xFE"}, {"nested", {{"k\xC3", "v"}}}});
    Trace::Emit("end", {{"status", 0}});
    ASSERT_TRUE(Trace::Finish());
    // Each event takes one line, so the first getline yields a whole JSON object. FF and FE are
    // two separate bad bytes and give two marks; the key's lone C3 gives one.
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto j = nlohmann::json::parse(first);
    EXPECT_EQ(j["target"], "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(j["nested"].contains("k\xEF\xBF\xBD"));
    EXPECT_EQ(nlohmann::json::parse(second)["event"], "end");
}

TEST(CoreLog, LinesAreMadeValidAndStartUpLinesReachTheFirstListener) {
    // The echo flag, like the listener, is shared by the whole test program, so it is put back at
    // the end.
    Log::SetEcho(false);
    std::vector<std::string> lines;
    Log::HoldForListener();
    Log::Warning("Settings: {} is damaged", "set\xFFtings.json");
    Log::Info("second");
    // The two held lines arrive here, in the order they were logged and ahead of "after". Holding
    // ends with this first listener: the line logged while there is none is dropped, and the
    // second listener gets nothing.
    Log::SetListener([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Log::Warning("after");
    Log::SetListener(nullptr);
    Log::Warning("nobody hears this one");
    Log::SetListener([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Log::SetListener(nullptr);
    Log::SetEcho(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"Settings: set\xEF\xBF\xBDtings.json is damaged", "second",
                                               "after"}));
}

// Verbose prints even with the echo off; Quiet and Normal print only with it on. The listener
// hears info and warning lines in each of the six rows and never the debug line.
TEST(CoreLog, VerbosityChoosesWhatReachesStderrAndNeverWhatTheTraceHears) {
    struct Case {
        LogVerbosity verbosity;
        bool echo;
        std::string printed;
    };
    const Case cases[] = {
        {LogVerbosity::Quiet, true, "[warning] w\n"},
        {LogVerbosity::Normal, true, "[info] i\n[warning] w\n"},
        {LogVerbosity::Verbose, true, "[debug] d 1\n[info] i\n[warning] w\n"},
        {LogVerbosity::Quiet, false, ""},
        {LogVerbosity::Normal, false, ""},
        {LogVerbosity::Verbose, false, "[debug] d 1\n[info] i\n[warning] w\n"},
    };
    for (const Case& c : cases) {
        // Gives each row its own number, since echo adds only 0 or 1 to the doubled verbosity.
        SCOPED_TRACE(int(c.verbosity) * 2 + c.echo);
        std::vector<std::string> heard;
        Log::SetListener([&](LogLevel level, std::string_view m) {
            heard.push_back(std::string(ToString(level)) + " " + std::string(m));
        });
        Log::SetEcho(c.echo);
        Log::SetVerbosity(c.verbosity);
        testing::internal::CaptureStderr();
        Log::Debug("d {}", 1);
        Log::Info("i");
        Log::Warning("w");
        const std::string printed = testing::internal::GetCapturedStderr();
        // The shared settings go back before the next row, and the listener must go before the
        // vector it refers to does.
        Log::SetVerbosity(LogVerbosity::Normal);
        Log::SetEcho(true);
        Log::SetListener(nullptr);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(heard, (std::vector<std::string>{"info i", "warning w"}));
    }
}

// A stream whose every write fails, like a full disk.
struct FullDisk : std::streambuf {
    // Returning eof or a count of 0 makes the ostream set its bad state, which is how the trace
    // can notice the loss.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CoreTrace, AFailedWriteIsReportedByFinish) {
    FullDisk full;
    std::ostream out(&full);
    Trace::Open(&out);
    Trace::Emit("scene", {{"name", "Demo"}});
    // The failure shows right after Emit. Finish then returns false but still closes the trace.
    EXPECT_TRUE(Trace::failed());
    EXPECT_FALSE(Trace::Finish());
    EXPECT_FALSE(Trace::enabled());

    // Opening a new stream starts afresh: the earlier failure must not make this Finish return
    // false.
    std::ostringstream good;
    Trace::Open(&good);
    Trace::Emit("scene");
    EXPECT_TRUE(Trace::Finish());
}

}  // namespace
