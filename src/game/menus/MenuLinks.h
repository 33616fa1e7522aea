#pragma once
// The pages the newspapers link to. Each address is a setting of the build (CMake cache entries
// BRINDLECOTE_LINK_*); an empty one means the build has none, and its button is not shown.
//
//   if (auto url = MenuLinks::Address(MenuLinks::Page::CommunityChat); !url.empty()) MenuLinks::Open(url);
//
// Open hands a link to the platform's opener and tells whether it opened.
#include <functional>
#include <string>
#include <string_view>

class MenuLinks {
  public:
    enum class Page { VideoChannel, CommunityChat, MessengerChannel, Merch1, Merch2, StoreWeb };

    static std::string_view Address(Page page);
    // The address the feedback mail goes to (no "mailto:"), empty when the build has none.
    static std::string_view FeedbackAddress();
    // The store's page of this game on the web: its address with the package id appended.
    static std::string StoreWebPage();

    static bool Open(const std::string& url);
    // Tests: a stand-in for the platform's opener (null: the platform's again).
    static void SetOpener(std::function<bool(const std::string&)> opener);
};
