#include "app/widgets/AccessibleInterfaces.h"

#include "app/widgets/LinkLabel.h"
#include "app/widgets/Picker.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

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

// A plain widget as a window while it is one: a page made on its own is one until its scroll area
// takes it in, and its interface may be asked for in between.
class PlainWidgetAccessible final : public QAccessibleWidget {
public:
    explicit PlainWidgetAccessible(QWidget *widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override
    {
        const QWidget *w = widget();
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return QAccessible::Client;
        return w->testAttribute(Qt::WA_X11NetWmWindowTypeNotification) ? QAccessible::Notification : QAccessible::Window;
    }
};

constexpr char headingProperty[] = "wwHeading";

class HeadingAccessible final : public QAccessibleWidget {
public:
    explicit HeadingAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *programInterface(const QString &className, QObject *object)
{
    if (className == u"ww::Picker")
        return new PickerAccessible(static_cast<Picker *>(object));
    if (className == u"ww::LinkLabel")
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    if (className == u"QLabel" && object->property(headingProperty).toBool())
        return new HeadingAccessible(static_cast<QLabel *>(object));
    // A line between the parts of a window, not a frame around something.
    if (className == u"QFrame") {
        auto *frame = static_cast<QFrame *>(object);
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            return new QAccessibleWidget(frame, QAccessible::Separator);
    }
    // Reached for a class of its own only when nothing more special answered it.
    if (className == u"QWidget" && object->isWidgetType())
        return new PlainWidgetAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void markAsHeading(QLabel *label)
{
    label->setProperty(headingProperty, true);
    // Its interface is made as the label is, before it is marked: made again, it is a heading's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label); made && made->role() != QAccessible::Heading)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(programInterface);
}

} // namespace ww
