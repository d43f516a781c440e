#pragma once

#include "app/onboarding/HelpModel.h"
#include "app/onboarding/views/HelpView.h"

#include <QObject>

#include <memory>

namespace ww {

// Owns the help window: 560 by 640 at first, resizable; closing only hides it, and each time it
// becomes active the shortcut text is read again.
class HelpWindowController final : public QObject {
    Q_OBJECT

public:
    explicit HelpWindowController(HelpModel *model, QObject *parent = nullptr);
    ~HelpWindowController() override;

    HelpView *window() const { return window_.get(); }
    HelpModel *model() const { return model_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpModel *model_;
    std::unique_ptr<HelpView> window_;
};

} // namespace ww
