#pragma once

#include "app/services/localization/Localizer.h"
#include "app/ports/GlobalShortcuts.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace ww {

// The recorder's texts, in the app language.
struct ShortcutRecorderStrings {
    QString label;       // what the shortcut is for, the button's accessible name
    QString record;      // the button while no shortcut is set
    QString prompt;      // while recording
    QString clear;       // the clear button's accessible name and tool tip
    QString unavailable; // under the button while another program holds the shortcut
    QString portalHint;    // under the button while the desktop's portal keeps the shortcut
    QString portalAsking;  // the button while the portal binds it
    QString portalChoose;  // the button once the portal has not bound it
    QString portalRefused; // under that button

    static ShortcutRecorderStrings from(const Localizer &localizer);
};

// The settings' control for one global shortcut: shows it, records a new one on click (Escape
// cancels, Backspace removes it), stores and registers it through the package. While it records,
// the registered shortcuts let their keys through. In a Wayland session whose portal keeps the
// shortcut, it shows the portal's trigger and a click opens the portal's dialog instead; where no
// portal offers it, the command panel follows. The package must outlive the recorder.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    // With `localizer` it holds the command panel too, shown where no portal keeps the shortcut.
    ShortcutRecorder(GlobalShortcuts &shortcuts, ShortcutName name, ShortcutRecorderStrings strings,
                     const Localizer *localizer = nullptr, QWidget *parent = nullptr);
    ~ShortcutRecorder() override;

    void setStrings(ShortcutRecorderStrings strings, const Localizer *localizer = nullptr);
    bool isRecording() const { return recording_; }

signals:
    void shortcutChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override; // the registration may have changed meanwhile
    void changeEvent(QEvent *event) override;

private:
    void startRecording();
    void stopRecording();
    void store(std::optional<Shortcut> shortcut);
    void recordKey(const class QKeyEvent &event);
    void refresh();
    void fitClearButton();
    // The portal keeps the shortcut or is binding it: the button shows its trigger and opens its dialog.
    bool portalKeepsIt() const;
    // The portal was asked and has not bound it.
    bool portalDeclined() const;

    GlobalShortcuts &shortcuts_;
    std::unique_ptr<GlobalShortcuts::Subscription> portalChange_;
    class CommandShortcutPanel *panel_ = nullptr;
    ShortcutName name_;
    ShortcutRecorderStrings strings_;
    QPushButton *button_;
    QToolButton *clearButton_;
    QLabel *warning_;
    bool recording_ = false;
    Qt::KeyboardModifiers heldModifiers_;
};

} // namespace ww
