#pragma once
// The objects of the scene being played, looked up by path ("Map/1-A") for the tests of whole scenes
// (the night, the menus, the mini-games), and the pointer put on a control as a finger would be.
//
//   class MenuTest : public nighttest::NightTest, protected scenetest::SceneLookup { ... };
//   EXPECT_EQ(TextOf("TimeText"), "12 AM");
//   EXPECT_TRUE(Tappable("Map/1-A"));
//   Get<engine::Toggle>("Subtitles").isOn;
//
// An object that is not there fails the test and ends it (an exception gtest reports), instead of
// being dereferenced, so one missing name does not take down a run of the whole suite in one process.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystems.h"

namespace scenetest {

struct SceneLookup {
    static engine::GameObject& Find(const std::string& path) {
        engine::Scene* scene = engine::SceneManager::Current();
        if (!scene) throw std::logic_error("no scene is loaded to find \"" + path + "\" in");
        engine::GameObject* o = scene->Find(path);
        if (!o) throw std::logic_error("scene \"" + scene->name() + "\" has no \"" + path + "\"");
        return *o;
    }
    template <class T>
    static T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::logic_error("\"" + path + "\" lacks the component asked for");
        return *c;
    }
    static std::string TextOf(const std::string& path) { return Get<engine::Text>(path).text(); }
    static bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    // Whether a tap on the control would reach it: shown, and not covered.
    static bool Tappable(const std::string& path) { return engine::ui::IsPointerTarget(Find(path)); }
    // Puts the pointer on the control; false, and a failure, when a tap would not reach it.
    static bool PointAt(const std::string& path) {
        if (!Tappable(path)) {
            ADD_FAILURE() << path << " is hidden or covered";
            return false;
        }
        engine::Input::PointerMove(*engine::ui::ScreenPointOf(Find(path)));
        return true;
    }
};

}  // namespace scenetest
