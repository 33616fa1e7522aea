#pragma once
// In the browser the data folder (settings, progress, the analytics queue) is a folder in memory
// whose content the page copies into the browser's own storage (IndexedDB); a file written there is
// only durable once that copy has been taken. Elsewhere, under node included, files go straight to
// the machine's disk and none of this applies.
//
//   if (BrowserStorage::active())
//       BrowserStorage::Persist([](bool taken) { ... });   // later, on the main thread
//
// Requests made while a copy is under way are served by one more copy after it, so every callback
// is answered by a copy that began after its request. Main thread only.
#include <functional>

namespace engine {

class BrowserStorage {
  public:
    static bool active();
    static void Persist(std::function<void(bool taken)> done);
};

}  // namespace engine
