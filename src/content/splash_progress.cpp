#include "content/splash_progress.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/slider.h"

namespace content {

void SplashProgress::OnStart() {
    _started = engine::Time::TimeSinceStart();
    if (slider) slider->SetValue(0);
}

void SplashProgress::OnUpdate() {
    if (!slider) return;
    const double elapsed = engine::Time::TimeSinceStart() - _started;
    slider->SetValue(duration > 0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0))
                                  : 1.0f);
}

}  // namespace content
