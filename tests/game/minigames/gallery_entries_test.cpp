// The mini-games' gallery entries (tools/gallery.d/minigame_*) run as the gallery runs them: from a
// fresh folder, with the runner's flags from NAME.args and NAME.script, and leave every screenshot.
#include "gallery_entries.h"

#include <gtest/gtest.h>

namespace {

TEST(MiniGameGallery, EveryEntryRunsToItsEndAndWritesItsScreenshots) {
    EXPECT_GE(gallerytest::RunEntries("minigame_"), 3)
        << "the catch game, the puzzle and the bar game have entries";
}

}  // namespace
