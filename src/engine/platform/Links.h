#pragma once
// The addresses the game may open: the build's own, set when it is configured (CMake cache settings
// BRINDLECOTE_LINK_*, BRINDLECOTE_FEEDBACK_MAIL, and the store pages of BRINDLECOTE_PACKAGE_ID).
// Nothing else is ever opened: a link is allowed only when it is exactly one of these addresses.
//
//   const std::string_view page = Links::Get("community_video");  // "" when the build has none
//   if (!page.empty()) Platform::OpenLink(page);
//   Platform::OpenLink("mailto:" + std::string(Links::Get("feedback_mail")) + "?subject=" + s + "&body=" +
//   b);
//
// Names: "community_video", "community_chat", "community_channel" (the community pages),
// "merch_1", "merch_2" (the merchandise shops), "feedback_mail" (the bare address, no "mailto:"),
// "store" (market://details?id= and the package id), "store_web" (the store's https page of the
// game: BRINDLECOTE_LINK_STORE_WEB followed by the package id).
// A feedback mail may carry a subject and a body, in that order, each made of letters, digits,
// "-._~" and %XX escapes (no escaped control characters, apart from line breaks in the body);
// any other parameter (a copy to someone, an attachment) or another address is refused.
// A configured page that is not a plain https address is ignored with a warning.
#include <string>
#include <string_view>

namespace engine {

class Links {
  public:
    // The configured address of that name; empty when the build has none or the name is unknown.
    static std::string_view Get(std::string_view name);
    // Whether url is exactly one of the build's addresses (or the feedback mail in the form above).
    static bool IsAllowed(std::string_view url);

    // Tests: sets one address (an empty value turns it off); Reset goes back to the build's.
    static void Set(std::string_view name, std::string value);
    static void Reset();
};

}  // namespace engine
