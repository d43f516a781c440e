// The recent attempts as list rows: texts, statuses, and resets that follow the view model.
#include "app/settings/RecentActivityModel.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/FakeSavePanel.h"
#include "tests/support/fakes/FakeUsageHistory.h"

#include <QAbstractItemModelTester>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Puts five attempts, differing in model, success and error, into a fake history and reads them
// back through a list model on top of UsageViewModel. No rows exist until reload(). The rows then
// run in reverse order of the entries, so message is row 0 and local is row 4. Replacing the
// strings must change the row texts without a second reload().
TEST(RecentActivityModel, RowsFollowTheViewModel)
{
    auto history = std::make_shared<FakeUsageHistory>();
    const double when = QDateTime(QDate(2026, 3, 4), QTime(15, 7), Qt::LocalTime).toMSecsSinceEpoch();
    UsageEntry done;
    done.timestamp = when;
    done.model = QStringLiteral("gpt-5.4-mini");
    done.success = true;
    UsageEntry emptyError = done;
    emptyError.success = false;
    // An optional holding an empty text, which is not the same as no error at all in noError
    // below.
    emptyError.error = QString();
    UsageEntry noError = emptyError;
    noError.error = std::nullopt;
    UsageEntry message = emptyError;
    message.error = QStringLiteral("Rate limit reached.");
    message.model = QStringLiteral("retired-model-x");
    UsageEntry local = done;
    local.model = QStringLiteral("apple-on-device");
    history->entries = {local, done, emptyError, noError, message};

    const SettingsStrings strings = stringsIn(QStringLiteral("en"));
    UsageViewModel usage(history, std::make_shared<FakeSavePanel>(), strings, [when] { return when; });
    RecentActivityModel rows(usage);
    // Attached before the first reload so that it also watches the change from no rows to five; in
    // Fatal mode an inconsistent model ends the run.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows.rowCount(), 0);

    usage.reload();
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.index(3).data().toString(), QStringLiteral("3/4/26 3:07 PM · GPT-5.4 Mini")) << "named as the pickers name it";
    EXPECT_EQ(rows.index(0).data().toString(), QStringLiteral("3/4/26 3:07 PM · retired-model-x")) << "unknown: its id";
    EXPECT_EQ(rows.index(4).data().toString(), QStringLiteral("3/4/26 3:07 PM · On this computer"));
    // Rows 0 to 3 are message, noError, emptyError and done. A failure without an error gets the
    // general failed text, while an empty error stays empty.
    const QVariant statuses[] = {QStringLiteral("Rate limit reached."), strings.failed, QString(), strings.completed};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows.index(i).data(RecentActivityModel::StatusRole), statuses[i]) << i;
    EXPECT_TRUE(rows.index(3).data(RecentActivityModel::SucceededRole).toBool());

    usage.setStrings(stringsIn(QStringLiteral("de")));
    EXPECT_EQ(rows.index(3).data(RecentActivityModel::StatusRole).toString(), QStringLiteral("Erledigt"));
    EXPECT_EQ(rows.index(3).data().toString(), QStringLiteral("04.03.26 15:07 · GPT-5.4 Mini")) << "dated as the app language dates";
    EXPECT_EQ(rows.index(4).data().toString(), QStringLiteral("04.03.26 15:07 · Auf diesem Computer")) << "said in the app language";
}

} // namespace
