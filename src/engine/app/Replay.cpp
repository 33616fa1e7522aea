#include "engine/app/Replay.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "brindlecote-replay";
// What the game reads from its environment: the languages (for the analytics' system language) and
// whether the player asked not to be tracked.
constexpr const char* kDoNotTrack = "DO_NOT_TRACK";
constexpr const char* kEnvironment[] = {"LC_ALL", "LC_MESSAGES", "LANG", kDoNotTrack};

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    return hash;
}

bool IsKeyName(std::string_view key) {
    if (key.empty() || key.size() > 32) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Quote(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

// A JSON string at the front of `rest`; the rest after it is left in `rest`.
bool Unquote(std::string_view& rest, std::string& out) {
    if (rest.empty() || rest.front() != '"') return false;
    std::size_t i = 1;
    for (; i < rest.size(); ++i) {
        if (rest[i] == '\\') {
            ++i;
        } else if (rest[i] == '"') {
            break;
        }
    }
    if (i >= rest.size()) return false;
    try {
        out = nlohmann::json::parse(rest.substr(0, i + 1)).get<std::string>();
    } catch (const std::exception&) {
        return false;
    }
    rest.remove_prefix(i + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.size() > 64) return false;
    const std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty() && words.size() < 8) {
        const auto space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

std::string FloatText(float value) {
    return fmt::format("{}", value);
}

// What follows a record's first word and its space; empty for a line that is the bare word.
std::string_view AfterWord(std::string_view line, std::string_view word) {
    line.remove_prefix(std::min(line.size(), word.size() + 1));
    return line;
}

// The flags a recording keeps and a replay may carry: the ones that shape the game. Where the run's
// output goes, what else it reads (--script, --runs, --data-dir) and what it does instead of playing
// (--help) are the player's to choose, never a file's.
struct ReplayFlag {
    std::string_view name;
    bool takesValue;
};
constexpr ReplayFlag kReplayFlags[] = {
    {"--scene", true}, {"--night", true}, {"--difficulty", true},
    {"--seed", true},  {"--fps", true},   {"--bot", true},
};

// The flag `arg` names (alone or as `--name=VALUE`), or nullptr when it is none of kReplayFlags.
const ReplayFlag* FindReplayFlag(std::string_view arg, bool& joined) {
    for (const ReplayFlag& flag : kReplayFlags) {
        joined = flag.takesValue && arg.size() > flag.name.size() &&
                 arg.substr(0, flag.name.size()) == flag.name && arg[flag.name.size()] == '=';
        if (joined || arg == flag.name) return &flag;
    }
    return nullptr;
}

}  // namespace

void Feed(const InputFeed& feed) {
    if (ReplayRecorder* recorder = ReplayRecorder::active()) recorder->Record(feed);
    switch (feed.kind) {
        case InputFeed::Kind::Move:
            Input::PointerMove({feed.x, feed.y});
            break;
        case InputFeed::Kind::Down:
            Input::PointerDown();
            break;
        case InputFeed::Kind::Up:
            Input::PointerUp();
            break;
        case InputFeed::Kind::KeyDown:
            Input::KeyDown(feed.key);
            break;
        case InputFeed::Kind::KeyUp:
            Input::KeyUp(feed.key);
            break;
        case InputFeed::Kind::Focus:
            Platform::SetFocus(feed.focused);
            break;
        case InputFeed::Kind::Size:
            Input::SetScreenSize(int(feed.x), int(feed.y));
            break;
    }
}

std::vector<std::pair<std::string, std::string>> Replay::CaptureEnvironment() {
    std::vector<std::pair<std::string, std::string>> found;
    for (const char* name : kEnvironment)
        if (const char* value = std::getenv(name)) found.emplace_back(name, value);
    return found;
}

Replay Replay::ForThisRun(std::uint32_t seed, std::vector<std::string> flags) {
    Replay header;
    header.seed = seed;
    header.flags = std::move(flags);
    header.environment = CaptureEnvironment();
    std::ifstream settings(Settings::file(), std::ios::binary);
    if (settings) {
        std::stringstream text;
        text << settings.rdbuf();
        header.settings = text.str();
    }
    return header;
}

void Replay::ApplyToThisRun() const {
    for (const char* name : kEnvironment)
        if (std::string_view(name) != kDoNotTrack) ::unsetenv(name);
    for (const auto& [name, value] : environment) {
        // The player's own do-not-track stays as it is; the recording's can only add to it.
        if (name == kDoNotTrack && std::getenv(kDoNotTrack)) continue;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A replay comes from someone else: nothing of this machine leaves it while one plays, whatever
    // the recorded settings say. Links stay shut too, as in every headless run.
    AnalyticsClient::ForbidUploads();
}

void Replay::FeedFrame(std::size_t frame) const {
    if (frame >= frames.size()) return;
    for (const InputFeed& feed : frames[frame].feeds) Feed(feed);
}

std::optional<std::string> ParseReplay(std::string_view text, Replay& out) {
    out = Replay{};
    const auto firstEnd = text.find('\n');
    const std::string_view first = text.substr(0, firstEnd);
    if (first.substr(0, kMagic.size()) != kMagic ||
        (first.size() > kMagic.size() && first[kMagic.size()] != ' '))
        return std::string("not a replay file (it does not start with 'brindlecote-replay')");
    int version = 0;
    if (!ParseWhole(first.substr(std::min(first.size(), kMagic.size() + 1)), version) || version < 1)
        return std::string("damaged: line 1: no version after 'brindlecote-replay'");
    if (version > Replay::kVersion)
        return fmt::format("made by a newer game (replay version {}; this one reads version {})", version,
                           Replay::kVersion);

    std::uint64_t hash = kFnvOffset;
    std::size_t at = 0;
    int number = 0;
    bool ended = false, inFrames = false;
    Replay::Frame pending;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        if (end == std::string_view::npos)
            return fmt::format("cut short: line {} does not end (the recording stopped at frame {})",
                               number + 1, out.frames.size());
        const std::string_view line = text.substr(at, end - at);
        ++number;
        if (line.size() > Replay::kMaxLineBytes) return fmt::format("damaged: line {} is too long", number);
        const auto bad = [&](std::string_view what) {
            return fmt::format("damaged: line {}: {}", number, what);
        };
        if (ended) return bad("nothing may follow the end line");
        const auto words = Words(line);
        const std::string_view word = words.empty() ? std::string_view() : words[0];
        if (word == "end") {
            long frames = 0;
            std::uint64_t sum = 0;
            if (words.size() != 3 || !ParseWhole(words[1], frames))
                return bad("expected 'end FRAMES CHECKSUM'");
            {
                const char* b = words[2].data();
                auto [ptr, ec] = std::from_chars(b, b + words[2].size(), sum, 16);
                if (ec != std::errc() || ptr != b + words[2].size())
                    return bad("expected 'end FRAMES CHECKSUM'");
            }
            if (sum != hash) return std::string("damaged: its checksum does not match what it holds");
            // Input after the last frame (the window was closing) has no frame to go to; it is dropped.
            if (frames != long(out.frames.size()))
                return bad(fmt::format("the end line counts {} frames, the file holds {}", frames,
                                       out.frames.size()));
            ended = true;
        } else if (number == 1) {
            // The magic line, read above.
        } else if (!inFrames && word == "seed") {
            if (words.size() != 2 || !ParseWhole(words[1], out.seed)) return bad("expected 'seed N'");
        } else if (!inFrames && word == "flag") {
            std::string_view rest = AfterWord(line, word);
            std::string flag;
            if (!Unquote(rest, flag) || !rest.empty()) return bad("expected 'flag \"TEXT\"'");
            if (out.flags.size() >= Replay::kMaxFlags) return bad("too many flags");
            out.flags.push_back(std::move(flag));
        } else if (!inFrames && word == "env") {
            std::string_view rest = AfterWord(line, word);
            std::string name, value;
            if (!Unquote(rest, name) || !Unquote(rest, value) || !rest.empty())
                return bad("expected 'env \"NAME\" \"VALUE\"'");
            bool known = false;
            for (const char* n : kEnvironment) known = known || name == n;
            if (!known) return bad(fmt::format("'{}' is not a variable a replay sets", name));
            out.environment.emplace_back(std::move(name), std::move(value));
        } else if (!inFrames && word == "settings") {
            std::string_view rest = AfterWord(line, word);
            std::string settings;
            if (!Unquote(rest, settings) || !rest.empty()) return bad("expected 'settings \"JSON\"'");
            out.settings = std::move(settings);
        } else if (word == "f") {
            inFrames = true;
            float delta = 0;
            if (words.size() != 2 || !ParseFloat(words[1], delta) || delta < 0 || delta > 1)
                return bad("expected 'f SECONDS' with 0 to 1 seconds");
            if (out.frames.size() >= Replay::kMaxFrames) return bad("too many frames");
            pending.delta = delta;
            out.frames.push_back(std::move(pending));
            pending = {};
        } else {
            inFrames = true;
            InputFeed feed;
            if (word == "m" || word == "s") {
                if (words.size() != 3 || !ParseFloat(words[1], feed.x) || !ParseFloat(words[2], feed.y))
                    return bad(fmt::format("expected '{} X Y'", word));
                feed.kind = word == "m" ? InputFeed::Kind::Move : InputFeed::Kind::Size;
                if (word == "m" && (std::fabs(feed.x) > 1e6f || std::fabs(feed.y) > 1e6f))
                    return bad("the pointer is far off the canvas");
                if (word == "s" && (feed.x < 1 || feed.y < 1 || feed.x > 100000 || feed.y > 100000 ||
                                    feed.x != std::floor(feed.x) || feed.y != std::floor(feed.y)))
                    return bad("expected a window size in whole pixels");
            } else if ((word == "d" || word == "u") && words.size() == 1) {
                feed.kind = word == "d" ? InputFeed::Kind::Down : InputFeed::Kind::Up;
            } else if (word == "k" || word == "K") {
                if (words.size() != 2 || !IsKeyName(words[1]))
                    return bad("expected a key name of letters and digits");
                feed.kind = word == "k" ? InputFeed::Kind::KeyDown : InputFeed::Kind::KeyUp;
                feed.key = std::string(words[1]);
            } else if (word == "F" && words.size() == 2 && (words[1] == "0" || words[1] == "1")) {
                feed.kind = InputFeed::Kind::Focus;
                feed.focused = words[1] == "1";
            } else {
                return bad(fmt::format("unknown record '{}'", std::string(word.substr(0, 32))));
            }
            if (pending.feeds.size() >= Replay::kMaxFeedsPerFrame) return bad("too much input in one frame");
            pending.feeds.push_back(std::move(feed));
        }
        if (!ended) hash = Fnv(Fnv(hash, line), "\n");
        at = end + 1;
    }
    if (!ended)
        return fmt::format("cut short: it has no end line (the recording stopped at frame {})",
                           out.frames.size());
    return CheckReplayFlags(out.flags);
}

std::optional<std::string> CheckReplayFlags(const std::vector<std::string>& flags) {
    std::string allowed;
    for (const ReplayFlag& flag : kReplayFlags)
        allowed += fmt::format("{}{}", allowed.empty() ? "" : ", ", flag.name);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        bool joined = false;
        const ReplayFlag* flag = FindReplayFlag(flags[i], joined);
        const std::string shown = nlohmann::json(flags[i].substr(0, 64))
                                      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!flag)
            return fmt::format("it carries the flag {}, which a replay may not set (only {})", shown,
                               allowed);
        if (flag->takesValue && !joined) {
            // The value must be the replay's own: never the flag of the command line that follows.
            if (i + 1 >= flags.size() || flags[i + 1].empty() || flags[i + 1][0] == '-')
                return fmt::format("it carries the flag {} without its value", shown);
            ++i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadReplay(const std::string& path, Replay& out) {
    if (auto kind = NotAFile(path)) return fmt::format("it is {}, not a replay file", *kind);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fmt::format("cannot read it ({})", ec.message());
    if (size > Replay::kMaxFileBytes)
        return fmt::format("too large for a replay ({} bytes; at most {})", size, Replay::kMaxFileBytes);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot read it");
    std::stringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), out);
}

ReplayFolder::~ReplayFolder() {
    std::error_code ec;
    if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ec);
}

