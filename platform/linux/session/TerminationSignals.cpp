/*
 * Turns termination signals into a call on Qt's event loop. The handler writes a byte to a
 * non-blocking pipe, a socket notifier wakes the loop, and readSignals() empties the pipe and
 * calls the callback. Pipe and earlier handlers are file-wide because a signal handler receives no
 * object.
 */
#include "platform/linux/session/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ww {

namespace {

constexpr std::array handledSignals{SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
struct sigaction earlierActions[handledSignals.size()];

extern "C" void noteSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // Nothing else is safe in a handler; a full pipe already holds a signal to end on.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> terminate, QObject *parent)
    : QObject(parent), terminate_(std::move(terminate))
{
    // A second instance stops here with a null notifier_, so its destructor leaves the first one's
    // pipe and handlers alone.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = &noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &action, &earlierActions[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    // Handlers go back before the pipe closes, or a late signal would write to a closed or reused
    // descriptor. The notifier goes before its descriptor for the same reason.
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &earlierActions[i], nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readSignals()
{
    char bytes[16];
    bool any = false;
    // Reads until the pipe is empty, so several signals waiting together cause one call.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && terminate_)
        terminate_();
}

} // namespace ww
