/*
 * Fetches the feed in one request, gathers the body up to a size limit and turns the reply into
 * one outcome. check() starts it and complete() ends it; reply_ marks the time between and is
 * cleared before finished() goes out, so a listener may check again.
 */
#include "app/updates/UpdateFeedClient.h"

#include "app/updates/UpdateFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ww {

UpdateFeedClient::UpdateFeedClient(QNetworkAccessManager *session, QUrl feed, QVersionNumber current, QObject *parent)
    : QObject(parent), session_(session), feed_(std::move(feed)), current_(std::move(current))
{
}

void UpdateFeedClient::check()
{
    if (reply_)
        return;
    if (!session_) {
        // Reported before check() returns, so callers must be ready for the answer by then.
        emit finished({UpdateCheckOutcome::Kind::unreachable, std::nullopt});
        return;
    }
    QNetworkRequest request(feed_);
    request.setTransferTimeout(transferTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    body_.clear();
    tooLarge_ = false;
    reply_ = session_->get(request);
    connect(reply_, &QIODevice::readyRead, this, [this] {
        body_ += reply_->readAll();
        if (body_.size() > maximumFeedBytes) {
            // Set before abort(), which runs complete() at once.
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateFeedClient::complete);
}

void UpdateFeedClient::complete()
{
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();

    UpdateCheckOutcome outcome;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested first: the abort also leaves a network error, which would read as unreachable.
    if (tooLarge_) {
        outcome.kind = UpdateCheckOutcome::Kind::invalidFeed;
    } else if (reply->error() != QNetworkReply::NoError || status != 200) {
        outcome.kind = UpdateCheckOutcome::Kind::unreachable;
    } else {
        body_ += reply->readAll();
        const std::optional<UpdateRelease> release = parseUpdateFeed(body_, feed_.scheme());
        if (!release) {
            outcome.kind = UpdateCheckOutcome::Kind::invalidFeed;
        } else if (release->version > current_) {
            // Compared part by part as numbers, so 1.10.0 is newer than 1.9.0.
            outcome.kind = UpdateCheckOutcome::Kind::newer;
            outcome.release = release;
        } else {
            outcome.kind = UpdateCheckOutcome::Kind::upToDate;
        }
    }
    body_.clear();
    emit finished(outcome);
}

} // namespace ww
