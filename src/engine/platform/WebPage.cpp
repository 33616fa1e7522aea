/*
 * Passes link, share and do-not-track requests from C++ to JavaScript in the browser build, and
 * answers false to all three elsewhere. Each EM_JS function first checks that the object it needs
 * exists, because the module can also run where there is no window or navigator. Names are looked
 * up as quoted strings, so a minifier that renames properties leaves them alone.
 */
#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// JavaScript, which clang-format would split ("= =", "= >").
// clang-format off
EM_JS(int, brindlecote_page_open_link, (const char* url), {
    const page = typeof window === 'object' ? window['brindlecotePage'] : undefined;
    if (!page || !page['openLink']) return 0;
    page['openLink'](UTF8ToString(url));
    return 1;
});
EM_JS(int, brindlecote_page_share, (const char* text), {
    const page = typeof window === 'object' ? window['brindlecotePage'] : undefined;
    if (!page || !page['share']) return 0;
    page['share'](UTF8ToString(text));
    return 1;
});
// "1" is the standard's answer; "yes" the one older browsers gave.
EM_JS(int, brindlecote_page_do_not_track, (), {
    if (typeof navigator !== 'object' || !navigator) return 0;
    const dnt = navigator['doNotTrack'];
    return dnt === '1' || dnt === 'yes' ? 1 : 0;
});
// clang-format on
#endif

namespace engine::WebPage {

// True means only that the page's handler was found and called; whatever that handler returns is
// dropped.
bool OpenLink([[maybe_unused]] const std::string& url) {
#ifdef __EMSCRIPTEN__
    return brindlecote_page_open_link(url.c_str()) != 0;
#else
    return false;
#endif
}

bool Share([[maybe_unused]] const std::string& text) {
#ifdef __EMSCRIPTEN__
    return brindlecote_page_share(text.c_str()) != 0;
#else
    return false;
#endif
}

bool DoNotTrack() {
#ifdef __EMSCRIPTEN__
    return brindlecote_page_do_not_track() != 0;
#else
    return false;
#endif
}

}  // namespace engine::WebPage
