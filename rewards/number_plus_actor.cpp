// Counting a label from one number to another.
#include "rewards/number_plus_actor.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/widgets/label.h"
#include "engine/world.h"

std::string NumberPlusActor::FormatN0(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[static_cast<std::size_t>(i)]);
    }
    return negative ? "-" + out : out;
}

void NumberPlusActor::Init(float value) {
    Stop();
    from = to = cur = value;
    Show();
}

void NumberPlusActor::Plus(float amount) { Plus(amount, DEFAULT_DURATION, {}); }

void NumberPlusActor::Plus(float amount, std::function<void()> end) { Plus(amount, DEFAULT_DURATION, std::move(end)); }

void NumberPlusActor::Plus(float amount, float seconds, std::function<void()> end) {
    Stop();
    duration = seconds;
    from = cur;
    to += amount;
    onEnd = end ? std::move(end) : [] {};
    if (engine::World* world = GetWorld()) {
        step_ = world->Steps().Start(Count(), &Object());
    } else {
        cur = to;
        Show();
        onEnd();
    }
}

engine::Routine NumberPlusActor::Count() {
    co_await engine::WaitForFrames{1};
    // The step is fixed on the first frame, so the count spans about the duration at the
    // frame rate of that moment.
    float dt = GetWorld()->GetClock().DeltaTime();
    if (dt <= 0) dt = engine::Clock::kTargetFrameTime;
    const float frames = duration / dt;
    const float step = frames > 1 ? (to - cur) / frames : (to - cur);
    while (true) {
        if (cur == to) {
            const std::function<void()> end = onEnd;
            end();
            co_return;
        }
        const float next = cur + step;
        cur = (step >= 0 ? next >= to : next <= to) || step == 0 ? to : next;
        Show();
        co_await engine::WaitForFrames{1};
    }
}

void NumberPlusActor::Stop() { step_.Stop(); }

void NumberPlusActor::SetNumberDirectly(float value) {
    Stop();
    from = to = cur = value;
    Show();
}

void NumberPlusActor::Show() {
    engine::Label* label = lblNumber.Get();
    if (!label) label = Object().GetComponent<engine::Label>();
    if (label) label->text = FormatN0(std::llround(cur));
}