std::string ReplayFolder::Prepare(const Replay& replay, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = folder;
    if (path.empty()) {
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; attempt < 100 && temporary_.empty() && !ec; ++attempt) {
            const fs::path p = base / ("brindlecote-replay-" + std::to_string(std::random_device{}()));
            if (fs::create_directory(p, ec) && !ec) temporary_ = p.string();
        }
        if (temporary_.empty()) return {};
        path = temporary_;
    }
    fs::create_directories(path, ec);
    const fs::path file = path / "settings.json";
    if (ec || fs::exists(file, ec)) return {};
    if (replay.settings) {
        std::ofstream out(file, std::ios::binary);
        out << *replay.settings;
        if (!out) return {};
    }
    return path.string();
}

std::string FlagValue(const std::vector<std::string>& args, std::string_view name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool joined = args[i].size() > name.size() &&
                            std::string_view(args[i]).substr(0, name.size()) == name &&
                            args[i][name.size()] == '=';
        if (!joined && args[i] != name) continue;
        if (joined) return args[i].substr(name.size() + 1);
        return i + 1 < args.size() ? args[i + 1] : std::string();
    }
    return {};
}

std::vector<std::string> FlagsToRecord(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool joined = false;
        const ReplayFlag* flag = FindReplayFlag(args[i], joined);
        if (!flag) continue;
        kept.push_back(args[i]);
        if (flag->takesValue && !joined && i + 1 < args.size()) kept.push_back(args[++i]);
    }
    return kept;
}

