#pragma once
// Where the game the tests run and the sources they read are. The folders are compiled into
// test_paths.cpp alone, so the other test files compile the same in every clone and a clone finds
// their objects in the shared compiler cache.

namespace testpaths {

extern const char* const kGame;      // the game built beside the tests
extern const char* const kAssets;    // the sources' assets/
extern const char* const kTestData;  // tests/data/
extern const char* const kSources;   // the checkout

}  // namespace testpaths
