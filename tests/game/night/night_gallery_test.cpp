// The night's gallery entries (tools/gallery.d/night_*) run as the gallery runs them and leave every
// screenshot: the office, each camera with its visitors, the doors, the jump scares, the cutscenes,
// the pause and the night's end.
#include <gtest/gtest.h>

#include "gallery_entries.h"

namespace {

TEST(NightGallery, EveryEntryRunsWithItsSettingsAndWritesItsScreenshots) {
    EXPECT_GE(gallerytest::RunEntries("night_"), 50);
}

}  // namespace
