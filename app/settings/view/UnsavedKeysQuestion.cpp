/*
 * Builds the message boxes that ask what to do with unsaved or refused key drafts. Both public
 * functions choose the wording and the default button and leave the rest to keysQuestion().
 * Nothing is shown here: the caller owns the box, runs it and acts on the standard button it
 * returns.
 */
#include "app/settings/view/UnsavedKeysQuestion.h"

#include <QPushButton>

namespace ww {

namespace {

std::unique_ptr<QMessageBox> keysQuestion(const SettingsStrings &strings, const QString &text, const QString &detail,
                                          QMessageBox::StandardButton byDefault, QWidget *parent)
{
    // The buttons get new texts below but stay standard buttons, so exec() still returns Save,
    // Discard or Cancel for the caller to switch on.
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, strings.windowTitle, text,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box->setInformativeText(detail);
    // Our own texts: Qt's translations need not be there for the interface language.
    box->button(QMessageBox::Save)->setText(strings.saveKeys);
    box->button(QMessageBox::Discard)->setText(strings.discardKeys);
    box->button(QMessageBox::Cancel)->setText(strings.cancel);
    box->setDefaultButton(byDefault);
    // Escape answers Cancel whatever the default is, so dismissing the box neither saves nor drops
    // a draft.
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> unsavedKeysQuestion(const SettingsStrings &strings, UnsavedDrafts drafts, bool draftFailedTest,
                                                 QWidget *parent)
{
    // With a failed draft, pressing Enter does not save it.
    const QMessageBox::StandardButton byDefault = draftFailedTest ? QMessageBox::Discard : QMessageBox::Save;
    switch (drafts) {
    case UnsavedDrafts::address:
        return keysQuestion(strings, strings.unsavedAddressQuestion, strings.unsavedAddressDetail, byDefault, parent);
    case UnsavedDrafts::keysAndAddress:
        return keysQuestion(strings, strings.unsavedKeysAndAddressQuestion, strings.unsavedKeysAndAddressDetail, byDefault,
                            parent);
    // Leaves the switch for the return below, so the function ends with a box for any value.
    case UnsavedDrafts::keys:
        break;
    }
    return keysQuestion(strings, strings.unsavedKeysQuestion, strings.unsavedKeysDetail, byDefault, parent);
}

std::unique_ptr<QMessageBox> rejectedKeyQuestion(const SettingsStrings &strings, QWidget *parent)
{
    return keysQuestion(strings, strings.rejectedKeyQuestion, strings.rejectedKeyDetail, QMessageBox::Discard, parent);
}

} // namespace ww
