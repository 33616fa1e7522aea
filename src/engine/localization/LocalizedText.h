#pragma once
// LocalizedText: keeps the Text on its object showing a string-table entry in the selected locale,
// and shows it again whenever the locale changes, so a language press reaches every visible label.
//
//   auto& t = obj.AddComponent<engine::LocalizedText>("General", "night", std::vector<std::string>{"3"});
//   t.Set("General", "back");                        // another entry, shown at once
//   t.SetSource([] { return ComputedCaption(); });   // a text made of several entries
//
// The text is written when the component wakes or is shown again, and on every locale change while
// it lives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Text;

class LocalizedText : public Component {
  public:
    LocalizedText() = default;
    LocalizedText(std::string table, std::string key, std::vector<std::string> args = {})
        : table_(std::move(table)), key_(std::move(key)), args_(std::move(args)) {}

    void Set(std::string table, std::string key, std::vector<std::string> args = {});
    // A text computed from the tables; called on every refresh.
    void SetSource(std::function<std::string()> source);
    void Refresh();

    const std::string& table() const { return table_; }
    const std::string& key() const { return key_; }

  protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

  private:
    std::string table_, key_;
    std::vector<std::string> args_;
    std::function<std::string()> source_;
    Text* text_ = nullptr;
    Subscription localeSub_;
};

}  // namespace engine
