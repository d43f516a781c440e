#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <cstdint>

namespace ww::x11 {

// Sees, on Qt's own X connection, every request another client makes for the contents of the
// clipboard this program owns, and counts them by the requesting client's process. A request for
// the list of formats alone is not counted: a paste asks for the text itself.
class ClipboardRequestWatch final : public QAbstractNativeEventFilter {
public:
    ClipboardRequestWatch();
    ~ClipboardRequestWatch() override;
    ClipboardRequestWatch(const ClipboardRequestWatch &) = delete;
    ClipboardRequestWatch &operator=(const ClipboardRequestWatch &) = delete;

    // Requests for the contents by windows of process `pid` since the last reset.
    int requestsBy(qint32 pid) const { return requests_.value(pid); }
    void reset() { requests_.clear(); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::uint32_t clipboard_ = 0;
    std::uint32_t targets_ = 0;
    std::uint32_t timestamp_ = 0;
    QHash<qint32, int> requests_;
};

} // namespace ww::x11
