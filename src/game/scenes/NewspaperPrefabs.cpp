// The newspapers, "Prefabs/Newspaper/1" … "/8": each a front page of the Brindlecote Courier lying
// over the menu, with the night's headline, a photograph from the building's cameras, the story, a
// button that plays the night and one that closes the paper; some add a feature of their own.
//
// Control names: "PlayNight", "ClosePaper"; "MiniGame"; "VideoChannel", "CommunityChat",
// "MessengerChannel"; "Star1" … "Star5", "SendFeedback"; "Mug", "TShirt".
#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/Newspaper.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace scenekit;
using namespace menukit;

constexpr Vec2 kPaperSize{1500, 1000};
const engine::Color kPrint{0.1f, 0.095f, 0.085f, 1};

// The photograph of each night's story: one of the cameras.
constexpr std::array<const char*, 8> kPhotos{"1-A", "2-A", "3-A", "1-B", "4-A", "2-B", "4-C", "3-B"};

engine::Text& Print(Scene& scene, std::string name, GameObject* parent, const Entry& entry, Vec2 at,
                    Vec2 size, float fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::Center) {
    auto& t = Text(scene, std::move(name), parent, entry, at, size, fontSize, alignment);
    t.color = kPrint;
    return t;
}

// The front page shared by every number; returns the paper, on which the features go.
GameObject& FrontPage(GameObject& root, int night, Newspaper& paper) {
    Scene& scene = root.scene();
    Cover(root);
    // A veil over the menu takes every press that misses the paper.
    auto& veil = Panel(scene, "Veil", &root, {960, 540}, {1920, 1080}, Shade(0.0f, 0.72f));
    (void)veil;
    GameObject& sheet = Picture(scene, "Paper", &root, "Images/Menu/newspaper", {960, 540}, kPaperSize);
    const std::string n = std::to_string(night);
    Print(scene, "Masthead", &sheet, {"Newspapers", "masthead"}, {680, 78}, {1000, 90}, 64).font = "Bold";
    Print(scene, "Dateline", &sheet,
          night == 8 ? Entry{"General", "endless_nightmare"} : Entry{"General", "night", {n}}, {750, 150},
          {900, 40}, 28);
    Print(scene, "Headline", &sheet, {"Newspapers", n + ".headline"}, {750, 222}, {1400, 100}, 50).font =
        "Bold";
    auto& photo =
        Picture(scene, "Photo", &sheet, std::string("Images/Cameras/") + kPhotos[std::size_t(night - 1)],
                {400, 470}, {700, 394});
    // Printed in grey ink, a little warm, like the rest of the page.
    photo.GetComponent<engine::Image>()->color = {0.78f, 0.74f, 0.68f, 1};
    photo.GetComponent<engine::Image>()->raycastTarget = false;
    auto& story = Print(scene, "Story", &sheet, {"Newspapers", n + ".story"}, {1128, 560}, {650, 570}, 27,
                        engine::TextAlignment::TopLeft);
    (void)story;
    TextButton(scene, "PlayNight", &sheet, {"General", "play"}, {1270, 920}, {360, 100},
               [&paper] { paper.StartGame(); });
    TextButton(scene, "ClosePaper", &sheet, {"Menu", "close"}, {1355, 62}, {240, 86},
               [&paper] { paper.Close(); });
    return sheet;
}

template <class Paper>
void MiniGamePaper(GameObject& root, int night) {
    auto& paper = root.AddComponent<Paper>();
    GameObject& sheet = FrontPage(root, night, paper);
    const bool available = paper.miniGameAvailable();
    auto& b =
        TextButton(root.scene(), "MiniGame", &sheet, {"Menu", available ? "minigame_play" : "minigame_soon"},
                   {400, 780}, {620, 100}, [&paper] { paper.StartMiniGame(); });
    // A scene the build does not have yet: the button says so and takes no press.
    b.interactable = available;
}

void PlainPaper(GameObject& root, int night) {
    auto& paper = root.AddComponent<Newspaper>();
    FrontPage(root, night, paper);
}

