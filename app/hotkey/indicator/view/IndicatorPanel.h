#pragma once

#include "app/hotkey/indicator/CaretLocating.h"
#include "app/hotkey/indicator/IndicatorModel.h"
#include "app/hotkey/indicator/IndicatorPlacement.h"
#include "app/hotkey/indicator/IndicatorPresenting.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/indicator/view/IndicatorView.h"
#include "app/ports/DesktopCompositing.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ww {

// Puts the indicator on screen: a frameless window above all others, beside the selected text (or
// the pointer), that never takes focus, lets clicks through unless it has buttons, stays while the
// pointer is on it and fades out when its state closes. Screen readers meet it as a notification
// named by its headline. Created once; never closed, only hidden. Main thread.
class IndicatorPanel final : public QObject, public IndicatorPresenting {
    Q_OBJECT

public:
    // Where the indicator goes when the selected text's place is unknown: next to the pointer, or
    // at the top centre of the pointer's screen where the pointer is known only over this
    // program's own windows (a Wayland session).
    enum class WithoutText { atPointer, atTopCentre };

    IndicatorPanel(IndicatorStrings strings, std::shared_ptr<const CaretLocating> caret,
                   std::shared_ptr<IndicatorScheduler> scheduler,
                   WithoutText withoutText = WithoutText::atPointer);
    ~IndicatorPanel() override;

    std::function<void()> onUndo = [] {};
    // Called after the indicator was dismissed.
    std::function<void()> onReview = [] {};
    std::function<void(IndicatorAction)> onAction = [](IndicatorAction) {};
    // Called when the indicator closes, at the start of its fade.
    std::function<void()> onDismiss = [] {};
    // Called at every show and when the indicator closes, with whether the card now offers Undo;
    // gives the key that undoes meanwhile, as menus write it, or nothing.
    std::function<QString(bool offersUndo)> offerUndoKey = [](bool) { return QString(); };
    // Whether a compositor draws the window's transparency; asked at every show, since one may start
    // or stop while the program runs. Without it, one does.
    std::shared_ptr<const DesktopCompositing> compositing = nullptr;

    const std::optional<IndicatorState> &state() const override { return model_.state(); }
    void show(const IndicatorState &state, IndicatorStyle style) override;
    void dismiss() override { model_.dismiss(); }

    // Used from the next show on.
    void setStrings(IndicatorStrings strings) { strings_ = std::move(strings); }

    QWidget *window() const { return window_.get(); }
    IndicatorView *view() const { return view_; }
    const std::optional<QRectF> &anchor() const { return anchor_; }
    // False while clicks pass through to the windows below.
    bool takesClicks() const;

    // The screens in the system's order, in device-independent pixels.
    static std::vector<ScreenArea> screenAreas();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hide();
    // Names the window for screen readers after the state it shows.
    void announce(const IndicatorState &state);
    // The selected text's rectangle in this program's coordinates, if known.
    std::optional<QRectF> textAnchor() const;
    void setTakesClicks(bool takes);
    void applyShape(IndicatorStyle style);

    IndicatorStrings strings_;
    std::shared_ptr<const CaretLocating> caret_;
    IndicatorModel model_;
    std::unique_ptr<QWidget> window_;
    QPointer<IndicatorView> view_;
    QPropertyAnimation fade_;
    std::optional<QRectF> anchor_;
    bool anchoredToText_ = false;
    WithoutText withoutText_;
};

} // namespace ww
