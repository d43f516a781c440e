#include "app/editor/view/EditorWindowController.h"

#include "app/placement/WindowPlacement.h"
#include "app/editor/MainViewModel.h"
#include "app/editor/view/HeightFit.h"
#include "app/editor/view/EditorWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace ww {

EditorWindowController::EditorWindowController(MainViewModel *model, QObject *parent)
    : QObject(parent), window_(std::make_unique<QWidget>()), content_(new EditorWindow(model, window_.get())), model_(model)
{
    window_->setWindowTitle(QStringLiteral("Wordwarden"));
    // Titled, closable, minimisable and resizable in width; no maximise, which could only leave
    // an empty strip below a content of fixed height.
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window_->resize(760, 320);
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    window_->setMinimumSize(minimumContentWidth, 0);
    window_->installEventFilter(this);

    // Each report is fitted after the layout pass that produced it; a report that arrives after
    // the controller went away does nothing.
    connect(content_, &EditorWindow::contentHeightChanged, this, [self = QPointer(this)](int height) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, height] {
                if (self)
                    self->fitHeight(height);
            },
            Qt::QueuedConnection);
    });

    // The limits come from the screen the window is on, which the native window tells.
    window_->winId();
    connect(window_->windowHandle(), &QWindow::screenChanged, this, &EditorWindowController::followScreen);
    followScreen();
}

EditorWindowController::~EditorWindowController() = default;

MainViewModel *EditorWindowController::model() const { return model_; }

void EditorWindowController::followScreen()
{
    QScreen *screen = window_->screen();
    if (screen != screen_) {
        disconnect(screenArea_);
        screen_ = screen;
        if (screen)
            screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this, &EditorWindowController::followScreen);
    }
    if (contentHeight_)
        fitHeight(*contentHeight_, Refit::afresh);
    else
        content_->setScreenRoom(screen ? std::optional(screen->availableGeometry().height()) : std::nullopt, std::nullopt);
}

void EditorWindowController::fitHeight(int contentHeight)
{
    fitHeight(contentHeight, Refit::afresh);
}

void EditorWindowController::fitHeight(int contentHeight, Refit refit)
{
    if (refit == Refit::afresh)
        refits_ = 0;
    contentHeight_ = contentHeight;
    const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    const QRect frame = window_->frameGeometry();
    const QRect content = window_->geometry();
    const QMargins decorations = this->decorations();
    fittedDecorations_ = decorations;
    const HeightFit fit = HeightFit::compute(frame, decorations, visible, contentHeight);

    fittedHeight_ = fit.contentHeight;
    // Never narrower than its controls need: a long language name or a wider style widens it.
    const int leastWidth = std::max(minimumContentWidth, content_->neededWidth());
    window_->setMinimumSize(leastWidth, fit.contentHeight);
    window_->setMaximumSize(QWIDGETSIZE_MAX, fit.contentHeight);
    QRect target = fit.frame - decorations;
    if (target.width() < leastWidth)
        target.setWidth(leastWidth);
    if (target != content)
        window_->setGeometry(target);
    // The column's room in a window on this screen; the editor gives way so that it fits.
    content_->setScreenRoom(screen ? std::optional(visible.height()) : std::nullopt,
                            visible.height() - decorations.top() - decorations.bottom());
}

QMargins EditorWindowController::decorations() const
{
    return WindowPlacement::frameMargins(window_.get());
}

bool EditorWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager framed the window after the last fit, or a late resize undid it: fit
    // again, a few times at most, so that a desktop insisting on its own size does not loop.
    if (watched == window_.get() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && contentHeight_
        && (decorations() != fittedDecorations_ || window_->height() != fittedHeight_) && refits_ < maxRefits) {
        ++refits_;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (contentHeight_)
                    fitHeight(*contentHeight_, Refit::again);
            },
            Qt::QueuedConnection);
    }
    // A desktop that maximises the window regardless gets it back at its own height.
    if (watched == window_.get() && event->type() == QEvent::WindowStateChange
        && window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    return QObject::eventFilter(watched, event);
}

} // namespace ww
