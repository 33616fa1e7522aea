#pragma once
// Placeholder substitution for localized texts: "{0}", "{1}", ... are replaced by the arguments.
// A translated text is outside input, so anything else is left exactly as it stands: a stray or
// unbalanced brace, "{x}", "{-1}", "{ 0}", "{0:00}", or an index with no argument ("{9}" given two).
// Nothing here throws.
//
//   FormatText("{0} on {1}", {"05:07", "Hard"})       -> "05:07 on Hard"
//   Format("Night {0}", 3)                            -> "Night 3" (each argument through fmt's "{}")
#include <fmt/format.h>

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string FormatText(std::string_view text, std::span<const std::string> args);
inline std::string FormatText(std::string_view text, std::initializer_list<std::string> args) {
    return FormatText(text, std::span<const std::string>(args.begin(), args.size()));
}

template <class... A>
std::string Format(std::string_view text, const A&... args) {
    const std::array<std::string, sizeof...(A)> strings{fmt::format("{}", args)...};
    return FormatText(text, std::span<const std::string>(strings.data(), strings.size()));
}

}  // namespace engine
