#include "game/menus/MenuLinks.h"

#include "engine/platform/Platform.h"

#ifndef BRINDLECOTE_LINK_VIDEO_CHANNEL
#define BRINDLECOTE_LINK_VIDEO_CHANNEL ""
#endif
#ifndef BRINDLECOTE_LINK_COMMUNITY_CHAT
#define BRINDLECOTE_LINK_COMMUNITY_CHAT ""
#endif
#ifndef BRINDLECOTE_LINK_MESSENGER_CHANNEL
#define BRINDLECOTE_LINK_MESSENGER_CHANNEL ""
#endif
#ifndef BRINDLECOTE_LINK_MERCH_MUG
#define BRINDLECOTE_LINK_MERCH_MUG ""
#endif
#ifndef BRINDLECOTE_LINK_MERCH_SHIRT
#define BRINDLECOTE_LINK_MERCH_SHIRT ""
#endif
#ifndef BRINDLECOTE_LINK_STORE_WEB
#define BRINDLECOTE_LINK_STORE_WEB ""
#endif
#ifndef BRINDLECOTE_FEEDBACK_ADDRESS
#define BRINDLECOTE_FEEDBACK_ADDRESS ""
#endif

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

std::string_view MenuLinks::Address(Page page) {
    switch (page) {
        case Page::VideoChannel:
            return BRINDLECOTE_LINK_VIDEO_CHANNEL;
        case Page::CommunityChat:
            return BRINDLECOTE_LINK_COMMUNITY_CHAT;
        case Page::MessengerChannel:
            return BRINDLECOTE_LINK_MESSENGER_CHANNEL;
        case Page::Merch1:
            return BRINDLECOTE_LINK_MERCH_MUG;
        case Page::Merch2:
            return BRINDLECOTE_LINK_MERCH_SHIRT;
        case Page::StoreWeb:
            return BRINDLECOTE_LINK_STORE_WEB;
    }
    return {};
}

std::string_view MenuLinks::FeedbackAddress() { return BRINDLECOTE_FEEDBACK_ADDRESS; }

std::string MenuLinks::StoreWebPage() {
    const std::string_view base = Address(Page::StoreWeb);
    if (base.empty()) return {};
    return std::string(base) + std::string(engine::Platform::PackageId());
}

bool MenuLinks::Open(const std::string& url) {
    if (url.empty()) return false;
    if (Opener()) return Opener()(url);
    return engine::Platform::OpenURL(url);
}

void MenuLinks::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }
