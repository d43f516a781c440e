/*
 * Checks for updates on a timer or on request and shows what came of it in one dialog, made when
 * first needed. runCheck() hands over to the feed client, whose answer comes back in
 * finishCheck(), which stores the date of an answered check, sets the timer again and keeps the
 * release found. A download works from that kept release and ends in finishDownload(). The timer
 * stays idle until start(), and the settings are read afresh at each use.
 */
#include "app/updates/StandardUpdaterController.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace ww {

namespace {

const QString automaticChecksKey = QStringLiteral("updateAutomaticChecks");
const QString automaticDownloadsKey = QStringLiteral("updateAutomaticDownloads");
const QString lastCheckKey = QStringLiteral("updateLastCheck"); // milliseconds since 1970

} // namespace

QUrl StandardUpdaterController::feedAddress()
{
    return QUrl(QStringLiteral("https://updates.wordwarden.org/linux/feed.json"));
}

QString StandardUpdaterController::standardDownloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Wordwarden/updates");
}

// setup_ is declared first, so the client and the downloader are built from the moved-in copy, not
// from the emptied parameter.
StandardUpdaterController::StandardUpdaterController(Setup setup, QObject *parent)
    : AppUpdates(parent), setup_(std::move(setup)), feedClient_(setup_.session, setup_.feed, setup_.current),
      downloader_(setup_.session, setup_.downloadFolder)
{
    if (!setup_.open)
        setup_.open = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // Fires once; finishCheck() arms it again through schedule().
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { runCheck(false); });
    connect(&feedClient_, &UpdateFeedClient::finished, this, &StandardUpdaterController::finishCheck);
    connect(&downloader_, &UpdateDownloader::finished, this, &StandardUpdaterController::finishDownload);
}

StandardUpdaterController::~StandardUpdaterController()
{
    // The dialog has no parent, so it is deleted here; if none was made this deletes null, which
    // does nothing.
    delete dialog_;
}

void StandardUpdaterController::start()
{
    // A second start would move startedAt_ and push the first check back.
    if (started_)
        return;
    started_ = true;
    startedAt_ = setup_.now();
    schedule();
    publishCanCheck();
}

bool StandardUpdaterController::canCheck() const
{
    return started_ && !feedClient_.isChecking();
}

void StandardUpdaterController::checkForUpdates()
{
    // The dialog comes first: without a session the client reports its outcome before check()
    // returns, and this text would then cover it.
    ensureDialog().showChecking(setup_.texts());
    runCheck(true);
}

void StandardUpdaterController::runCheck(bool userInitiated)
{
    // If the user asks during an automatic check, the client starts no second request, but the
    // running one now answers the user. The timer firing during a user's check doesn't take the
    // mark away.
    userCheck_ = userCheck_ || userInitiated;
    feedClient_.check();
    publishCanCheck();
}

void StandardUpdaterController::finishCheck(const UpdateCheckOutcome &outcome)
{
    const bool userInitiated = userCheck_;
    userCheck_ = false;
    // Kept for failures too, so that schedule() waits a full interval after them.
    lastAttempt_ = setup_.now();
    const bool newer = outcome.kind == UpdateCheckOutcome::Kind::newer;
    // "Last checked" tells when the program last knew the newest release: failures leave it be.
    if (newer || outcome.kind == UpdateCheckOutcome::Kind::upToDate) {
        setup_.settings->setValue(lastCheckKey, lastAttempt_->toMSecsSinceEpoch());
        setup_.settings->sync();
    }
    schedule();
    // The client is idle again before it reports, so once started this announces true.
    publishCanCheck();

    // Empty unless this check found something newer; startDownload() then does nothing.
    found_ = outcome.release;
    // An automatic check speaks only when it found something; its failures wait for the next day.
    if (!userInitiated && !newer)
        return;
    ensureDialog().showOutcome(setup_.texts(), outcome);
    // After a check the user started, downloading is left to the button.
    if (newer && !userInitiated && automaticallyDownloads())
        startDownload();
}

