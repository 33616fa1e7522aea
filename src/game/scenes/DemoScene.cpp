// "Demo": a small scene that shows the frame loop at work, played by tools/play and the runner tests.
// A clock routine counts seconds of game time and a walker steps through a few rooms.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/scenes/Scenes.h"

namespace {

class DemoWalker : public engine::Component {
  protected:
    void Start() override { StartCoroutine(Walk()); }

  private:
    engine::Routine Walk() {
        static constexpr std::array<const char*, 4> rooms{"1-A", "1-B", "2-A", "OfficeLeft"};
        std::size_t at = 0;
        while (true) {
            co_await engine::Wait(engine::Random::Range(1.0f, 2.0f));
            const std::size_t next = (at + 1) % rooms.size();
            if (engine::Trace::enabled())
                engine::Trace::Emit("position",
                                    {{"enemy", "Demo"}, {"from", rooms[at]}, {"to", rooms[next]}});
            at = next;
        }
    }
};

class DemoClock : public engine::Component {
  protected:
    void Start() override { StartCoroutine(Count()); }

  private:
    engine::Routine Count() {
        const engine::Wait second{1.0f};
        for (int s = 1;; ++s) {
            co_await second;
            engine::Log::Info("Demo clock: {} s", s);
        }
    }
};

}  // namespace

void RegisterDemoScene() {
    engine::SceneManager::Register("Demo", [](engine::Scene& scene) {
        scene.Create("Clock").AddComponent<DemoClock>();
        scene.Create("Walker").AddComponent<DemoWalker>();
    });
}
