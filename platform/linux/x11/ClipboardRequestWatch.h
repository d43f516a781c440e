#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <chrono>
#include <cstdint>
#include <optional>

namespace ww::x11 {

// Sees, on Qt's own X connection, every request another client makes for the contents of the
// clipboard this program owns, and counts them by the requesting X client. A request for
// the list of formats alone is not counted: a paste asks for the text itself. A client's process is
// looked up once (by the client its window belongs to, without asking the server), and a client that
// asks more than maxRequestsPerSecond times in a second is refused the rest at once, without Qt's
// work, so that a flood of requests cannot keep the program from its other events.
class ClipboardRequestWatch final : public QAbstractNativeEventFilter {
public:
    ClipboardRequestWatch();
    ~ClipboardRequestWatch() override;
    ClipboardRequestWatch(const ClipboardRequestWatch &) = delete;
    ClipboardRequestWatch &operator=(const ClipboardRequestWatch &) = delete;

    // Requests for the contents since the last reset by the windows of X client `client` (a window
    // id's client bits), when that client's windows are of process `pid`.
    int requestsBy(qint32 pid, std::uint32_t client) const
    {
        return processOfClient_.value(client) == pid ? requests_.value(client) : 0;
    }
    std::uint32_t clientOf(std::uint32_t window) const { return window & clientMask_; }
    void reset()
    {
        requests_.clear();
        processOfClient_.clear();
    }

    // Far more than a paste, or a clipboard manager reading every format, asks.
    static constexpr int maxRequestsPerSecond = 200;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::uint32_t clipboard_ = 0;
    std::uint32_t targets_ = 0;
    std::uint32_t timestamp_ = 0;
    std::uint32_t clientMask_ = 0;
    QHash<std::uint32_t, int> requests_; // by client
    QHash<std::uint32_t, std::optional<qint32>> processOfClient_;
    struct Rate {
        std::chrono::steady_clock::time_point since;
        int requests = 0;
    };
    QHash<std::uint32_t, Rate> rates_;
};

} // namespace ww::x11
