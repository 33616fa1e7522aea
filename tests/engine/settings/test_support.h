#pragma once
// Helpers for the service tests: a temporary folder that removes itself, and captured warnings and
// trace lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace testsupport {

class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brindlecote-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs fn in a child process that is killed after `seconds`; its exit status, or -1 when it was
// killed (it hung) or crashed. For calls that must never block, such as opening a FIFO.
inline int StatusInChild(const std::function<int()>& fn, unsigned seconds = 20) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects warnings (and stops their echo) for the lifetime of the object.
class CapturedLog {
  public:
    CapturedLog() {
        engine::Log::SetEcho(false);
        engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    ~CapturedLog() {
        engine::Log::SetListener(nullptr);
        engine::Log::SetEcho(true);
    }
    std::string all() const {
        std::string s;
        for (auto& w : warnings) s += w + "\n";
        return s;
    }
    std::vector<std::string> warnings;
};

// Opens the trace on a string for the lifetime of the object.
class CapturedTrace {
  public:
    CapturedTrace() { engine::Trace::Open(&out_); }
    ~CapturedTrace() { engine::Trace::Open(nullptr); }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == name) found.push_back(j);
        }
        return found;
    }
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

}  // namespace testsupport
