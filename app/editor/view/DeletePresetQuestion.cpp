#include "app/editor/view/DeletePresetQuestion.h"

#include <QPushButton>

namespace ww {

QMessageBox *deletePresetQuestion(const MainStrings &strings, const QString &presetName, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Question, strings.deletePreset, strings.deletePresetQuestion(presetName),
                                QMessageBox::Cancel, parent);
    box->setInformativeText(strings.deletePresetDetail);
    QPushButton *remove = box->addButton(strings.deleteButton, QMessageBox::DestructiveRole);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    box->setDefaultButton(remove);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace ww
