#pragma once

// Recording doubles of the hotkey coordinator's own collaborators.
#include "app/hotkey/indicator/IndicatorPresenting.h"
#include "app/hotkey/selection/SelectionReading.h"
#include "app/hotkey/target/SourceAppResolver.h"

#include <functional>
#include <vector>

namespace ww::test {

// The frontmost application and a selection the test sets; `onRead` runs while the read is under
// way (to cancel the request, say); `rangeOf` answers where the selection stands.
class FakeSelectionReading final : public SelectionReading {
public:
    std::optional<TargetApp> app;
    SelectionReadResult result = SelectionReadResult::empty();
    std::function<void()> onRead;
    std::function<std::optional<TextRange>(const TargetApp &)> rangeOf = [](const TargetApp &) {
        return std::optional<TextRange>();
    };
    std::vector<TargetApp> reads;
    std::function<void()> answeredLate; // what the coordinator asked to be told of a late copy

    std::optional<TargetApp> frontmostApp() const override { return app; }
    QCoro::Task<SelectionReadResult> read(TargetApp target, CancellationToken) override
    {
        reads.push_back(target);
        if (onRead)
            onRead();
        co_return result;
    }
    std::optional<TextRange> selectedRange(const TargetApp &target) const override { return rangeOf(target); }
    void whenCopyAnsweredLate(std::function<void()> told) override { answeredLate = std::move(told); }
};

class FixedSourceApp final : public SourceAppResolving {
public:
    std::optional<TargetApp> app;
    int resolutions = 0;

    QCoro::Task<std::optional<TargetApp>> resolve() override
    {
        ++resolutions;
        co_return app;
    }
};

// Keeps every state shown with its style, and what is showing now.
class RecordingIndicator final : public IndicatorPresenting {
public:
    struct Shown {
        IndicatorState state;
        IndicatorStyle style;
    };
    std::optional<IndicatorState> current;
    std::vector<Shown> shown;
    int dismissals = 0;

    const std::optional<IndicatorState> &state() const override { return current; }
    void show(const IndicatorState &state, IndicatorStyle style) override
    {
        current = state;
        shown.push_back({state, style});
    }
    void dismiss() override
    {
        current.reset();
        ++dismissals;
    }
};

} // namespace ww::test
