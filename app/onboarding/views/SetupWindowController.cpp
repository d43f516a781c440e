/*
 * Turns a close of the setup window into a request to leave it. The event filter ignores the close
 * event and calls SetupWindow::leave; only its callback hides the window and stops the polling, so
 * a user who chooses to stay keeps both.
 */
#include "app/onboarding/views/SetupWindowController.h"

#include <QEvent>
#include <QPointer>

namespace ww {

SetupWindowController::SetupWindowController(SetupViewModel *model, std::function<void()> openAccessibilitySettings,
                                             QObject *parent)
    : QObject(parent), model_(model), window_(std::make_unique<SetupWindow>(model, std::move(openAccessibilitySettings)))
{
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window_->installEventFilter(this);
}

SetupWindowController::~SetupWindowController()
{
    window_->removeEventFilter(this);
}

bool SetupWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.get() && event->type() == QEvent::Close) {
        event->ignore();
        // The callback may run long after this event, once a question is answered, so both
        // pointers are guarded and checked separately.
        window_->leave([window = QPointer<QWidget>(window_.get()), model = QPointer(model_)] {
            if (window)
                window->hide();
            if (model)
                model->stopPolling();
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ww
