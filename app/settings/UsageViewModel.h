#pragma once

#include "app/settings/SaveDestinationChoosing.h"
#include "app/settings/SettingsStrings.h"
#include "core/storage/UsageHistoryStoring.h"
#include "core/storage/UsageReport.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ww {

struct ProviderUsageRow {
    Provider provider;
    ProviderUsage usage;

    friend bool operator==(const ProviderUsageRow &, const ProviderUsageRow &) = default;
};

// The Usage tab: figures of the last `period` days, the five newest attempts, the CSV export and
// clearing. Works on the entries of its last read. A history that cannot be read is shown as such
// and left untouched, until the user resets it.
class UsageViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr int recentCount = 5;
    static constexpr QStringView exportName = u"wordwarden-activity.csv";

    // Milliseconds since 1970.
    using Clock = std::function<double()>;

    // Reads nothing from disk.
    UsageViewModel(std::shared_ptr<UsageHistoryStoring> store, std::shared_ptr<SaveDestinationChoosing> panel,
                   SettingsStrings strings, Clock now, QObject *parent = nullptr);

    int period() const { return period_; }
    const UsageStats &stats() const { return stats_; }
    const std::vector<UsageEntry> &recent() const { return recent_; }
    bool loadFailed() const { return loadFailed_; }
    bool confirmingClear() const { return confirmingClear_; }
    const std::optional<QString> &message() const { return message_; }
    // A failure to read, write or clear; otherwise the message tells where the export went.
    bool messageIsFailure() const { return messageIsFailure_; }
    const SettingsStrings &strings() const { return strings_; }

    // Recomputes also when the value is unchanged, with a fresh date.
    void setPeriod(int days);
    void setConfirmingClear(bool confirming);
    void setStrings(SettingsStrings strings);

    std::vector<ProviderUsageRow> providerRows() const;
    // Percent, rounded half away from zero.
    int successRate() const;
    double averageDurationSeconds() const;

    // Re-reads the history and drops the message; refresh() re-reads it and keeps the message.
    void reload();
    void refresh();
    void exportCSV();
    void confirmClear();
    void resetHistory();

    // Writes `text` as UTF-8 without a byte-order mark through a temporary file that replaces the
    // target only when complete; false (and the target untouched) when anything failed.
    static bool writeAtomically(const QString &path, const QString &text);

signals:
    void periodChanged(int days);
    void statsChanged();
    void recentChanged();
    void loadFailedChanged(bool failed);
    void confirmingClearChanged(bool confirming);
    void messageChanged();
    void stringsChanged();

private:
    void recompute();
    void setMessage(std::optional<QString> message, bool failure = true);
    void setLoadFailed(bool failed);

    int period_ = 7;
    UsageStats stats_;
    std::vector<UsageEntry> recent_;
    bool loadFailed_ = false;
    bool confirmingClear_ = false;
    std::optional<QString> message_;
    bool messageIsFailure_ = true;
    SettingsStrings strings_;
    std::shared_ptr<UsageHistoryStoring> store_;
    std::shared_ptr<SaveDestinationChoosing> panel_;
    Clock now_;
    std::vector<UsageEntry> entries_;
};

} // namespace ww
