#include "game/presentation/PollyRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void PollyRun::StartRunning(float time) {
    engine::Log::Info("Polly runs for {} s", time);
    if (engine::Trace::enabled()) engine::Trace::Emit("polly_run", {{"time", time}});
    engine::GameObject& figure = gameObject();
    run_.Kill();
    figure.SetActive(true);
    // A figure on the canvas is placed by its pivot, as the tween moves it.
    if (auto* rect = figure.GetComponent<engine::RectTransform>())
        rect->SetPosition(StartVector);
    else
        figure.SetPosition(StartVector);
    run_ = engine::Tween::Move(figure, EndVector, time).OnComplete([&figure] { figure.SetActive(false); });
}
