/*
 * Keeps the usage history in memory and derives the totals, the rows per provider and the recent
 * list from it. refresh() loads the entries and recompute() derives the rest; a new period runs
 * only the second step, without reading the store again. Clearing and resetting go through the
 * store and then reload, so the display follows what is stored. Failures of the store are caught
 * here and become a flag or a message.
 */
#include "app/settings/UsageViewModel.h"

#include <QDir>

#include <QSaveFile>

#include <cmath>

namespace ww {

// stats_ calls the parameter now, which now_ then moves from, so stats_ must stay declared before
// now_.
UsageViewModel::UsageViewModel(std::shared_ptr<UsageHistoryStoring> store, std::shared_ptr<SaveDestinationChoosing> panel,
                               SettingsStrings strings, Clock now, QObject *parent)
    : QObject(parent),
      stats_(UsageReport::stats({}, std::nullopt, now())),
      strings_(std::move(strings)),
      store_(std::move(store)),
      panel_(std::move(panel)),
      now_(std::move(now))
{
}

void UsageViewModel::setPeriod(int days)
{
    period_ = days;
    emit periodChanged(days);
    recompute();
}

void UsageViewModel::setConfirmingClear(bool confirming)
{
    confirmingClear_ = confirming;
    emit confirmingClearChanged(confirming);
}

void UsageViewModel::setStrings(SettingsStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
}

void UsageViewModel::setMessage(std::optional<QString> message, bool failure)
{
    message_ = std::move(message);
    messageIsFailure_ = failure;
    emit messageChanged();
}

void UsageViewModel::setLoadFailed(bool failed)
{
    loadFailed_ = failed;
    emit loadFailedChanged(failed);
}

std::vector<ProviderUsageRow> UsageViewModel::providerRows() const
{
    // Rows follow the order of the Provider cases, not the amount of use, and providers without
    // requests get none.
    std::vector<ProviderUsageRow> rows;
    for (Provider provider : allCases<Provider>()) {
        const auto usage = stats_.byProvider.find(provider);
        if (usage != stats_.byProvider.end() && usage->second.requests > 0)
            rows.push_back({provider, usage->second});
    }
    return rows;
}

int UsageViewModel::successRate() const
{
    // Without requests the rate is 0, which avoids dividing by zero. Otherwise 2 successes in 3
    // requests give 66.7, shown as 67.
    if (stats_.totalRequests < 1)
        return 0;
    const double share = double(stats_.successfulRequests) / double(stats_.totalRequests);
    return int(std::round(share * 100));
}

double UsageViewModel::averageDurationSeconds() const
{
    // Only successful requests count, in the sum and in the divisor: 3000 ms over 2 successes give
    // 1.5 seconds.
    if (stats_.successfulRequests < 1)
        return 0.0;
    return double(stats_.successfulDurationMs) / double(stats_.successfulRequests) / 1000;
}

void UsageViewModel::reload()
{
    // Drops the previous message before loading; refresh() alone leaves it standing.
    setMessage(std::nullopt);
    refresh();
}

void UsageViewModel::refresh()
{
    try {
        entries_ = store_->load();
        setLoadFailed(false);
    } catch (...) {
        // The file stays as it is: nothing here writes it but the explicit reset.
        entries_.clear();
        setLoadFailed(true);
    }
    recompute();
}

void UsageViewModel::recompute()
{
    stats_ = UsageReport::stats(entries_, period_, now_());
    emit statsChanged();
    // Entries are kept oldest first, so copying from the back puts the newest on top. The minimum
    // keeps the range inside a history shorter than recentCount. Listeners of statsChanged run
    // before this and still find the previous rows in recent_.
    recent_.assign(entries_.rbegin(), entries_.rbegin() + std::min<std::ptrdiff_t>(recentCount, std::ssize(entries_)));
    emit recentChanged();
}

void UsageViewModel::exportCSV()
{
    setMessage(std::nullopt);
    const std::optional<QString> destination = panel_->chooseDestination(exportName.toString());
    // A cancelled dialog ends quietly, with the old message already cleared.
    if (!destination)
        return;
    if (!writeAtomically(*destination, UsageReport::csv(entries_)))
        setMessage(strings_.exportFailed);
    else
        setMessage(strings_.exported(QDir::toNativeSeparators(*destination)), false);
}

bool UsageViewModel::writeAtomically(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the destination only at commit, so a
    // failed export leaves an existing file as it was.
    QSaveFile file(path);
    // Unbuffered: a buffered write that a full disk refuses at the commit is still committed, empty.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = text.toUtf8();
    // Compares UTF-8 bytes, not characters; an error (-1) and a short write both end here.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void UsageViewModel::confirmClear()
{
    setConfirmingClear(false);
    try {
        store_->clear();
    } catch (...) {
        // Without a reload the entries on display stay, and the message is not cleared again.
        setMessage(strings_.clearFailed);
        return;
    }
    reload();
}

void UsageViewModel::resetHistory()
{
    try {
        store_->reset();
    } catch (...) {
        setMessage(strings_.resetFailed);
        return;
    }
    reload();
}

} // namespace ww
