#pragma once

#include <QWidget>

#include <functional>

class QCloseEvent;
class QTabWidget;

namespace ww {

// The settings window: a fixed 560 × 520 tab view with a title bar that closes and minimizes.
// Closing only hides it, so its tabs and their state survive.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{560, 520};

    explicit SettingsWindow(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabs_; }
    // Asked when the user closes the window; false keeps it open.
    void setCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

signals:
    // Light to dark or back: the tab symbols are drawn again in the new text colour.
    void paletteChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QTabWidget *tabs_;
    std::function<bool()> closeCheck_;
};

} // namespace ww
