#pragma once
// Text from outside (a script, a file name, a parser's quote of a damaged file) may hold bytes that
// are not UTF-8. Everything that reaches the log or the trace goes through ValidUtf8 first, so a
// stray byte shows as U+FFFD instead of making the JSON writer throw.
//
//   Log::Warning("{}", ValidUtf8(name));     // done by Log and Trace themselves
#include <string>
#include <string_view>

namespace engine {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD (one per maximal bad subpart).
std::string ValidUtf8(std::string_view text);

}  // namespace engine
