#pragma once
// A line that stays on screen over every scene for as long as the program runs: what the player must
// know and cannot act on from inside the game (the window's data folder cannot be written, so nothing
// is saved). The window draws it along the top edge; a headless run has none.
//
//   Notice::Show(Localization::GetString("General", "data_not_saved", folder));
#include <string>

namespace engine {

class Notice {
  public:
    static void Show(std::string text);
    // The line showing; empty when there is none.
    static const std::string& text();
    static void Reset();
};

}  // namespace engine
