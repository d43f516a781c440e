/*
 * Shows the view model's current error and, beneath it, the offer to retry on a fallback model.
 * The widgets are built once; afterwards refresh() rereads texts and visibility from the model on
 * each of its change signals, while updateLook() derives the colours and icon from the palette.
 * The buttons change nothing here directly: they act on the model, whose signals bring the result
 * back through refresh().
 */
#include "app/editor/view/ErrorNotice.h"

#include "app/editor/MainViewModel.h"
#include "app/editor/view/Look.h"
#include "app/symbols/Symbols.h"
#include "app/widgets/FlatButton.h"
#include "app/widgets/OutsideText.h"
#include "core/async/Spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ww {

namespace {

// The pointer is taken by value so that the coroutine frame keeps its own copy, which turns null
// if the model is destroyed before the body runs.
QCoro::Task<> retry(QPointer<MainViewModel> model)
{
    if (model)
        co_await model->retryWithFallbackModel();
}

} // namespace

ErrorNotice::ErrorNotice(MainViewModel *model, QWidget *parent)
    : RoundedBox(10, parent), model_(model), icon_(new QLabel(this)), message_(Look::styledLabel(Look::TextStyle::callout, this)),
      fallback_(new QWidget(this)), offer_(Look::styledLabel(Look::TextStyle::callout, fallback_)),
      retry_(new QPushButton(fallback_)), dismiss_(new FlatButton(fallback_))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *label = new QHBoxLayout;
    label->setSpacing(8);
    icon_->setAccessibleName(QString());
    label->addWidget(icon_, 0, Qt::AlignTop);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText); // shown verbatim, never as markup
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->addWidget(message_, 1);
    column->addLayout(label);

    auto *offer = new QVBoxLayout(fallback_);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->setSpacing(12);
    offer->addWidget(Look::divider(fallback_));
    offer_->setWordWrap(true);
    offer_->setTextFormat(Qt::PlainText);
    offer->addWidget(offer_);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // No default button: Fusion frames one as it frames the focused button, so two would look focused.
    buttons->addWidget(retry_);
    buttons->addWidget(dismiss_);
    buttons->addStretch(1);
    offer->addLayout(buttons);
    column->addWidget(fallback_);

    // Captures a copy of the model pointer and not the notice, so the started retry does not
    // depend on this widget staying alive.
    connect(retry_, &QPushButton::clicked, this, [this] { spawn([model = model_] { return retry(model); }); });
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        if (model_)
            model_->setFallbackModel(std::nullopt);
    });
    // One slot serves all three signals because refresh() rebuilds everything from the model, so
    // the order in which they arrive does not matter.
    for (auto signal : {&MainViewModel::errorChanged, &MainViewModel::fallbackModelChanged, &MainViewModel::stringsChanged})
        connect(model_, signal, this, &ErrorNotice::refresh);
    updateLook();
    refresh();
}

void ErrorNotice::refresh()
{
    const MainStrings &s = model_->strings();
    // The offer sits inside this box, so without an error it stays unseen even when a fallback
    // model is set.
    setVisible(model_->error().has_value());
    message_->setText(outsideText::wrappable(model_->error().value_or(QString()), message_->fontMetrics())); // a server's words among it
    message_->setAccessibleName(message_->text());
    const std::optional<ModelInfo> &fallback = model_->fallbackModel();
    // Hides the divider, the offer text and both buttons together, as they are all children of
    // this widget.
    fallback_->setVisible(fallback.has_value());
    offer_->setText(fallback ? s.retryPrompt(fallback->name) : QString());
    Look::setTitle(retry_, s.retryWithFreeModel);
    Look::setTitle(dismiss_, s.dismiss);
}

void ErrorNotice::changeEvent(QEvent *event)
{
    RoundedBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

void ErrorNotice::updateLook()
{
    const QColor fill = Look::withAlpha(Look::red(palette()), 0.1);
    setFill(fill);
    // The message reads on the notice's own tinted fill, not only on the window.
    const QColor red = contrast::readableOn(Look::red(palette()), Look::over(palette().color(QPalette::Window), fill));
    Look::setTextColor(message_, red);
    // The icon is as tall as one line of the message; at a device pixel ratio of 2, a height of 18
    // asks for 36 pixels, which keeps it sharp.
    const int size = message_->fontMetrics().height();
    icon_->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), red).pixmap(QSize(size, size), devicePixelRatioF()));
}

} // namespace ww
