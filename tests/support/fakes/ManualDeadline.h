#pragma once

#include "app/flow/correction/CorrectionDeadline.h"
#include "core/async/FirstResult.h"

#include <memory>

namespace ww::test {

// A deadline the test passes by hand with `pass()`. Records how its wait ended.
class ManualDeadline : public CorrectionDeadline {
public:
    enum class Ending { waiting, passed, cancelled };

    void pass() { passed_.resume(true); }
    Ending ending() const { return *ending_; }
    bool waitStarted() const { return started_; }

    QCoro::Task<> wait(CancellationToken cancel) override;

private:
    FirstResult<bool> passed_;
    std::shared_ptr<Ending> ending_ = std::make_shared<Ending>(Ending::waiting);
    bool started_ = false;
};

} // namespace ww::test
