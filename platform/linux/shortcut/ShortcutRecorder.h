#pragma once

#include "app/flow/hotkey/GlobalShortcuts.h"
#include "app/flow/localization/Localizer.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace ww {

// The recorder's texts, in the app language.
struct ShortcutRecorderStrings {
    QString record;      // the button while no shortcut is set
    QString prompt;      // while recording
    QString clear;       // the clear button's accessible name and tool tip
    QString unavailable; // under the button while another program holds the shortcut

    static ShortcutRecorderStrings from(const Localizer &localizer);
};

// The settings' control for one global shortcut: shows it, records a new one on click (Escape
// cancels, Backspace removes it), stores and registers it through the package. While it records,
// the registered shortcuts let their keys through. The package must outlive the recorder.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    ShortcutRecorder(GlobalShortcuts &shortcuts, ShortcutName name, ShortcutRecorderStrings strings, QWidget *parent = nullptr);
    ~ShortcutRecorder() override;

    void setStrings(ShortcutRecorderStrings strings);
    bool isRecording() const { return recording_; }

signals:
    void shortcutChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override; // the registration may have changed meanwhile

private:
    void startRecording();
    void stopRecording();
    void store(std::optional<Shortcut> shortcut);
    void recordKey(const class QKeyEvent &event);
    void refresh();

    GlobalShortcuts &shortcuts_;
    ShortcutName name_;
    ShortcutRecorderStrings strings_;
    QPushButton *button_;
    QToolButton *clearButton_;
    QLabel *warning_;
    bool recording_ = false;
    Qt::KeyboardModifiers heldModifiers_;
};

} // namespace ww
