/*
 * Builds a window-modal question, worded by which text is at stake and what would take it, and
 * hands it back unshown. The caller owns the box and must release it before the parent is
 * destroyed, which would delete it too.
 */
#include "app/editor/view/UnkeptTextQuestion.h"

#include <QPushButton>

namespace ww {

std::unique_ptr<QMessageBox> unkeptTextQuestion(const MainStrings &strings, UnkeptText text, UnkeptTextLoss loss,
                                                QWidget *parent)
{
    const bool quitting = loss == UnkeptTextLoss::quit;
    const bool typed = text == UnkeptText::typed;
    const QString &question = typed ? (quitting ? strings.unkeptTextQuit : strings.unkeptTextReview)
                                    : (quitting ? strings.unkeptCorrectionQuit : strings.unkeptCorrectionReview);
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Wordwarden"), question,
                                             QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setInformativeText(typed ? strings.unkeptTextDetail : strings.unkeptCorrectionDetail);
    // Only the label varies: the button stays Discard in both cases, so the caller checks for that
    // one answer.
    box->button(QMessageBox::Discard)->setText(quitting ? strings.quit : strings.showCorrection);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace ww
