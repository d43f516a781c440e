#pragma once

#include "app/onboarding/SetupViewModel.h"
#include "app/onboarding/views/SetupWindow.h"

#include <QObject>

#include <functional>
#include <memory>

namespace ww {

// Owns the setup window. Closing it only hides it and stops the trust poll; setup is not dismissed,
// so the next launch decides again.
class SetupWindowController final : public QObject {
    Q_OBJECT

public:
    SetupWindowController(SetupViewModel *model, std::function<void()> openAccessibilitySettings, QObject *parent = nullptr);
    ~SetupWindowController() override;

    SetupWindow *window() const { return window_.get(); }
    SetupViewModel *model() const { return model_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SetupViewModel *model_;
    std::unique_ptr<SetupWindow> window_;
};

} // namespace ww
