/*
 * Keeps one HelpView alive as long as the controller lives and watches its events from outside
 * through an event filter. Both ways out, the view's own close callback and the window's Close
 * event, end in hide(), so the same page comes back when it is next shown.
 */
#include "app/onboarding/views/HelpWindowController.h"

#include <QEvent>
#include <QPointer>

namespace ww {

HelpWindowController::HelpWindowController(HelpModel *model, QObject *parent) : QObject(parent), model_(model)
{
    window_ = std::make_unique<HelpView>(model_, [controller = QPointer(this)] {
        if (controller)
            controller->window_->hide();
    });
    window_->setWindowFlags(Qt::Window);
    window_->setWindowTitle(model_->strings().title);
    window_->resize(560, 640);
    connect(model_, &HelpModel::stringsChanged, this, [this] { window_->setWindowTitle(model_->strings().title); });
    window_->installEventFilter(this);
}

HelpWindowController::~HelpWindowController()
{
    // The window is a member and dies after this body, so its filter is taken off while the
    // controller is still whole.
    window_->removeEventFilter(this);
}

bool HelpWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.get()) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            window_->hide();
            return true;
        }
        if (event->type() == QEvent::WindowActivate)
            model_->refreshShortcut();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ww
