/*
 * Runs one check for every trigger, whether a system event or the launch timer. A check asks the
 * registrar for its state, tries one repair if a stored shortcut is not registered, logs the
 * result and returns it. The failure flag lives as long as the monitor.
 */
#include "app/hotkey/registration/HotkeyRegistrationMonitor.h"

#include <QTimer>

#include <algorithm>

namespace ww {

HotkeyRegistrationMonitor::HotkeyRegistrationMonitor(HotkeyRegistrar &registrar, HotkeyLogging &logger, SystemEvents &events,
                                                     std::chrono::milliseconds launchDelay, std::function<void()> onFailure,
                                                     QObject *parent)
    : QObject(parent), registrar_(registrar), logger_(logger), events_(events), launchDelay_(launchDelay),
      onFailure_(std::move(onFailure))
{
}

void HotkeyRegistrationMonitor::start()
{
    // Calling this twice would connect each signal twice and so check and log twice per event.
    observe(&SystemEvents::menuClosed, HotkeyCheckTrigger::menuClosed);
    observe(&SystemEvents::screenChanged, HotkeyCheckTrigger::screenChange);
    observe(&SystemEvents::woke, HotkeyCheckTrigger::wake);
    // The timer is a child: a monitor destroyed before the delay ends checks nothing.
    QTimer::singleShot(std::max(launchDelay_, std::chrono::milliseconds(0)), this,
                       [this] { verify(HotkeyCheckTrigger::launch); });
}

void HotkeyRegistrationMonitor::observe(void (SystemEvents::*signal)(), HotkeyCheckTrigger trigger)
{
    // Queued: the check runs after the work that is already waiting, e.g. the rest of a menu's close.
    connect(&events_, signal, this, [this, trigger] { verify(trigger); }, Qt::QueuedConnection);
}

HotkeyRegistrationStatus HotkeyRegistrationMonitor::verify(HotkeyCheckTrigger trigger)
{
    HotkeyRegistrationStatus status;
    if (!registrar_.hasShortcut()) {
        status = HotkeyRegistrationStatus::notSet;
    } else if (registrar_.isRegistered()) {
        status = HotkeyRegistrationStatus::registered;
    } else {
        // The call returns no result, so the registration is asked for again to tell a repair from
        // a failure.
        registrar_.reenable();
        status = registrar_.isRegistered() ? HotkeyRegistrationStatus::reenabled : HotkeyRegistrationStatus::failed;
    }
    logger_.log(HotkeyLog::HotkeyRegistration{status, trigger});
    // The flag is set before the callback, so a check started from inside it can't report again.
    // It is never cleared, so a later failure is only logged, even after a successful repair.
    if (status == HotkeyRegistrationStatus::failed && !reportedFailure_) {
        reportedFailure_ = true;
        if (onFailure_)
            onFailure_();
    }
    return status;
}

} // namespace ww
