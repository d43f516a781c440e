#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ww {

class MainViewModel;
class MainWindow;

// Owns the editor window and keeps it exactly as tall as its content reports, up to the screen's
// visible height; the user changes only the width, never below 700. Closing the window hides it.
class MainWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumContentWidth = 700;

    explicit MainWindowController(MainViewModel *model, QObject *parent = nullptr);
    ~MainWindowController() override;

    QWidget *window() const { return window_.get(); }
    MainWindow *content() const { return content_; }
    MainViewModel *model() const;
    bool didCenter = false;

    // Fits the window to a content height in device-independent pixels.
    void fitHeight(int contentHeight);

private:
    std::unique_ptr<QWidget> window_;
    MainWindow *content_;
    QPointer<MainViewModel> model_;
};

} // namespace ww
