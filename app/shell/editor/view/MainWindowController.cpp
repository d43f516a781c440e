/*
 * Owns the editor's top-level window and fits its height to the content. The content reports a
 * height, the report waits for a later turn of the event loop, and fitHeight then sets the
 * window's limits and geometry from it. The user can still change the width, down to the minimum.
 */
#include "app/shell/editor/view/MainWindowController.h"

#include "app/shell/editor/MainViewModel.h"
#include "app/shell/editor/view/HeightFit.h"
#include "app/shell/editor/view/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace ww {

MainWindowController::MainWindowController(MainViewModel *model, QObject *parent)
    : QObject(parent), window_(std::make_unique<QWidget>()), content_(new MainWindow(model, window_.get())), model_(model)
{
    window_->setWindowTitle(QStringLiteral("Wordwarden"));
    window_->resize(760, 320);
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    window_->setMinimumSize(minimumContentWidth, 0);

    // Each report is fitted after the layout pass that produced it; a report that arrives after
    // the controller went away does nothing.
    connect(content_, &MainWindow::contentHeightChanged, this, [self = QPointer(this)](int height) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, height] {
                if (self)
                    self->fitHeight(height);
            },
            Qt::QueuedConnection);
    });
}

MainWindowController::~MainWindowController() = default;

MainViewModel *MainWindowController::model() const { return model_; }

void MainWindowController::fitHeight(int contentHeight)
{
    const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    const QRect frame = window_->frameGeometry();
    const QRect content = window_->geometry();
    // The window frame's thickness on each side: a frame top at 100 and a content top at 130 give
    // 30. Taking these margins off fit.frame below yields the content rectangle that setGeometry
    // expects.
    const QMargins decorations(content.left() - frame.left(), content.top() - frame.top(), frame.right() - content.right(),
                               frame.bottom() - content.bottom());
    const HeightFit fit = HeightFit::compute(frame, decorations, visible, contentHeight);

    // Equal minimum and maximum heights pin the height. They are set before the geometry, because
    // setGeometry clamps to the limits in force.
    window_->setMinimumSize(minimumContentWidth, fit.contentHeight);
    window_->setMaximumSize(QWIDGETSIZE_MAX, fit.contentHeight);
    const QRect target = fit.frame - decorations;
    if (target != content)
        window_->setGeometry(target);
}

} // namespace ww
