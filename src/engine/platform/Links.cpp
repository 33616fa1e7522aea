/*
 * Holds a table of named addresses taken from the build settings and answers whether a URL may be
 * opened. The first use of the table builds it and passes each value through Checked, which blanks
 * those that don't qualify, so later lookups treat a refused address like one that was never
 * configured. IsAllowed compares a URL with the stored values and, failing that, takes it apart as
 * a feedback mail. Set replaces one entry through the same check, and Reset makes the next use
 * rebuild the table.
 */
#include "engine/platform/Links.h"

#include <array>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/BuildSettings.h"

namespace engine {
namespace {
constexpr std::size_t kMaxLinkLength = 2048;

struct Entry {
    std::string_view name;
    std::string value;
};

// Printable ASCII with no space: nothing a system opener could read as a second argument.
bool Plain(std::string_view s) {
    // An empty string fails here, so an empty url is refused before it is compared with blank
    // entries. The length limit covers a whole mailto link, body included.
    if (s.empty() || s.size() > kMaxLinkLength) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int HexValue(char c) {
    // Only valid after IsHex. Setting bit 0x20 folds upper case into lower: 'F' (0x46) becomes 'f'
    // (0x66), giving 5 + 10 = 15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A component of the feedback mail: unreserved characters and %XX escapes; escaped controls only
// as line breaks, and those only where allowLineBreaks.
bool MailComponent(std::string_view s, bool allowLineBreaks) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            continue;
        // An escape needs two more characters, so a "%4" at the very end is refused. A raw '&' or
        // '=' fails here too, which keeps a component from starting another parameter.
        if (c != '%' || i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) return false;
        const int byte = HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]);
        const bool lineBreak = byte == '\r' || byte == '\n';
        // "%0A" decodes to 10 and passes only in the body, while "%00" is refused in both. Bytes
        // from 0x80 up pass, so escaped UTF-8 text is accepted.
        if ((byte < 0x20 || byte == 0x7f) && !(allowLineBreaks && lineBreak)) return false;
        i += 2;
    }
    return true;
}

bool ConsumePrefix(std::string_view& s, std::string_view prefix) {
    // substr stops at the end of s, so a text shorter than the prefix simply fails to match; s is
    // then left unchanged.
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::array<Entry, 8> BuildEntries() {
    // An unset store page stays empty instead of becoming the bare package id, which Checked would
    // refuse with a warning.
    return {{
        {"community_video", BRINDLECOTE_LINK_COMMUNITY_VIDEO},
        {"community_chat", BRINDLECOTE_LINK_COMMUNITY_CHAT},
        {"community_channel", BRINDLECOTE_LINK_COMMUNITY_CHANNEL},
        {"merch_1", BRINDLECOTE_LINK_MERCH_1},
        {"merch_2", BRINDLECOTE_LINK_MERCH_2},
        {"feedback_mail", BRINDLECOTE_FEEDBACK_MAIL},
        {"store", std::string("market://details?id=") + BRINDLECOTE_PACKAGE_ID},
        // Where feedback goes when no store app takes the link above (any desktop).
        {"store_web", std::string_view(BRINDLECOTE_LINK_STORE_WEB).empty()
                          ? std::string()
                          : std::string(BRINDLECOTE_LINK_STORE_WEB) + BRINDLECOTE_PACKAGE_ID},
    }};
}

// Only what the game could open: a page must be plain https; the mail a plain address.
std::string Checked(std::string_view name, std::string value) {
    if (value.empty()) return value;
    bool ok = Plain(value);
    if (name == "feedback_mail")
        ok =
            ok && value.find_first_of("?&%,;:/") == std::string::npos && value.find('@') != std::string::npos;
    else if (name != "store")
        ok = ok && value.starts_with("https://") && value.size() > 8;
    if (!ok) {
        Log::Warning("Links: the build's address for '{}' is not a plain {} and is not used", name,
                     name == "feedback_mail" ? "mail address" : "https address");
        return {};
    }
    return value;
}

struct State {
    std::array<Entry, 8> entries;
    bool checked = false;
};
State& St() {
    static State s;
    if (!s.checked) {
        s.entries = BuildEntries();
        for (Entry& e : s.entries) e.value = Checked(e.name, std::move(e.value));
        s.checked = true;
    }
    return s;
}
}  // namespace

std::string_view Links::Get(std::string_view name) {
    // The returned view points into the entry, so it holds only until Set or a rebuild replaces
    // that string.
    for (const Entry& e : St().entries)
        if (e.name == name) return e.value;
    return {};
}

bool Links::IsAllowed(std::string_view url) {
    if (!Plain(url)) return false;
    // The mail entry is a bare address, not a URL, so it is left to the mailto check below.
    for (const Entry& e : St().entries)
        if (!e.value.empty() && e.name != "feedback_mail" && url == e.value) return true;

    const std::string_view mail = Get("feedback_mail");
    if (mail.empty()) return false;
    std::string_view rest = url;
    if (!ConsumePrefix(rest, "mailto:") || !ConsumePrefix(rest, mail)) return false;
    // After the address only the end or "?subject=" is accepted, so a longer address that merely
    // begins with the configured one is refused.
    if (rest.empty()) return true;
    if (!ConsumePrefix(rest, "?subject=")) return false;
    // For "?subject=Hi&body=x%0Ay", rest is now "Hi&body=x%0Ay" and amp is 2: the subject is "Hi"
    // and "&body=x%0Ay" remains. With no '&', substr(0, npos) takes the whole rest as the subject.
    const std::size_t amp = rest.find('&');
    const std::string_view subject = rest.substr(0, amp);
    if (!MailComponent(subject, false)) return false;
    if (amp == std::string_view::npos) return true;
    rest.remove_prefix(amp);
    return ConsumePrefix(rest, "&body=") && MailComponent(rest, true);
}

void Links::Set(std::string_view name, std::string value) {
    // An unknown name changes nothing; a value that Checked refuses blanks the entry rather than
    // keeping the former one.
    for (Entry& e : St().entries)
        if (e.name == name) e.value = Checked(name, std::move(value));
}

void Links::Reset() {
    St().checked = false;
}

}  // namespace engine
