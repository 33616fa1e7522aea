#pragma once
// Checks of a JSON file's text before it is parsed, for every reader of JSON from outside (settings,
// string tables, cutscenes, content data). The parser stops at a NUL byte as at the end of the text,
// so what follows one would be dropped without a word; and it nests by recursion elsewhere in the
// program (a copy of a value), so a value nested thousands deep would overflow the stack.
//
//   if (auto note = NulByteNote(text)) Log::Warning("{}: {}", file, *note);
//   if (JsonDepth(text) > kMaxJsonDepth) ... refuse the file
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file of the game nests (its content files nest five levels at most).
inline constexpr std::size_t kMaxJsonDepth = 64;

// "a NUL byte at byte N: nothing after it is read", or nullopt for text without one.
std::optional<std::string> NulByteNote(std::string_view text);
// How deep the text's arrays and objects nest (brackets inside strings do not count).
std::size_t JsonDepth(std::string_view text);

}  // namespace engine
