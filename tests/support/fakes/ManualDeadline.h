#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "core/async/FirstResult.h"

#include <memory>
#include <vector>

namespace ww::test {

// A deadline the test passes by hand with `pass()`: every wait going on then, and every later one,
// ends as passed. Several waits may run one after the other (a correction waits for its key, then
// for its answer); `ending()` tells how the latest one ended.
class ManualDeadline : public CorrectionDeadline {
public:
    enum class Ending { waiting, passed, cancelled };

    void pass();
    Ending ending() const { return waits_.empty() ? Ending::waiting : *waits_.back().ending; }
    bool waitStarted() const { return !waits_.empty(); }

    QCoro::Task<> wait(CancellationToken cancel) override;

private:
    struct Wait {
        FirstResult<bool> passed;
        std::shared_ptr<Ending> ending = std::make_shared<Ending>(Ending::waiting);
    };
    bool passed_ = false;
    std::vector<Wait> waits_;
};

} // namespace ww::test
