#pragma once

#include "app/onboarding/SetupViewModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ww {

class LinkLabel;
class SymbolLabel;

// The first-run setup window: the accessibility step, the API-key step, the step that tells how a
// correction is made and offers a sentence to try it on, and the footer button. Shows the model and
// forwards every action to it; 460 wide, as tall as its content.
class SetupWindow final : public QWidget {
    Q_OBJECT

public:
    // `openAccessibilitySettings` is what the permission step's button does on this desktop.
    SetupWindow(SetupViewModel *model, std::function<void()> openAccessibilitySettings, QWidget *parent = nullptr);

    SetupViewModel *model() const { return model_; }
    // Leaving with a typed key: one that passed its test is saved first, about any other the user
    // is asked (save, discard, or stay). `then` runs once the window may go.
    void leave(std::function<void()> then);
    // Save Key: about a key the provider refused at its last test the user is asked first (Discard
    // the default); any other is saved.
    void saveTypedKey();
    // The question about the typed key on screen, if any.
    QMessageBox *unsavedKeyQuestion() const { return question_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    // A step: its symbol, and beside it the column of its texts and controls, returned to fill.
    QVBoxLayout *step(QVBoxLayout *root, SymbolLabel *&icon, int spacing);
    void applyTexts();
    void applyState();
    void fitHeight();
    // One question at a time, with Save, Discard and Cancel (Escape); `answered` gets the button.
    void askAboutTypedKey(const QString &text, const QString &detail, QMessageBox::StandardButton byDefault,
                          std::function<void(int)> answered);

    SetupViewModel *model_;
    std::function<void()> openAccessibilitySettings_;

    QLabel *intro_ = nullptr;
    SymbolLabel *accessibilityIcon_ = nullptr;
    QLabel *accessibilityTitle_ = nullptr;
    QLabel *accessibilityGranted_ = nullptr;
    QLabel *accessibilityDetail_ = nullptr;
    QPushButton *openSettings_ = nullptr;
    SymbolLabel *keyIcon_ = nullptr;
    QLabel *keyTitle_ = nullptr;
    QLabel *keyDetail_ = nullptr;
    QLabel *providerLabel_ = nullptr;
    QComboBox *provider_ = nullptr;
    QLineEdit *keyField_ = nullptr;
    QPushButton *test_ = nullptr;
    QPushButton *save_ = nullptr;
    LinkLabel *getKey_ = nullptr;
    QWidget *status_ = nullptr;
    SymbolLabel *statusIcon_ = nullptr;
    QLabel *statusText_ = nullptr;
    QLabel *localModel_ = nullptr;
    QPushButton *useLocalModel_ = nullptr;
    QLabel *localModelProblem_ = nullptr;
    QLabel *localModelAway_ = nullptr; // the address is not on this computer
    SymbolLabel *tryIcon_ = nullptr;
    QLabel *tryTitle_ = nullptr;
    QLabel *tryDetail_ = nullptr;
    QLineEdit *trySample_ = nullptr;
    QPushButton *footer_ = nullptr;
    QPointer<QMessageBox> question_;
    std::vector<QLabel *> secondaryLabels_;
};

} // namespace ww
