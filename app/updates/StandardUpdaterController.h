#pragma once

#include "app/services/localization/Localizer.h"
#include "app/updates/AppUpdates.h"
#include "app/updates/UpdateDialog.h"
#include "app/updates/UpdateDownloader.h"
#include "app/updates/UpdateFeedClient.h"

#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// Our updater: the feed at a fixed address, looked at once a day while automatic checks are on, the
// date of the last check that learnt whether a newer release exists and the two switches kept in the
// settings file; a check the user starts, and a
// newer release found by an automatic one, are shown in the update dialog. A download is kept only
// once its SHA-256 matched; nothing downloaded is ever run or installed: the dialog opens the release
// notes or the folder of the downloaded file.
class StandardUpdaterController final : public AppUpdates {
    Q_OBJECT
public:
    struct Setup {
        QNetworkAccessManager *session = nullptr;
        QUrl feed = feedAddress(); // tests give a local server's
        QVersionNumber current;
        QString downloadFolder = standardDownloadFolder();
        QSettings *settings = nullptr; // must outlive the controller
        std::function<Localizer()> texts; // the dialog's language of the moment
        std::function<void(const QUrl &)> open; // opens a web page or a folder
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // The first automatic check waits this long after the start, so launching stays light.
        std::chrono::milliseconds firstCheckDelay = std::chrono::minutes(2);
    };

    static constexpr std::chrono::hours checkInterval{24};

    static QUrl feedAddress();
    static QString standardDownloadFolder();

    explicit StandardUpdaterController(Setup setup, QObject *parent = nullptr);
    ~StandardUpdaterController() override;

    void start() override;
    bool canCheck() const override;
    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool enabled) override;
    bool automaticallyDownloads() const override;
    void setAutomaticallyDownloads(bool enabled) override;
    std::optional<QDateTime> lastCheckDate() const override;
    void checkForUpdates() override;

    // For tests: the dialog once shown, and the wait before the next automatic check.
    UpdateDialog *dialog() const { return dialog_; }
    std::optional<std::chrono::milliseconds> nextAutomaticCheck() const;

private:
    void runCheck(bool userInitiated);
    void finishCheck(const UpdateCheckOutcome &outcome);
    void startDownload();
    void finishDownload(const UpdateDownloadOutcome &outcome);
    void schedule();
    void publishCanCheck();
    UpdateDialog &ensureDialog();

    Setup setup_;
    UpdateFeedClient feedClient_;
    UpdateDownloader downloader_;
    QTimer timer_;
    QDateTime startedAt_;
    // The last check of this run, answered or not: a failure waits a day too before the next look.
    std::optional<QDateTime> lastAttempt_;
    QPointer<UpdateDialog> dialog_;
    std::optional<UpdateRelease> found_;
    bool started_ = false;
    bool userCheck_ = false;
    bool lastCanCheck_ = false;
};

} // namespace ww
