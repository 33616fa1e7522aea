/*
 * Turns a page into a key for engine::Links and passes the address on to an opener. A single
 * replaceable opener, shared by the whole program, takes precedence over the platform's while it
 * is set.
 */
#include "game/menus/MenuLinks.h"

#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"

namespace {
// Being a function's own static, it is built on first use, so the order in which files are
// initialised does not matter.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

const char* NameOf(MenuLinks::Page page) {
    switch (page) {
        case MenuLinks::Page::VideoChannel:
            return "community_video";
        case MenuLinks::Page::CommunityChat:
            return "community_chat";
        case MenuLinks::Page::MessengerChannel:
            return "community_channel";
        case MenuLinks::Page::Merch1:
            return "merch_1";
        case MenuLinks::Page::Merch2:
            return "merch_2";
        case MenuLinks::Page::Store:
            return "store";
        case MenuLinks::Page::StoreWeb:
            return "store_web";
    }
    return "";
}
}  // namespace

std::string_view MenuLinks::Address(Page page) {
    return engine::Links::Get(NameOf(page));
}

std::string_view MenuLinks::FeedbackAddress() {
    return engine::Links::Get("feedback_mail");
}

bool MenuLinks::Open(std::string_view url) {
    // Returning false here lets a caller fall back to another link without either opener being
    // handed an empty address.
    if (url.empty()) return false;
    if (Opener()) return Opener()(std::string(url));
    return engine::Platform::OpenLink(url);
}

void MenuLinks::SetOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}
