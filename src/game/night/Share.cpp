#include "game/night/Share.h"

#include "engine/platform/Platform.h"

std::string StorePageLink() {
    return "https://play.google.com/store/apps/details?id=" + std::string(engine::Platform::PackageId());
}

void Share::Awake() {
    // Start from the focus the window has now; a share asked for before any focus change must not wait
    // for a report that never comes.
    isFocus_ = engine::Platform::hasFocus();
    focus_ = engine::Platform::OnFocusChanged.Subscribe([this](bool focused) { isFocus_ = focused; });
}

void Share::ShareText(const std::string& shareSubject, const std::string& shareMessage) {
    if (isProcessing_) return;
    StartCoroutine(ShareTextInAnroid(shareSubject, shareMessage));
}

engine::Routine Share::ShareTextInAnroid(std::string shareSubject, std::string shareMessage) {
    isProcessing_ = true;
    // The desktop has no share sheet and no subject line: the message alone goes to the clipboard.
    (void)shareSubject;
    engine::Platform::ShareText(shareMessage);
    co_await engine::WaitUntil([this] { return isFocus_; });
    isProcessing_ = false;
}
