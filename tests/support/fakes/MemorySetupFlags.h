#pragma once

#include "app/services/settings/SettingsStore.h"

namespace ww::test {

// The two persisted setup flags in memory, counting writes of the completion flag.
class MemorySetupFlags : public SetupDismissal {
public:
    bool dismissed = false;
    bool completed = false;
    int completedWrites = 0;

    bool setupDismissed() const override { return dismissed; }
    void setSetupDismissed(bool value) override { dismissed = value; }
    bool setupCompleted() const override { return completed; }
    void setSetupCompleted(bool value) override
    {
        completed = value;
        ++completedWrites;
    }
};

} // namespace ww::test
