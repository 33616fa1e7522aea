#pragma once
// The newspapers of the main menu: one a night, each a front page with the night's story, a button
// that starts the night and one that closes the paper. Some carry one more feature:
//
//   Newspaper1, 3, 8   StartMiniGame: the catch game, the rotating puzzle, the bar game
//   Newspaper2         three community pages
//   Newspaper4         a star rating, sent on as mail (up to 4 stars) or a store review (5)
//   Newspaper7         two merchandise shops, each click reported
//
// A page opens through MenuLinks; a page the build has no address for has no button.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

namespace engine {
class Image;
}

class Newspaper : public engine::Component {
  public:
    void StartGame();
    void Close();
};

// A newspaper whose extra button opens a mini-game scene, when the build has that scene.
class MiniGameNewspaper : public Newspaper {
  public:
    explicit MiniGameNewspaper(std::string scene) : scene_(std::move(scene)) {}
    void StartMiniGame();
    bool miniGameAvailable() const;
    const std::string& miniGameScene() const { return scene_; }

  private:
    std::string scene_;
};

class Newspaper1 : public MiniGameNewspaper {
  public:
    Newspaper1() : MiniGameNewspaper("MiniGame1") {}
};
class Newspaper3 : public MiniGameNewspaper {
  public:
    Newspaper3() : MiniGameNewspaper("MiniGame2") {}
};
class Newspaper8 : public MiniGameNewspaper {
  public:
    Newspaper8() : MiniGameNewspaper("MiniGame3") {}
};

class Newspaper2 : public Newspaper {
  public:
    void OpenYouTube();
    void OpenDiscord();
    void OpenTelegram();

  private:
    static void OpenURL(std::string_view url);
};

class Newspaper7 : public Newspaper {
  public:
    void OpenMerch1();
    void OpenMerch2();

  private:
    static void OpenURL(std::string_view url);
};

class Newspaper4 : public Newspaper {
  public:
    std::vector<engine::Image*> StarImages;
    engine::SpriteRef ActiveStarSprite;
    engine::SpriteRef InactiveStarSprite;

    void SetStars(int stars);
    // Five stars go to the store's review page, fewer to a feedback mail. When the system cannot
    // open that link the store's web page is tried; the rating counts as sent only if a link opened.
    void SendFeedback();
    int stars() const { return _stars; }

  private:
    bool SendEmail();
    bool OpenPlayStore();
    static std::string MyEscapeURL(std::string_view text);
    int _stars = 0;
};
