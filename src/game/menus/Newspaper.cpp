#include "game/menus/Newspaper.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/analytics/Analytic.h"
#include "game/menus/MenuLinks.h"

void Newspaper::StartGame() {
    engine::SceneManager::LoadScene("Game");
}

void Newspaper::Close() {
    engine::Destroy(gameObject());
}

bool MiniGameNewspaper::miniGameAvailable() const {
    return engine::SceneManager::Has(scene_);
}

void MiniGameNewspaper::StartMiniGame() {
    if (!miniGameAvailable()) return;  // its button says so and does not take presses
    engine::SceneManager::LoadScene(scene_);
}

void Newspaper2::OpenURL(std::string_view url) {
    MenuLinks::Open(url);
}
void Newspaper2::OpenYouTube() {
    OpenURL(MenuLinks::Address(MenuLinks::Page::VideoChannel));
}
void Newspaper2::OpenDiscord() {
    OpenURL(MenuLinks::Address(MenuLinks::Page::CommunityChat));
}
void Newspaper2::OpenTelegram() {
    OpenURL(MenuLinks::Address(MenuLinks::Page::MessengerChannel));
}

void Newspaper7::OpenURL(std::string_view url) {
    MenuLinks::Open(url);
}
void Newspaper7::OpenMerch1() {
    OpenURL(MenuLinks::Address(MenuLinks::Page::Merch1));
    Analytic::MerchClick("Mug");
}
void Newspaper7::OpenMerch2() {
    OpenURL(MenuLinks::Address(MenuLinks::Page::Merch2));
    Analytic::MerchClick("T-shirt");
}

void Newspaper4::SetStars(int stars) {
    _stars = std::clamp(stars, 0, int(StarImages.size() > 0 ? StarImages.size() : 5));
    for (std::size_t i = 0; i < StarImages.size(); ++i)
        if (StarImages[i]) StarImages[i]->sprite = int(i) < _stars ? ActiveStarSprite : InactiveStarSprite;
    Analytic::Rate(_stars, false);
}

void Newspaper4::SendFeedback() {
    bool opened = _stars == 5 ? OpenPlayStore() : SendEmail();
    // No store app or no mail program (any desktop): the store's page in the browser takes feedback too.
    if (!opened) opened = MenuLinks::Open(MenuLinks::Address(MenuLinks::Page::StoreWeb));
    if (!opened) engine::Log::Warning("No link for the feedback could be opened");
    Analytic::Rate(_stars, opened);
}

bool Newspaper4::OpenPlayStore() {
    // "market://details?id=" and the package id of the installed game.
    return MenuLinks::Open(MenuLinks::Address(MenuLinks::Page::Store));
}

bool Newspaper4::SendEmail() {
    const std::string_view address = MenuLinks::FeedbackAddress();
    if (address.empty()) return false;
    const std::string subject = "Brindlecote: " + std::to_string(_stars) + " stars feedback";
    const std::string body;
    return MenuLinks::Open("mailto:" + std::string(address) + "?subject=" + MyEscapeURL(subject) +
                           "&body=" + MyEscapeURL(body));
}

std::string Newspaper4::MyEscapeURL(std::string_view text) {
    // Letters, digits and "-_.~" stand as they are; a space becomes "+"; every other byte of the UTF-8
    // text is written as %XX. Then each "+" (only the spaces can be one by now) becomes "%20".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            escaped += char(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        }
    }
    std::string result;
    for (char c : escaped) result += c == '+' ? std::string("%20") : std::string(1, c);
    return result;
}
