/*
 * Defines the tests' paths from build macros; without the header's extern declarations these
 * constants would have internal linkage and fail to link.
 */
#include "test_paths.h"

namespace testpaths {

const char* const kGame = BRINDLECOTE_BINARY;
const char* const kAssets = BRINDLECOTE_ASSETS_DIR;
const char* const kTestData = BRINDLECOTE_TEST_DATA;
const char* const kSources = BRINDLECOTE_SOURCE_DIR;

}  // namespace testpaths
