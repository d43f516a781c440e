#include "app/editor/view/DeletePresetQuestion.h"

#include <QPushButton>

namespace ww {

QMessageBox *deletePresetQuestion(const MainStrings &strings, const QString &presetName, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Question, strings.deletePreset, strings.deletePresetQuestion(presetName),
                                QMessageBox::Cancel, parent);
    box->setInformativeText(strings.deletePresetDetail);
    box->setTextFormat(Qt::PlainText); // the preset's name is the user's
    box->addButton(strings.deleteButton, QMessageBox::DestructiveRole);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    // Return must never delete: the safe answer is the default.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace ww
