#include "engine/ui/Input.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouting.h"

namespace engine {
namespace {

// One fed event; a plain struct keeps the queue simple to read.
struct Fed {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp, Focus } kind;
    Vec2 to;
    std::string key;
    bool focused = false;
};

// A handful of key names: a vector keeps its room from frame to frame where a set allocates a node
// per insert, and the names are short enough to live inside their strings.
class KeySet {
  public:
    bool contains(std::string_view k) const {
        // Mostly asked with nothing held or pressed: the night's keys are looked up every frame.
        return !keys_.empty() && std::find(keys_.begin(), keys_.end(), k) != keys_.end();
    }
    bool insert(const std::string& k) {
        if (contains(k)) return false;
        keys_.push_back(k);
        return true;
    }
    std::size_t erase(std::string_view k) {
        return std::erase_if(keys_, [&](const std::string& held) { return held == k; });
    }
    void clear() { keys_.clear(); }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<std::string> keys_;
};

struct State {
    std::vector<Fed> queue;
    std::vector<Fed> applying;  // the queue being applied, kept so its room is reused
    Vec2 pointer{kCanvasWidth / 2, kCanvasHeight / 2};
    bool held = false, pressedThisFrame = false, releasedThisFrame = false;
    KeySet keys, keysDown, keysUp;
    int pixelWidth = int(kCanvasWidth), pixelHeight = int(kCanvasHeight);
    Letterbox box;
    bool focus = true;
};

State& S() {
    return Engine::Service<State>();
}

}  // namespace

Event<bool> Input::focusChanged;
Event<> Input::keysChanged;

Vec2 Input::pointerPosition() {
    return S().pointer;
}
Vec2 Input::pointerPixelPosition() {
    return S().box.ToPixels(S().pointer);
}
bool Input::pointerHeld() {
    return S().held;
}
bool Input::pointerPressedThisFrame() {
    return S().pressedThisFrame;
}
bool Input::pointerReleasedThisFrame() {
    return S().releasedThisFrame;
}

bool Input::GetKey(std::string_view name) {
    return S().keys.contains(name);
}
bool Input::GetKeyDown(std::string_view name) {
    return S().keysDown.contains(name);
}

bool Input::anyKeyDown() {
    return !S().keysDown.empty();
}
bool Input::GetKeyUp(std::string_view name) {
    return S().keysUp.contains(name);
}

int Input::screenPixelWidth() {
    return S().pixelWidth;
}
int Input::screenPixelHeight() {
    return S().pixelHeight;
}
float Input::screenCanvasWidth() {
    return float(S().pixelWidth) / S().box.scale;
}
Vec2 Input::PixelsToCanvas(Vec2 pixels) {
    return S().box.ToCanvas(pixels);
}
Vec2 Input::CanvasToPixels(Vec2 canvas) {
    return S().box.ToPixels(canvas);
}

bool Input::hasFocus() {
    return S().focus;
}

void Input::PointerMove(Vec2 canvas) {
    S().queue.push_back({Fed::Kind::Move, canvas, {}});
}
void Input::PointerDown() {
    S().queue.push_back({Fed::Kind::Down, {}, {}});
}
void Input::PointerUp() {
    S().queue.push_back({Fed::Kind::Up, {}, {}});
}
void Input::KeyDown(std::string name) {
    S().queue.push_back({Fed::Kind::KeyDown, {}, std::move(name)});
}
void Input::KeyUp(std::string name) {
    S().queue.push_back({Fed::Kind::KeyUp, {}, std::move(name)});
}
void Input::SetFocus(bool focused) {
    S().queue.push_back({Fed::Kind::Focus, {}, {}, focused});
}

void Input::SetScreenSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    S().pixelWidth = pixelWidth;
    S().pixelHeight = pixelHeight;
    S().box = Letterbox::For(pixelWidth, pixelHeight);
}

std::size_t Input::queued() {
    return S().queue.size();
}

void Input::ApplyQueued() {
    State& s = S();
    s.pressedThisFrame = s.releasedThisFrame = false;
    s.keysDown.clear();
    s.keysUp.clear();
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Fed>& queue = s.applying;
    queue.swap(s.queue);
    // By index: a handler that resets the input leaves an empty queue here, not a dangling one.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Fed& f = queue[i];
        switch (f.kind) {
            case Fed::Kind::Move:
                s.pointer = f.to;
                if (s.held) ui::detail::RouteDrag(s.pointer);
                break;
            case Fed::Kind::Down:
                if (s.held) break;
                s.held = true;
                s.pressedThisFrame = true;
                ui::detail::RouteDown(s.pointer);
                break;
            case Fed::Kind::Up:
                if (!s.held) break;
                s.held = false;
                s.releasedThisFrame = true;
                ui::detail::RouteUp(s.pointer);
                break;
            case Fed::Kind::KeyDown:
                // A key already held (auto-repeat) is not pressed again.
                if (s.keys.insert(f.key)) s.keysDown.insert(f.key);
                break;
            case Fed::Kind::KeyUp:
                if (s.keys.erase(f.key) > 0) s.keysUp.insert(f.key);
                break;
            case Fed::Kind::Focus:
                if (f.focused == s.focus) break;
                s.focus = f.focused;
                focusChanged.Raise(s.focus);
                break;
        }
    }
    s.applying.clear();
    if (!s.keysDown.empty() || !s.keysUp.empty()) keysChanged.Raise();
}

void Input::Reset() {
    S() = State{};
    ui::detail::ForgetPress();
}

}  // namespace engine
