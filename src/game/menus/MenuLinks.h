#pragma once
// The pages the newspapers link to, by what they are for: the build's addresses (engine::Links), so a
// page the build has none for reads empty and its button is not shown.
//
//   if (auto url = MenuLinks::Address(MenuLinks::Page::CommunityChat); !url.empty()) MenuLinks::Open(url);
//
// Open hands a link to the platform's opener and tells whether it opened.
#include <functional>
#include <string>
#include <string_view>

class MenuLinks {
  public:
    enum class Page { VideoChannel, CommunityChat, MessengerChannel, Merch1, Merch2, Store, StoreWeb };

    static std::string_view Address(Page page);
    // The address the feedback mail goes to (no "mailto:"), empty when the build has none.
    static std::string_view FeedbackAddress();

    static bool Open(std::string_view url);
    // Tests: a stand-in for the platform's opener (null: the platform's again).
    static void SetOpener(std::function<bool(const std::string&)> opener);
};
