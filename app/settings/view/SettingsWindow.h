#pragma once

#include <QWidget>

#include <functional>

class QCloseEvent;
class QLabel;
class QTabWidget;

namespace ww {

// The settings window: a tab view with a title bar that closes, minimizes and resizes, never
// smaller than 560 × 520. Closing only hides it, so its tabs and their state survive.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{560, 520};

    explicit SettingsWindow(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabs_; }
    // Below the tabs: what every tab needs to know, such as settings that could not be saved.
    // Hidden while empty.
    void setNotice(const QString &text);
    QLabel *notice() const { return notice_; }
    // Asked when the user closes the window; false keeps it open.
    void setCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

    // The size at which every tab shows all its controls without scrolling; never below contentSize.
    QSize sizeShowingEveryControl() const;
    // After the texts changed: never smaller than contentSize nor than the controls need side by
    // side, and grown towards sizeShowingEveryControl() as far as the screen has room. A window the
    // user made larger keeps its size.
    void fitToControls();

signals:
    // Light to dark or back: the tab symbols are drawn again in the new text colour.
    void paletteChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QTabWidget *tabs_;
    QLabel *notice_;
    std::function<bool()> closeCheck_;
};

} // namespace ww
