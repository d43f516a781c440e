#include "app/settings/view/SystemSavePanel.h"

#include <QApplication>
#include <QFileDialog>

namespace ww {

SystemSavePanel::SystemSavePanel(std::function<QString()> fileTypeName) : fileTypeName_(std::move(fileTypeName)) {}

std::optional<QString> SystemSavePanel::chooseDestination(const QString &defaultName)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(fileTypeName_() + QStringLiteral(" (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(defaultName);
    dialog.setWindowModality(Qt::ApplicationModal);
    QApplication::setActiveWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace ww
