#include "app/editor/view/UnkeptTextQuestion.h"

#include <QPushButton>

namespace ww {

std::unique_ptr<QMessageBox> unkeptTextQuestion(const MainStrings &strings, UnkeptTextLoss loss, QWidget *parent)
{
    const bool quitting = loss == UnkeptTextLoss::quit;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Wordwarden"),
                                             quitting ? strings.unkeptTextQuit : strings.unkeptTextReview,
                                             QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setInformativeText(strings.unkeptTextDetail);
    box->button(QMessageBox::Discard)->setText(quitting ? strings.quit : strings.showCorrection);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace ww
