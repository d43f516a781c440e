#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace ww {

// The process-information calls that keep a background program from being idled or ended by the system.
class ActivityHost {
public:
    // Stands for a running activity; the activity lasts while the token is held.
    using ActivityToken = std::shared_ptr<const void>;

    virtual ~ActivityHost() = default;
    virtual ActivityToken beginActivity(std::uint64_t options, const QString &reason) = 0;
    virtual void disableAutomaticTermination(const QString &reason) = 0;
    virtual void disableSuddenTermination() = 0;
};

// Begins one user-initiated activity for the life of the process and switches off automatic and
// sudden termination. Thread-safe: concurrent first calls begin exactly one activity.
class ActivityKeeper {
public:
    // Every user-initiated bit except the one that forbids idle system sleep.
    static constexpr std::uint64_t userInitiatedAllowingIdleSystemSleep = 0x00EFFFFF;

    explicit ActivityKeeper(std::shared_ptr<ActivityHost> host) : host_(std::move(host)) {}

    // Safe to call any number of times from any thread; only the first call does anything.
    void start();

private:
    std::shared_ptr<ActivityHost> host_;
    ActivityHost::ActivityToken activity_;
    std::mutex lock_;
};

} // namespace ww
