#pragma once

#include "app/services/localization/Localizer.h"
#include "app/updates/UpdateCheckOutcome.h"
#include "app/updates/UpdateDownloader.h"

#include <QDialog>
#include <QVersionNumber>

#include <functional>

class QLabel;
class QPushButton;

namespace ww {

// The updater's one window: what a check or a download found, with the release notes, the download
// and the downloaded file's folder behind buttons. Closing hides it.
class UpdateDialog final : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(QVersionNumber current, QWidget *parent = nullptr);

    void showChecking(const Localizer &texts);
    void showOutcome(const Localizer &texts, const UpdateCheckOutcome &outcome);
    void showDownloading(const Localizer &texts);
    void showDownload(const Localizer &texts, const UpdateDownloadOutcome &outcome);

    QString message() const;

signals:
    void releaseNotesRequested();
    void downloadRequested();
    void showFolderRequested();

private:
    // `path`, a file path within the message, is shown on a line of its own.
    void present(const Localizer &texts, const QString &message, const QString &path = {});

    QVersionNumber current_;
    QLabel *message_;
    QPushButton *releaseNotes_;
    QPushButton *download_;
    QPushButton *showFolder_;
    QPushButton *close_;
};

} // namespace ww
