#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QScreen;

namespace ww {

class MainViewModel;
class EditorWindow;

// Owns the editor window and keeps it exactly as tall as its content reports, up to the visible
// height of the screen it is on; the user changes only the width, never below 700. A window whose
// height follows its content offers no maximise. Closing the window hides it.
class EditorWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumContentWidth = 700;

    explicit EditorWindowController(MainViewModel *model, QObject *parent = nullptr);
    ~EditorWindowController() override;

    QWidget *window() const { return window_.get(); }
    EditorWindow *content() const { return content_; }
    MainViewModel *model() const;

    // Fits the window to a content height in device-independent pixels.
    void fitHeight(int contentHeight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window moved to another screen, or its screen's visible area changed.
    void followScreen();
    // The frame's margins around the content, once the window manager has framed the window.
    QMargins decorations() const;
    // A fit for a new content height or screen starts afresh; one that restores the last fit
    // after the window was framed or resized counts against maxRefits.
    enum class Refit { afresh, again };
    static constexpr int maxRefits = 3;
    void fitHeight(int contentHeight, Refit refit);

    std::unique_ptr<QWidget> window_;
    EditorWindow *content_;
    QPointer<MainViewModel> model_;
    QPointer<QScreen> screen_;
    QMetaObject::Connection screenArea_;
    std::optional<int> contentHeight_;
    QMargins fittedDecorations_;
    int fittedHeight_ = 0;
    int refits_ = 0;
};

} // namespace ww
