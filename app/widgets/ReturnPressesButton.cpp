/*
 * An application-wide event filter turns a plain Return or Enter on a focused, enabled push or
 * tool button into a click. Qt may offer a key as a ShortcutOverride first; the filter accepts and
 * consumes that, then answers the KeyPress itself with the click.
 */
#include "app/widgets/ReturnPressesButton.h"

#include "app/widgets/ReturnKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace ww {

namespace {

// Check boxes and radio buttons are QAbstractButtons too, but they give null here and keep their
// own handling of the key.
QAbstractButton *pressableButton(QObject *watched)
{
    if (!qobject_cast<QPushButton *>(watched) && !qobject_cast<QToolButton *>(watched))
        return nullptr;
    auto *button = static_cast<QAbstractButton *>(watched);
    return button->hasFocus() && button->isEnabled() ? button : nullptr;
}

class ReturnPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        if (!isPlainReturn(static_cast<const QKeyEvent &>(*event)))
            return false;
        QAbstractButton *button = pressableButton(watched);
        if (!button)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Claimed, so that no window shortcut takes the key before the button gets it.
            event->accept();
            return true;
        }
        button->animateClick();
        return true;
    }
};

} // namespace

void letReturnPressFocusedButtons()
{
    static QPointer<QObject> installed;
    // The filter is a child of qApp, so QPointer turns null when the application object is
    // destroyed and a later one gets a new filter.
    if (installed || !qApp)
        return;
    installed = new ReturnPressesButton(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ww
