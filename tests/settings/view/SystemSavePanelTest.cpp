// The export's save dialog: suggested name, CSV only, folders allowed; cancelling answers nothing.
#include "app/settings/view/SystemSavePanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ww;

namespace {

// Runs `act` on the dialog once it is up.
void whenDialogShows(std::function<void(QFileDialog &)> act)
{
    // chooseDestination() does not return before its dialog is closed, so the dialog can only be
    // reached from a timer that fires in the meantime. This has to be called before the panel
    // opens.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // Stopped before act runs, so that no second tick acts on the same dialog. The timer
            // is inside its own signal here, hence deleteLater().
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(10);
}

TEST(SystemSavePanel, OffersTheSuggestedNameAsCommaSeparatedText)
{
    QTemporaryDir folder;
    // The panel gets only the name of the file kind and adds the pattern itself, which gives
    // "CSV-Dateien (*.csv)" below.
    SystemSavePanel panel([] { return QStringLiteral("CSV-Dateien"); });
    QStringList filters;
    QString suggested;
    bool saving = false;
    whenDialogShows([&](QFileDialog &dialog) {
        filters = dialog.nameFilters();
        saving = dialog.acceptMode() == QFileDialog::AcceptSave && !dialog.testOption(QFileDialog::ReadOnly);
        // The name field is found by the object name it has in Qt's own file dialog, so the test
        // depends on that dialog being used.
        suggested = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        dialog.reject();
    });
    EXPECT_EQ(panel.chooseDestination(QStringLiteral("wordwarden-activity.csv")), std::nullopt);
    EXPECT_EQ(filters, QStringList{QStringLiteral("CSV-Dateien (*.csv)")});
    EXPECT_EQ(suggested, QStringLiteral("wordwarden-activity.csv"));
    EXPECT_TRUE(saving);

    whenDialogShows([&](QFileDialog &dialog) {
        dialog.setDirectory(folder.path());
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("activity")); // typed without ".csv"
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::optional<QString> chosen = panel.chooseDestination(QStringLiteral("wordwarden-activity.csv"));
    EXPECT_EQ(chosen.value_or(QString()).toStdString(), folder.filePath(QStringLiteral("activity.csv")).toStdString());
}

} // namespace
