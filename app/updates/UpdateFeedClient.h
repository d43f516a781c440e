#pragma once

#include "app/updates/UpdateCheckOutcome.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>


namespace ww {

// Fetches the update feed and compares its version with the running one. Main thread.
class UpdateFeedClient final : public QObject {
    Q_OBJECT
public:
    // A feed larger than this is not a feed.
    static constexpr qint64 maximumFeedBytes = 64 * 1024;
    // No byte for this long ends the check as unreachable.
    static constexpr int transferTimeoutMs = 15'000;

    UpdateFeedClient(QNetworkAccessManager *session, QUrl feed, QVersionNumber current, QObject *parent = nullptr);

    // Starts one check, ending in finished(); while one runs, a second call does nothing.
    void check();
    bool isChecking() const { return reply_ != nullptr; }

signals:
    void finished(const ww::UpdateCheckOutcome &outcome);

private:
    void complete();

    QPointer<QNetworkAccessManager> session_;
    QUrl feed_;
    QVersionNumber current_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool tooLarge_ = false;
};

} // namespace ww
