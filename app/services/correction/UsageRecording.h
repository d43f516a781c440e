#pragma once

#include "core/storage/UsageEntry.h"
#include "core/storage/UsageStore.h"

#include <memory>

namespace ww {

// Appends one entry per attempted correction, and amends one with what became of it; a failure is
// thrown.
class UsageRecording {
public:
    virtual ~UsageRecording() = default;
    virtual void record(const UsageEntry &entry) = 0;
    virtual void amend(const UsageEntry &recorded, const UsageEntry &amended) = 0;
};

// The usage history file as a recorder.
class UsageStoreRecorder final : public UsageRecording {
public:
    explicit UsageStoreRecorder(std::shared_ptr<UsageStore> store) : store_(std::move(store)) {}
    void record(const UsageEntry &entry) override { store_->record(entry); }
    void amend(const UsageEntry &recorded, const UsageEntry &amended) override { store_->amend(recorded, amended); }

private:
    std::shared_ptr<UsageStore> store_;
};

} // namespace ww
