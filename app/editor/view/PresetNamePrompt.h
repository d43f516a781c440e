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
    // Shown after Save was pressed with a blank name, which keeps the prompt open.
    QLabel *nameRequired() const { return nameRequired_; }

    void open() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *title_;
    QLineEdit *name_;
    QLabel *nameRequired_;
    QDialogButtonBox *buttons_;
};

} // namespace ww
