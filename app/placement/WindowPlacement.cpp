#include "app/placement/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ww {

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
}

QPoint WindowPlacement::keptInside(const QRect &frame, const QRect &area)
{
    const int left = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {left, top};
}

QPoint WindowPlacement::centred(const QRect &frame, const QRect &area)
{
    QRect moved = frame;
    moved.moveCenter(area.center());
    return keptInside(moved, area);
}

QMargins WindowPlacement::frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect content = window->geometry();
    return {content.left() - frame.left(), content.top() - frame.top(), frame.right() - content.right(),
            frame.bottom() - content.bottom()};
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        centring_ = !shown_;
        shown_ = true;
        place(centring_); // before the window is mapped: no jump where the manager honours it
        placeLater(centring_);
        break;
    case QEvent::Hide:
        centring_ = false;
        break;
    case QEvent::Move:
        // The manager framed the window: its frame's size is known only now. Moved elsewhere with
        // the same frame, it was the user: the window stays where they put it.
        if (frameMargins(window_) != placedMargins_)
            placeLater(centring_);
        else if (window_->frameGeometry().topLeft() != placedAt_)
            centring_ = false;
        break;
    case QEvent::Resize:
        // The first showing grows to its content after it was shown: centred at its real size.
        placeLater(centring_);
        break;
    default:
        break;
    }
    return false;
}

void WindowPlacement::placeLater(bool centre)
{
    centreLater_ = centreLater_ || centre;
    if (placing_)
        return;
    placing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            placing_ = false;
            const bool centre = std::exchange(centreLater_, false);
            if (window_->isVisible())
                place(centre);
        },
        Qt::QueuedConnection);
}

void WindowPlacement::place(bool centre)
{
    const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window_->frameGeometry();
    placedMargins_ = frameMargins(window_);
    const QPoint topLeft = centre ? centred(frame, area) : keptInside(frame, area);
    placedAt_ = topLeft;
    if (topLeft != frame.topLeft())
        window_->move(topLeft); // a top-level's move places its frame
}

} // namespace ww
