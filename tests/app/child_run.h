/*
 * Gives each test a temporary folder, made empty before the test and deleted after it, and runs
 * shell commands from it whose exit status and output come back as a Result. Game puts the
 * executable's path before its arguments and goes through Shell, which sends both streams to files
 * in that folder and reads them back. Every run overwrites those two files, so earlier output
 * survives only in the Result already returned.
 */
#pragma once
// The brindlecote executable run as a child process in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_paths.h"

namespace childrun {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

class ChildRun : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brindlecote-child-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a shell command line; standard output and error are kept.
    Result Shell(const std::string& command) {
        // The redirections are appended as text, so in a command such as "a; b" they cover only b.
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const int raw =
            std::system((command + " > '" + out.string() + "' 2> '" + err.string() + "'").c_str());
        Result r;
        // -1 cannot be mistaken for an exit status, which lies between 0 and 255.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }
    // The game with these arguments.
    Result Game(const std::string& args) { return Shell(std::string(testpaths::kGame) + " " + args); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace childrun
