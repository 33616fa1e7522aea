#pragma once
// The run's trace from start to end, the same for the headless runner and the window: the file (or
// standard output), the log lines copied into it, and the closing "end" line.
//
//   TraceSession trace;
//   if (!trace.Open(options.tracePath)) return 2;   // says why on stderr
//   ... frames ...
//   trace.End(status);                 // the "end" line
//   SceneManager::UnloadCurrent();     // teardown still traced
//   trace.Close();                     // also on destruction
#include <fstream>
#include <string>

namespace engine {

class TraceSession {
  public:
    TraceSession() = default;
    ~TraceSession() { Close(); }
    TraceSession(const TraceSession&) = delete;
    TraceSession& operator=(const TraceSession&) = delete;

    // Empty path: no trace, log lines go to stderr as usual; "-": standard output. False, with a line on
    // stderr, when the file cannot be written.
    bool Open(const std::string& path);
    void End(int status);
    void Close();

  private:
    std::ofstream file_;
    bool open_ = false;
};

}  // namespace engine
