/*
 * Shows each stage of an update in the same window by changing its message and its buttons. The
 * show methods first set which buttons are visible and enabled, then call present(), which fills
 * in the texts, picks the default button and brings the window to the front. That order matters,
 * because the default is chosen from the button states. The buttons other than Close only emit
 * signals, and the owner of the dialog acts on them and calls the next show method.
 */
#include "app/updates/UpdateDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ww {

UpdateDialog::UpdateDialog(QVersionNumber current, QWidget *parent)
    : QDialog(parent), current_(std::move(current)), message_(new QLabel(this)),
      releaseNotes_(new QPushButton(this)), download_(new QPushButton(this)), showFolder_(new QPushButton(this)),
      close_(new QPushButton(this))
{
    message_->setWordWrap(true);
    // Without this QLabel guesses the format, and a message or path that looks like markup would
    // be rendered as such.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setMinimumWidth(420);

    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(windowIcon().pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    icon->setAccessibleName(QString());

    // The roles only place the buttons: the box's accepted() and rejected() are not connected, so
    // pressing Download leaves the dialog open to show the progress.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(releaseNotes_, QDialogButtonBox::ActionRole);
    buttons->addButton(showFolder_, QDialogButtonBox::ActionRole);
    buttons->addButton(download_, QDialogButtonBox::AcceptRole);
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    connect(releaseNotes_, &QPushButton::clicked, this, &UpdateDialog::releaseNotesRequested);
    connect(download_, &QPushButton::clicked, this, &UpdateDialog::downloadRequested);
    connect(showFolder_, &QPushButton::clicked, this, &UpdateDialog::showFolderRequested);
    // Hidden, not destroyed, so the same dialog can be shown again for the next check.
    connect(close_, &QPushButton::clicked, this, &QDialog::hide);

    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(message_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Keeps the window at its layout's preferred size, so it grows and shrinks with the message
    // and the visible buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString UpdateDialog::message() const
{
    // The label's own text may hold an extra line break before a path; the accessible name holds
    // the message as it was given.
    return message_->accessibleName();
}

void UpdateDialog::present(const Localizer &texts, const QString &message, const QString &path)
{
    // All texts are set on each call, so a change of language shows with the next message.
    setWindowTitle(texts.text(QStringLiteral("updateCheck.title")));
    releaseNotes_->setText(texts.text(QStringLiteral("updateCheck.releaseNotes")));
    download_->setText(texts.text(QStringLiteral("updateCheck.download")));
    showFolder_->setText(texts.text(QStringLiteral("updateCheck.showInFolder")));
    close_->setText(texts.text(QStringLiteral("updateCheck.close")));
    // Lines may break after any slash: a path starts a line of its own so that it stays whole.
    message_->setText(path.isEmpty() ? message : QString(message).replace(path, QLatin1Char('\n') + path));
    message_->setAccessibleName(message);
    // Return presses the button the user most likely wants next; a hidden or greyed one would do nothing.
    for (QPushButton *candidate : {download_, showFolder_, close_}) {
        // isHidden() rather than isVisible(): while the dialog is closed no button is visible, but
        // only those hidden on purpose are hidden. With Download and the folder button hidden, as
        // after an up-to-date check, the choice falls to Close, which is never hidden or disabled.
        if (!candidate->isHidden() && candidate->isEnabled()) {
            candidate->setDefault(true);
            break;
        }
    }
    show();
    // show() alone would leave an already open dialog behind other windows.
    raise();
    activateWindow();
}

void UpdateDialog::showChecking(const Localizer &texts)
{
    // Only Close is left, since there is nothing to read or fetch until the check ends.
    releaseNotes_->hide();
    download_->hide();
    showFolder_->hide();
    present(texts, texts.text(QStringLiteral("updateCheck.checking")));
}

void UpdateDialog::showOutcome(const Localizer &texts, const UpdateCheckOutcome &outcome)
{
    const bool newer = outcome.kind == UpdateCheckOutcome::Kind::newer && outcome.release;
    releaseNotes_->setVisible(newer);
    download_->setVisible(newer);
    // An earlier showDownloading() may have left it disabled.
    download_->setEnabled(true);
    // The folder button belongs to a finished download, not to a check.
    showFolder_->hide();
    QString message;
    switch (outcome.kind) {
    case UpdateCheckOutcome::Kind::newer:
        // The new version goes first, the running one second. An outcome of this kind must carry
        // its release, as the feed client's does.
        message = texts.format(QStringLiteral("updateCheck.available"),
                               {outcome.release->version.toString(), current_.toString()});
        break;
    case UpdateCheckOutcome::Kind::upToDate:
        message = texts.format(QStringLiteral("updateCheck.upToDate"), {current_.toString()});
        break;
    case UpdateCheckOutcome::Kind::unreachable:
        message = texts.text(QStringLiteral("updateCheck.unreachable"));
        break;
    case UpdateCheckOutcome::Kind::invalidFeed:
        message = texts.text(QStringLiteral("updateCheck.invalidFeed"));
        break;
    }
    present(texts, message);
}

void UpdateDialog::showDownloading(const Localizer &texts)
{
    // Greyed but still in place, so a second press can't ask again; Return now falls to Close, and
    // the release notes stay within reach.
    download_->setEnabled(false);
    present(texts, texts.text(QStringLiteral("updateCheck.downloading")));
}

void UpdateDialog::showDownload(const Localizer &texts, const UpdateDownloadOutcome &outcome)
{
    const bool saved = outcome.kind == UpdateDownloadOutcome::Kind::saved;
    // After a failure or a wrong hash the button comes back, so the user can try again; after a
    // success the folder button takes its place.
    download_->setVisible(!saved);
    download_->setEnabled(true);
    showFolder_->setVisible(saved);
    QString message;
    switch (outcome.kind) {
    case UpdateDownloadOutcome::Kind::saved:
        message = texts.format(QStringLiteral("updateCheck.downloaded"), {outcome.filePath});
        break;
    case UpdateDownloadOutcome::Kind::hashMismatch:
        message = texts.text(QStringLiteral("updateCheck.hashMismatch"));
        break;
    case UpdateDownloadOutcome::Kind::failed:
        message = texts.text(QStringLiteral("updateCheck.downloadFailed"));
        break;
    }
    // Only a saved file has its path in the message, so only then is there one to put on its own
    // line.
    present(texts, message, saved ? outcome.filePath : QString());
}

} // namespace ww
