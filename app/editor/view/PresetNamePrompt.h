#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

namespace ww {

class MainStrings;

// The window-modal prompt for a new preset's name: a text field, Save and Cancel.
class PresetNamePrompt final : public QDialog {
    Q_OBJECT
public:
    explicit PresetNamePrompt(QWidget *parent = nullptr);

    void applyStrings(const MainStrings &strings);

    QLineEdit *nameField() const { return name_; }
    QPushButton *saveButton() const { return buttons_->button(QDialogButtonBox::Save); }
    QPushButton *cancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

private:
    QLabel *title_;
    QLineEdit *name_;
    QDialogButtonBox *buttons_;
};

} // namespace ww
