#pragma once

#include "app/editor/view/RoundedBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace ww {

class MainViewModel;

// The last failure in red on a red-tinted box and, after a failure a free model may get past,
// the offer to run the correction again on that model.
class ErrorNotice final : public RoundedBox {
    Q_OBJECT
public:
    explicit ErrorNotice(MainViewModel *model, QWidget *parent = nullptr);

    QLabel *message() const { return message_; }
    QLabel *offer() const { return offer_; }
    QPushButton *retryButton() const { return retry_; }
    QPushButton *dismissButton() const { return dismiss_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void updateLook();

    QPointer<MainViewModel> model_;
    QLabel *icon_;
    QLabel *message_;
    QWidget *fallback_;
    QLabel *offer_;
    QPushButton *retry_;
    QPushButton *dismiss_;
};

} // namespace ww
