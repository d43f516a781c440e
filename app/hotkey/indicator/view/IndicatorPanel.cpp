#include "app/hotkey/indicator/view/IndicatorPanel.h"

#include "app/hotkey/indicator/DevicePixels.h"
#include "app/hotkey/indicator/view/IndicatorLook.h"
#include "app/hotkey/indicator/view/IndicatorView.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace ww {

namespace {

std::unique_ptr<QWidget> makeWindow()
{
    // Not managed by the window manager (X11BypassWindowManagerHint): a managed window sits in a frame
    // of the manager's, which would take the clicks the window itself lets through.
    auto window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                         Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint |
                                                         Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFocusPolicy(Qt::NoFocus);
    window->setObjectName(QStringLiteral("indicator"));
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window->winId(); // the native window exists from the start, so its input flag can be set
    return window;
}

// The window is never active, as it never takes the focus: drawn with the inactive colours its
// texts and buttons would look turned off.
void drawActive(QWidget *window)
{
    QPalette palette = QApplication::palette(window);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    window->setPalette(palette);
}

} // namespace

IndicatorPanel::IndicatorPanel(IndicatorStrings strings, std::shared_ptr<const CaretLocating> caret,
                               std::shared_ptr<IndicatorScheduler> scheduler, WithoutText withoutText)
    : strings_(std::move(strings))
    , caret_(std::move(caret))
    , model_(std::move(scheduler))
    , window_(makeWindow())
    , withoutText_(withoutText)
{
    setTakesClicks(false);
    fade_.setTargetObject(window_.get());
    fade_.setPropertyName("windowOpacity");
    fade_.setDuration(250);
    fade_.setEndValue(0.0);
    connect(&fade_, &QPropertyAnimation::finished, this, [this] {
        if (!model_.state())
            window_->hide();
    });
    model_.onDismiss = [panel = QPointer(this)] {
        if (panel)
            panel->hide();
    };
    drawActive(window_.get());
    window_->installEventFilter(this);
}

bool IndicatorPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A result the user is reading or about to press stays while the pointer is on it.
    if (watched == window_.get() && event->type() == QEvent::Enter)
        model_.hold();
    else if (watched == window_.get() && event->type() == QEvent::Leave)
        model_.release();
    else if (watched == window_.get() && event->type() == QEvent::ApplicationPaletteChange)
        drawActive(window_.get());
    return QObject::eventFilter(watched, event);
}

void IndicatorPanel::announce(const IndicatorState &state)
{
    // What a screen reader says of the notification: its headline as the name, its detail line after.
    QString name;
    QString detail;
    if (const auto *working = std::get_if<Indicator::Working>(&state)) {
        name = strings_.correcting;
        detail = working->model + QStringLiteral(" \u00B7 ") + working->style;
    } else if (const auto *done = std::get_if<Indicator::Done>(&state)) {
        name = strings_.doneText(done->kind);
        if (done->kind != DoneKind::restored)
            detail = strings_.duration(done->durationMs) + QStringLiteral(" \u00B7 ") + strings_.edits(done->edits);
    } else if (const auto *failed = std::get_if<Indicator::Failed>(&state)) {
        name = failed->message;
    }
    window_->setAccessibleName(name);
    window_->setAccessibleDescription(detail);
}

IndicatorPanel::~IndicatorPanel()
{
    fade_.stop();
    model_.onDismiss = nullptr;
}

bool IndicatorPanel::takesClicks() const
{
    return !window_->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput);
}

void IndicatorPanel::setTakesClicks(bool takes)
{
    // On the window itself: changing the widget's flags would recreate (and hide) it.
    window_->windowHandle()->setFlag(Qt::WindowTransparentForInput, !takes);
}

std::vector<ScreenArea> IndicatorPanel::screenAreas()
{
    std::vector<ScreenArea> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    return areas;
}

std::optional<QRectF> IndicatorPanel::textAnchor() const
{
    const std::optional<QRectF> caret = caret_ ? caret_->caretBounds() : std::nullopt;
    if (caret && !QGuiApplication::screens().isEmpty()) {
        // Other programs report device pixels; this program's coordinates are scaled per screen.
        std::vector<ScreenScale> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.push_back({QRectF(screen->geometry()), screen->devicePixelRatio()});
        return fromDevicePixels(*caret, screens);
    }
    return std::nullopt;
}

void IndicatorPanel::show(const IndicatorState &state, IndicatorStyle style)
{
    const bool wasShowing = model_.state().has_value();
    model_.show(state, style);
    if (std::holds_alternative<Indicator::Working>(state))
        anchor_.reset();
    if (!wasShowing || !anchor_) {
        const std::optional<QRectF> text = textAnchor();
        anchoredToText_ = text.has_value();
        anchor_ = text.value_or(QRectF(QPointF(QCursor::pos()), QSizeF(0, 0)));
    }

    IndicatorActions actions;
    actions.undo = [panel = QPointer(this)] {
        if (panel)
            panel->onUndo();
    };
    actions.review = [panel = QPointer(this)] {
        if (!panel)
            return;
        panel->model_.dismiss();
        panel->onReview();
    };
    actions.perform = [panel = QPointer(this)](IndicatorAction action) {
        if (!panel)
            return;
        panel->model_.dismiss();
        if (action == IndicatorAction::review)
            panel->onReview();
        else
            panel->onAction(action);
    };
    // The old view may be inside its own button's click: it goes once that has returned.
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
    const auto *done = std::get_if<Indicator::Done>(&state);
    const QString undoKey = offerUndoKey(style == IndicatorStyle::card && done && done->canUndo);
    view_ = new IndicatorView(state, style, strings_, actions, undoKey, window_.get());
    announce(state);
    window_->layout()->addWidget(view_);
    view_->show(); // a child added to a shown window would appear only later
    window_->layout()->activate();

    const QSizeF size = view_->sizeHint();
    const QRectF frame = anchoredToText_ || withoutText_ == WithoutText::atPointer
                             ? indicatorPlacement(size, *anchor_, screenAreas())
                             : indicatorTopCentre(size, anchor_->center(), screenAreas());
    window_->setGeometry(QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height())));
    applyShape(style);

    const auto *failed = std::get_if<Indicator::Failed>(&state);
    setTakesClicks(style == IndicatorStyle::card || (failed && failed->action));

    fade_.stop();
    window_->setWindowOpacity(1.0);
    window_->show();
    window_->raise();
}

void IndicatorPanel::applyShape(IndicatorStyle style)
{
    // Without a compositor the transparent corners come out black: the window itself takes the
    // rounded shape (in device-independent pixels; Qt scales it to the screen's pixels).
    if (!compositing || compositing->composites())
        window_->clearMask();
    else
        window_->setMask(IndicatorLook::roundedShape(window_->size(), IndicatorLook::cornerRadius(style)));
}

void IndicatorPanel::hide()
{
    anchor_.reset();
    setTakesClicks(false);
    fade_.stop();
    fade_.setStartValue(window_->windowOpacity());
    fade_.start();
    offerUndoKey(false);
    onDismiss();
}

} // namespace ww
