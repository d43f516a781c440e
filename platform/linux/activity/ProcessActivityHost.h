#pragma once

#include "app/shell/ActivityKeeper.h"

namespace ww {

// Linux neither idles a background process nor ends it to reclaim memory, so the process asks
// nothing of the system: the activity is a token only, the termination switches do nothing.
class ProcessActivityHost final : public ActivityHost {
public:
    ActivityToken beginActivity(std::uint64_t, const QString &) override { return std::make_shared<int>(0); }
    void disableAutomaticTermination(const QString &) override {}
    void disableSuddenTermination() override {}
};

} // namespace ww
