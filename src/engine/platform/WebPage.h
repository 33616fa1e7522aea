#pragma once
// The browser build's page (web/page.js), which the game asks to open its links and to share:
// window.brindlecotePage.openLink(url) opens a new tab that cannot reach back into the game's, and
// share(text) opens the phone's share sheet where the browser has the Web Share API and copies the
// text to the clipboard otherwise. Only Platform calls these, and only with addresses it allowed.
// Elsewhere (the desktop, node) they do nothing and return false.
//
// DoNotTrack: whether the browser says the player asked not to be tracked (navigator.doNotTrack is
// "1"); false outside a browser, where the DO_NOT_TRACK variable says it instead.
#include <string>

namespace engine::WebPage {

bool OpenLink(const std::string& url);
bool Share(const std::string& text);
bool DoNotTrack();

}  // namespace engine::WebPage