bool ReplayRecorder::Open(const std::string& path, const Replay& header) {
    Close();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    hash_ = kFnvOffset;
    frames_ = 0;
    failed_ = false;
    Put(fmt::format("{} {}", kMagic, Replay::kVersion));
    Put(fmt::format("seed {}", header.seed));
    for (const std::string& flag : header.flags) Put("flag " + Quote(flag));
    for (const auto& [name, value] : header.environment) Put("env " + Quote(name) + " " + Quote(value));
    if (header.settings) Put("settings " + Quote(*header.settings));
    active_ = this;
    return true;
}

void ReplayRecorder::Put(const std::string& line) {
    hash_ = Fnv(Fnv(hash_, line), "\n");
    out_ << line << '\n';
    if (!out_ && !failed_) {
        failed_ = true;
        Log::Warning("Cannot write the replay any more; it will be refused as damaged");
    }
}

void ReplayRecorder::Record(const InputFeed& feed) {
    switch (feed.kind) {
        case InputFeed::Kind::Move:
            Put(fmt::format("m {} {}", FloatText(feed.x), FloatText(feed.y)));
            break;
        case InputFeed::Kind::Size:
            Put(fmt::format("s {} {}", int(feed.x), int(feed.y)));
            break;
        case InputFeed::Kind::Down:
            Put("d");
            break;
        case InputFeed::Kind::Up:
            Put("u");
            break;
        case InputFeed::Kind::KeyDown:
        case InputFeed::Kind::KeyUp:
            if (IsKeyName(feed.key))
                Put(fmt::format("{} {}", feed.kind == InputFeed::Kind::KeyDown ? "k" : "K", feed.key));
            break;
        case InputFeed::Kind::Focus:
            Put(feed.focused ? "F 1" : "F 0");
            break;
    }
}

void ReplayRecorder::EndFrame(float delta) {
    if (!out_.is_open()) return;
    Put("f " + FloatText(delta));
    ++frames_;
}

void ReplayRecorder::Close() {
    if (!out_.is_open()) return;
    if (active_ == this) active_ = nullptr;
    out_ << fmt::format("end {} {:x}", frames_, hash_) << '\n';
    out_.close();
}

}  // namespace engine
