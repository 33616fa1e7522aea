/*
 * Writes a looked-up or computed string into the object's Text; the setters, waking, enabling and
 * locale changes all end in Refresh.
 */
#include "engine/localization/LocalizedText.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::Set(std::string table, std::string key, std::vector<std::string> args) {
    table_ = std::move(table);
    key_ = std::move(key);
    args_ = std::move(args);
    // Refresh prefers a source to the key, so one left here would hide the new entry.
    source_ = nullptr;
    Refresh();
}

void LocalizedText::SetSource(std::function<std::string()> source) {
    source_ = std::move(source);
    Refresh();
}

void LocalizedText::Awake() {
    localeSub_ = Localization::localeChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::Refresh() {
    if (!text_) text_ = GetComponent<Text>();
    // A missing Text is no error: the next Refresh searches again.
    if (!text_) return;
    if (source_) {
        text_->SetText(source_());
    } else if (!key_.empty()) {
        const std::string raw = Localization::GetString(table_, key_);
        text_->SetText(args_.empty() ? raw : FormatText(raw, std::span<const std::string>(args_)));
    }
}

}  // namespace engine
