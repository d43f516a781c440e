/*
 * Asks the user where to save a CSV file and returns the chosen path, or nothing when the dialog
 * is cancelled. The dialog is built anew for each call, so the file-type name and the starting
 * folder are current each time.
 */
#include "app/settings/view/SystemSavePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace ww {

SystemSavePanel::SystemSavePanel(std::function<QString()> fileTypeName) : fileTypeName_(std::move(fileTypeName)) {}

std::optional<QString> SystemSavePanel::chooseDestination(const QString &defaultName)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(fileTypeName_() + QStringLiteral(" (*.csv)"));
    // Added to a name typed without an extension: "march" becomes "march.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The Documents folder, not wherever the program was started from.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
    dialog.selectFile(defaultName);
    dialog.setWindowModality(Qt::ApplicationModal);
    QApplication::setActiveWindow(&dialog);
    // exec() runs its own event loop, so other events are handled before this method returns.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace ww