void LinksPaper(GameObject& root) {
    auto& paper = root.AddComponent<Newspaper2>();
    GameObject& sheet = FrontPage(root, 2, paper);
    Print(root.scene(), "Follow", &sheet, {"Menu", "follow_us"}, {400, 705}, {700, 44}, 30);
    struct Link {
        const char* name;
        MenuLinks::Page page;
        void (Newspaper2::*open)();
    };
    const std::array<Link, 3> links{
        {{"VideoChannel", MenuLinks::Page::VideoChannel, &Newspaper2::OpenYouTube},
         {"CommunityChat", MenuLinks::Page::CommunityChat, &Newspaper2::OpenDiscord},
         {"MessengerChannel", MenuLinks::Page::MessengerChannel, &Newspaper2::OpenTelegram}}};
    float y = 760;
    for (const Link& link : links) {
        if (MenuLinks::Address(link.page).empty()) continue;  // the build has no such page
        const auto open = link.open;
        TextButton(root.scene(), link.name, &sheet, {"Menu", std::string("link_") + link.name}, {400, y},
                   {560, 80}, [&paper, open] { (paper.*open)(); });
        y += 88;
    }
}

void RatingPaper(GameObject& root) {
    auto& paper = root.AddComponent<Newspaper4>();
    GameObject& sheet = FrontPage(root, 4, paper);
    Scene& scene = root.scene();
    Print(scene, "RatePrompt", &sheet, {"Menu", "rate_prompt"}, {400, 705}, {700, 44}, 30);
    paper.ActiveStarSprite = engine::Resources::LoadSprite("Images/Menu/star_on");
    paper.InactiveStarSprite = engine::Resources::LoadSprite("Images/Menu/star_off");
    for (int k = 1; k <= 5; ++k) {
        auto& star =
            Button(scene, "Star" + std::to_string(k), &sheet, "", {130.0f + 135.0f * float(k - 1), 800},
                   {110, 110}, [&paper, k] { paper.SetStars(k); });
        auto* image = star.gameObject().GetComponent<engine::Image>();
        image->sprite = paper.InactiveStarSprite;
        image->color = engine::Color::White();
        paper.StarImages.push_back(image);
    }
    TextButton(scene, "SendFeedback", &sheet, {"Menu", "send"}, {400, 925}, {420, 90},
               [&paper] { paper.SendFeedback(); });
}

void MerchPaper(GameObject& root) {
    auto& paper = root.AddComponent<Newspaper7>();
    GameObject& sheet = FrontPage(root, 7, paper);
    Scene& scene = root.scene();
    Print(scene, "ShopPrompt", &sheet, {"Menu", "shop_prompt"}, {400, 705}, {700, 44}, 30);
    struct Item {
        const char* name;
        const char* picture;
        MenuLinks::Page page;
        void (Newspaper7::*open)();
        float x;
    };
    const std::array<Item, 2> items{
        {{"Mug", "Images/Menu/mug", MenuLinks::Page::Merch1, &Newspaper7::OpenMerch1, 230},
         {"TShirt", "Images/Menu/tshirt", MenuLinks::Page::Merch2, &Newspaper7::OpenMerch2, 570}}};
    for (const Item& item : items) {
        if (MenuLinks::Address(item.page).empty()) continue;
        const auto open = item.open;
        auto& b = Button(scene, item.name, &sheet, "", {item.x, 835}, {250, 220},
                         [&paper, open] { (paper.*open)(); });
        auto* image = b.gameObject().GetComponent<engine::Image>();
        image->sprite = engine::Resources::LoadSprite(item.picture);
        image->color = engine::Color::White();
        // Light on the tile's dark ground, like the buttons' labels.
        Text(scene, "Caption", &b.gameObject(), {"Menu", std::string("merch_") + item.name}, {125, 200},
             {250, 36}, 26);
    }
}

void Register(int night, std::function<void(GameObject&)> build) {
    engine::Resources::RegisterPrefab("Prefabs/Newspaper/" + std::to_string(night),
                                      {"Newspaper" + std::to_string(night), std::move(build)});
}

}  // namespace

void RegisterNewspapers() {
    Register(1, [](GameObject& root) { MiniGamePaper<Newspaper1>(root, 1); });
    Register(2, LinksPaper);
    Register(3, [](GameObject& root) { MiniGamePaper<Newspaper3>(root, 3); });
    Register(4, RatingPaper);
    Register(5, [](GameObject& root) { PlainPaper(root, 5); });
    Register(6, [](GameObject& root) { PlainPaper(root, 6); });
    Register(7, MerchPaper);
    Register(8, [](GameObject& root) { MiniGamePaper<Newspaper8>(root, 8); });
}
