#include "app/widgets/Picker.h"

#include "app/widgets/OutsideText.h"

#include <QWheelEvent>

#include <algorithm>

namespace ww {

Picker::Picker(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::StrongFocus); // the wheel gives it no focus either
}

namespace {

QSize bounded(QSize size, const QWidget &picker)
{
    // Room for the widest text and the arrow beside it.
    size.setWidth(std::min(size.width(), outsideText::widest(picker.fontMetrics()) + 4 * picker.fontMetrics().height()));
    return size;
}

} // namespace

QSize Picker::sizeHint() const
{
    return bounded(QComboBox::sizeHint(), *this);
}

QSize Picker::minimumSizeHint() const
{
    return bounded(QComboBox::minimumSizeHint(), *this);
}

void Picker::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore(); // on to the page around it
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ww
