#pragma once
// The run's trace from start to end, the same for the headless runner and the window: the file (or
// standard output), the log lines copied into it, and the closing "end" line.
//
//   TraceSession trace;
//   if (!trace.Open(options.tracePath)) return 2;   // says why on stderr
//   ... frames ...
//   trace.End(status);                 // the "end" line
//   SceneManager::UnloadCurrent();     // teardown still traced
//   if (!trace.Close()) ...            // false when a line could not be written; also on destruction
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
    // Whether log lines are copied into the trace (on from Open): the window keeps its own device's
    // lines out, since a replay has no window or sound device to log them.
    void CopyLog(bool copy) { copyLog_ = copy; }
    void End(int status);
    // Flushes and closes; false when any line of the trace could not be written.
    bool Close();

  private:
    std::ofstream file_;
    bool open_ = false;
    bool copyLog_ = true;
};

}  // namespace engine
