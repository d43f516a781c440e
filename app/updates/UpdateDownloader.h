#pragma once

#include "app/updates/UpdateRelease.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QSaveFile;

namespace ww {

// How a download ended. Only `saved` leaves a file behind.
struct UpdateDownloadOutcome {
    enum class Kind { saved, hashMismatch, failed };
    Kind kind = Kind::failed;
    QString filePath; // the saved file, for `saved`
};

// Downloads a release into the cache folder. The file appears under its name only once its SHA-256
// matched the feed's; until then it is a temporary file that any other ending deletes. The file is
// never made executable, and nothing downloaded is ever opened or run. Main thread.
class UpdateDownloader final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumBytes = 1024LL * 1024 * 1024;
    static constexpr int transferTimeoutMs = 30'000;

    UpdateDownloader(QNetworkAccessManager *session, QString folder, QObject *parent = nullptr);
    ~UpdateDownloader() override;

    QString folder() const { return folder_; }

    // Starts one download, ending in finished(); while one runs, a second call does nothing.
    void download(const UpdateRelease &release);
    bool isDownloading() const { return reply_ != nullptr; }

    // The name the file gets: the address's last path segment when it is a plain file name, else
    // "wordwarden-<version>.download".
    static QString fileName(const UpdateRelease &release);

signals:
    void finished(const ww::UpdateDownloadOutcome &outcome);

private:
    void receive(QNetworkReply *reply);
    void complete();

    QPointer<QNetworkAccessManager> session_;
    QString folder_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    QByteArray expected_;
    qint64 received_ = 0;
    bool failed_ = false;
};

} // namespace ww
