#pragma once
// Replays: a windowed game records what it needs to be played again (--record FILE), and the
// headless runner plays the recording back (--replay FILE), writing the trace the window wrote.
//
//   Feed({InputFeed::Kind::Down});          // the front end's one way into the engine's input
//
//   ReplayRecorder recorder;                // the window, with --record
//   recorder.Open("night.replay", header);  // seed, flags, environment, settings.json as it stood
//   ... every Feed() is written as it is made; before each Engine::Frame: recorder.EndFrame(delta);
//   recorder.Close();                       // the end line with the frame count and a checksum
//
//   Replay replay;                          // the runner, with --replay
//   if (auto error = ReadReplay(path, replay)) { fprintf(stderr, "...%s\n", error->c_str()); return 2; }
//
// The file is text, one record a line, so that a person can read what happened:
//   brindlecote-replay 1                    magic and version
//   seed 12345
//   flag "--night"                          the game's flags, one a line, as JSON strings
//   env "LANG" "de_DE.UTF-8"                environment the game reads (languages, do-not-track)
//   settings "{\"MaxCompletedNight\": 7}"   settings.json at the start (absent: there was none)
//   s 1280 720 | m X Y | d | u | k KEY | K KEY | F 0/1   input: window size, pointer move (canvas
//                                           units), pointer down, up, key down, up, focus
//   f DELTA                                 a frame: the input above it, then DELTA seconds
//   end FRAMES CHECKSUM                     FNV-1a 64 of every byte before this line, in hex
// Sizes are bounded (the file, a line, the flags, the frames, the input of one frame); a file that is not a
// replay, is of a newer version, is cut short, does not match its checksum or carries a flag that does
// not shape the game is refused with one line. A replay is a file from a stranger: reading it never
// crashes, and playing it writes nothing but its own temporary data folder and the player's --trace.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct InputFeed {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp, Focus, Size };
    Kind kind = Kind::Move;
    float x = 0, y = 0;  // Move: the canvas point; Size: the window's pixel width and height
    std::string key;     // KeyDown, KeyUp
    bool focused = false;
};

// Hands one piece of input to the engine (the pointer and keys to Input, focus to Platform, the size
// to Input at once), and to the recorder when one is recording.
void Feed(const InputFeed& feed);

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
    static constexpr std::size_t kMaxFrames = 10'000'000;  // 46 hours at 60 frames a second
    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    static constexpr std::size_t kMaxFlags = 256;
    static constexpr std::size_t kMaxFeedsPerFrame = 100000;

    struct Frame {
        float delta = 0;
        std::vector<InputFeed> feeds;
    };
    std::uint32_t seed = 0;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<std::string> settings;
    std::vector<Frame> frames;

    // The header of a recording of this run: the seed, the flags, the environment and the settings
    // store's file as they are now.
    static Replay ForThisRun(std::uint32_t seed, std::vector<std::string> flags);
    // The environment variables a run reads, as they are now.
    static std::vector<std::pair<std::string, std::string>> CaptureEnvironment();
    // Before the replay plays: sets the recorded languages (unsetting those that were not set), adds
    // the recording's DO_NOT_TRACK to the player's (never clearing it), and turns uploads off for the
    // rest of the program, so a file from someone else switches on nothing the player has off.
    void ApplyToThisRun() const;
    // Before a frame of the playback: feeds that frame's input.
    void FeedFrame(std::size_t frame) const;
};

// Parses a replay's text; the message says what is wrong, for one line. A replay that carries a flag
// other than those that shape the game (--scene, --night, --difficulty, --seed, --fps, --bot) is
// refused like a damaged one.
std::optional<std::string> ParseReplay(std::string_view text, Replay& out);
// Whether the flags are all ones a replay may carry, each with its value; the message when not.
std::optional<std::string> CheckReplayFlags(const std::vector<std::string>& flags);
// Reads and parses a file; the message names neither the flag nor the file (the caller does).
std::optional<std::string> ReadReplay(const std::string& path, Replay& out);

// The data folder a replay plays in, holding the recording's settings.json: `folder` when one is
// given (it must have no settings.json yet: the player's own is never overwritten), else a fresh
// temporary folder that is removed with this object.
class ReplayFolder {
  public:
    ReplayFolder() = default;
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    // The folder; empty when it could not be made or already holds settings.
    std::string Prepare(const Replay& replay, const std::string& folder);

  private:
    std::string temporary_;
};

// Command-line helpers for the game's flags: the value of `--name VALUE` or `--name=VALUE` (empty when
// absent), and the flags a recording keeps (those a replay may carry, with their values; where the
// run's output goes and what else it reads stay out).
std::string FlagValue(const std::vector<std::string>& args, std::string_view name);
std::vector<std::string> FlagsToRecord(const std::vector<std::string>& args);

class ReplayRecorder {
  public:
    ReplayRecorder() = default;
    ~ReplayRecorder() { Close(); }
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the header (seed, flags, environment, settings; its frames are ignored) and starts
    // recording every Feed(). False when the file cannot be written.
    bool Open(const std::string& path, const Replay& header);
    // Ends the input of a frame: call just before Engine::Frame(delta).
    void EndFrame(float delta);
    // Writes the end line; the file is complete from then on.
    void Close();

    static ReplayRecorder* active() { return active_; }
    void Record(const InputFeed& feed);

  private:
    void Put(const std::string& line);

    std::ofstream out_;
    std::uint64_t hash_ = 0;
    long frames_ = 0;
    bool failed_ = false;
    static inline ReplayRecorder* active_ = nullptr;
};

}  // namespace engine
