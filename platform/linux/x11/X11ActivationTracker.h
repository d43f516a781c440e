#pragma once

#include "app/ports/LastActiveAppTracking.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace ww {

// Follows _NET_ACTIVE_WINDOW on the root window and remembers the last application other than
// this one whose window became active.
class X11ActivationTracker final : public QObject,
                                   public LastActiveAppTracking,
                                   public LastActivationTracking,
                                   private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11ActivationTracker(qint32 ownPid, QObject *parent = nullptr);
    ~X11ActivationTracker() override;

    std::optional<TargetApp> lastOtherApp() const override
    {
        return lastOther_ ? std::optional(lastOther_->app) : std::nullopt;
    }
    std::optional<AppActivation> lastOtherActivation() const override { return lastOther_; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void noteFrontmost();

    std::optional<AppActivation> lastOther_;
    qint32 ownPid_;
    std::uint32_t activeWindowAtom_ = 0;
};

} // namespace ww