void StandardUpdaterController::startDownload()
{
    if (!found_)
        return;
    // Shown before download(), which can fail and report at once.
    ensureDialog().showDownloading(setup_.texts());
    downloader_.download(*found_);
}

void StandardUpdaterController::finishDownload(const UpdateDownloadOutcome &outcome)
{
    ensureDialog().showDownload(setup_.texts(), outcome);
}

UpdateDialog &StandardUpdaterController::ensureDialog()
{
    if (!dialog_) {
        dialog_ = new UpdateDialog(setup_.current);
        // found_ is read at the click, so the notes are those of the latest check.
        connect(dialog_, &UpdateDialog::releaseNotesRequested, this, [this] {
            if (found_)
                setup_.open(found_->releaseNotes);
        });
        connect(dialog_, &UpdateDialog::downloadRequested, this, &StandardUpdaterController::startDownload);
        connect(dialog_, &UpdateDialog::showFolderRequested, this,
                [this] { setup_.open(QUrl::fromLocalFile(downloader_.folder())); });
    }
    return *dialog_;
}

std::optional<std::chrono::milliseconds> StandardUpdaterController::nextAutomaticCheck() const
{
    if (!timer_.isActive())
        return std::nullopt;
    return std::chrono::milliseconds(timer_.remainingTime());
}

void StandardUpdaterController::schedule()
{
    // Stopped before the switches are looked at, so turning checks off cancels a planned one.
    timer_.stop();
    if (!started_ || !automaticallyChecks())
        return;
    using namespace std::chrono;
    const QDateTime now = setup_.now();
    // Say the program starts at 12:00 with a first delay of 2 minutes, so earliest is 12:02. A
    // last check at 20:00 yesterday is due again at 20:00 today, a wait of 8 hours; one from two
    // days ago is overdue, so earliest wins and the wait is 2 minutes. A failed attempt later than
    // the stored date counts in its place.
    const qint64 earliest = startedAt_.toMSecsSinceEpoch() + setup_.firstCheckDelay.count();
    qint64 due = earliest;
    std::optional<QDateTime> last = lastCheckDate();
    if (lastAttempt_ && (!last || *lastAttempt_ > *last))
        last = lastAttempt_;
    if (last)
        due = std::max(earliest, last->toMSecsSinceEpoch() + duration_cast<milliseconds>(checkInterval).count());
    // A last check dated in the future (a clock set back) waits at most one interval.
    const qint64 wait = std::clamp<qint64>(due - now.toMSecsSinceEpoch(), 0,
                                           duration_cast<milliseconds>(checkInterval).count());
    // At most 24 hours, 86,400,000 ms, which fits an int.
    timer_.start(static_cast<int>(wait));
}

void StandardUpdaterController::publishCanCheck()
{
    const bool can = canCheck();
    if (can == lastCanCheck_)
        return;
    // Stored before the signal, so a slot that leads back here finds nothing new to announce.
    lastCanCheck_ = can;
    emit canCheckChanged(can);
}

bool StandardUpdaterController::automaticallyChecks() const
{
    return setup_.settings->value(automaticChecksKey, true).toBool();
}

void StandardUpdaterController::setAutomaticallyChecks(bool enabled)
{
    setup_.settings->setValue(automaticChecksKey, enabled);
    setup_.settings->sync();
    // Applies the switch at once; a check already sent still runs to its end.
    schedule();
}

bool StandardUpdaterController::automaticallyDownloads() const
{
    return setup_.settings->value(automaticDownloadsKey, false).toBool();
}

void StandardUpdaterController::setAutomaticallyDownloads(bool enabled)
{
    setup_.settings->setValue(automaticDownloadsKey, enabled);
    setup_.settings->sync();
}

std::optional<QDateTime> StandardUpdaterController::lastCheckDate() const
{
    // A missing or non-numeric entry counts as never checked.
    const QVariant stored = setup_.settings->value(lastCheckKey);
    bool ok = false;
    const qint64 ms = stored.toLongLong(&ok);
    if (!stored.isValid() || !ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace ww
