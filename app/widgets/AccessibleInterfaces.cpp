#include "app/widgets/AccessibleInterfaces.h"

#include "app/widgets/LinkLabel.h"
#include "app/widgets/Picker.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QDialog>

#include <utility>

namespace ww {

namespace {

class PickerAccessible final : public QAccessibleWidget {
public:
    explicit PickerAccessible(Picker *picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return picker()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = picker()->view()->isVisible();
        return state;
    }

    // The list of choices, as the pop-up shows them.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == picker()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            picker()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    Picker *picker() const { return static_cast<Picker *>(widget()); }
};

class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *link = static_cast<const LinkLabel *>(widget());
        if (t == QAccessible::Name && link->accessibleName().isEmpty())
            return link->title();
        if (t == QAccessible::Value)
            return link->url().toString();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<const LinkLabel *>(widget())->open();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *programInterface(const QString &className, QObject *object)
{
    if (className == u"ww::Picker")
        return new PickerAccessible(static_cast<Picker *>(object));
    if (className == u"ww::LinkLabel")
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    // Reached for a window class of its own only when nothing more special answered it.
    if (className == u"QWidget") {
        auto *widget = static_cast<QWidget *>(object);
        if (!widget->isWindow() || qobject_cast<QDialog *>(widget) || widget->windowType() == Qt::Popup
            || widget->windowType() == Qt::ToolTip)
            return nullptr;
        const bool notification = widget->testAttribute(Qt::WA_X11NetWmWindowTypeNotification);
        return new QAccessibleWidget(widget, notification ? QAccessible::Notification : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(programInterface);
}

} // namespace ww
