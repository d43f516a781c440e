#include "app/settings/view/UnsavedKeysQuestion.h"

#include <QPushButton>

namespace ww {

std::unique_ptr<QMessageBox> unsavedKeysQuestion(const SettingsStrings &strings, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, strings.windowTitle, strings.unsavedKeysQuestion,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setInformativeText(strings.unsavedKeysDetail);
    // Our own texts: Qt's translations need not be there for the interface language.
    box->button(QMessageBox::Save)->setText(strings.saveKeys);
    box->button(QMessageBox::Discard)->setText(strings.discardKeys);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace ww
