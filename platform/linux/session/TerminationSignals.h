#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace ww {

// SIGTERM (a logout, the service manager, kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (its
// terminal closed) end the program through `terminate` on the event loop, the same road as Quit,
// instead of killing it where it stands: a clipboard the program borrowed goes back first. The
// handler only writes a byte to a pipe; the loop reads it. One at a time; the signals' earlier
// handlers come back when it goes. Main thread.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> terminate, QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are in place (a pipe could be made).
    bool installed() const { return notifier_ != nullptr; }

private:
    void readSignals();

    std::function<void()> terminate_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace ww
