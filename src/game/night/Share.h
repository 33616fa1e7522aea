#pragma once
// Sharing a text, one request at a time. On the desktop the text goes to the clipboard with a short
// confirmation; a request counts as under way until the game has its focus back, as it does after a
// phone's share sheet closes.
//
//   share.ShareText("Brindlecote", message);   // ignored while a share is under way
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class Share : public engine::Component {
  public:
    void ShareText(const std::string& shareSubject, const std::string& shareMessage);
    bool isProcessing() const { return isProcessing_; }

  protected:
    void Awake() override;

  private:
    engine::Routine ShareTextInAnroid(std::string shareSubject, std::string shareMessage);

    bool isFocus_ = false;
    bool isProcessing_ = false;
    engine::Subscription focus_;
};

// The address of the game's page in the phone's app store.
std::string StorePageLink();
