/*
 * Streams a release to disk and hashes it on the way, so the file is neither held in memory nor
 * read back. download() prepares the folder, the temporary file and the counters, receive() takes
 * each chunk, and complete() judges the result. A set reply_ means busy; it is cleared before
 * finished() goes out, so a listener may start the next download.
 */
#include "app/updates/UpdateDownloader.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>

namespace ww {

UpdateDownloader::UpdateDownloader(QNetworkAccessManager *session, QString folder, QObject *parent)
    : QObject(parent), session_(session), folder_(std::move(folder))
{
}

UpdateDownloader::~UpdateDownloader()
{
    if (reply_)
        reply_->abort();
}

QString UpdateDownloader::fileName(const UpdateRelease &release)
{
    // At most 128 characters and no leading dot. "app-1.2.0.tar.gz" is kept, while ".profile" or
    // an empty name becomes "wordwarden-1.2.0.download" for version 1.2.0.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_+-][A-Za-z0-9._+-]{0,127}$"));
    const QString last = release.download.fileName(QUrl::FullyDecoded);
    if (plainName.match(last).hasMatch())
        return last;
    return QStringLiteral("wordwarden-%1.download").arg(release.version.toString());
}

void UpdateDownloader::download(const UpdateRelease &release)
{
    if (reply_)
        return;
    // These failures are reported before download() returns.
    const auto fail = [this] { emit finished({UpdateDownloadOutcome::Kind::failed, {}}); };
    if (!session_ || !QDir().mkpath(folder_))
        return fail();
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    file_ = std::make_unique<QSaveFile>(QDir(folder_).filePath(fileName(release)));
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        return fail();
    }
    hash_.reset();
    expected_ = release.sha256;
    received_ = 0;
    failed_ = false;

    QNetworkRequest request(release.download);
    request.setTransferTimeout(transferTimeoutMs);
    reply_ = session_->get(request);
    connect(reply_, &QIODevice::readyRead, this, [this] { receive(reply_); });
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownloader::complete);
}

void UpdateDownloader::receive(QNetworkReply *reply)
{
    if (failed_)
        return;
    const QByteArray chunk = reply->readAll();
    received_ += chunk.size();
    if (received_ > maximumBytes || file_->write(chunk) != chunk.size()) {
        // Set before abort(), which runs complete() before it returns: that calls receive() again
        // and frees file_, so nothing here may touch file_ afterwards.
        failed_ = true;
        reply->abort();
        return;
    }
    hash_.addData(chunk);
}

void UpdateDownloader::complete()
{
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // Takes the bytes that arrived after the last readyRead, before the hash is read.
    receive(reply);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Starts as failed and stays so when commit() can't put the file in place.
    UpdateDownloadOutcome outcome;
    if (failed_ || reply->error() != QNetworkReply::NoError || status != 200) {
        file_->cancelWriting();
        outcome.kind = UpdateDownloadOutcome::Kind::failed;
    } else if (hash_.result() != expected_) {
        file_->cancelWriting();
        outcome.kind = UpdateDownloadOutcome::Kind::hashMismatch;
    } else if (file_->commit()) {
        QFile::setPermissions(file_->fileName(), QFile::ReadOwner | QFile::WriteOwner);
        outcome = {UpdateDownloadOutcome::Kind::saved, file_->fileName()};
    }
    file_.reset(); // an uncommitted QSaveFile deletes its temporary file
    emit finished(outcome);
}

} // namespace ww
