#include "app/widgets/AccessibleInterfaces.h"

#include "app/widgets/LinkLabel.h"
#include "app/widgets/Picker.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollArea>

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

// An entry of a picker's pop-up list. One the user cannot choose, such as "Free models" over the
// free ones, heads the entries below it: a heading, neither selectable nor focusable, not an option.
class PickerEntryAccessible final : public QAccessibleInterface {
public:
    PickerEntryAccessible(QAbstractItemView *view, const QModelIndex &index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && index_.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString named = index_.data(Qt::AccessibleTextRole).toString();
            return named.isEmpty() ? index_.data(Qt::DisplayRole).toString() : named;
        }
        if (t == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = view_->visualRect(index_);
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return isHeading() ? QAccessible::Heading : QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        if (!view_->isVisible() || !view_->viewport()->rect().intersects(view_->visualRect(index_)))
            state.invisible = true;
        if (isHeading())
            return state;
        const Qt::ItemFlags flags = index_.flags();
        state.disabled = !(flags & Qt::ItemIsEnabled);
        state.selectable = state.focusable = true;
        state.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index_);
        state.focused = view_->currentIndex() == index_ && view_->hasFocus();
        return state;
    }

    bool shows(const QModelIndex &index) const { return index_ == index; }

private:
    bool isHeading() const { return !(index_.flags() & Qt::ItemIsSelectable); }

    QPointer<QAbstractItemView> view_;
    QPersistentModelIndex index_;
};

// A picker's pop-up list: one entry for each row, as the view tells them apart when an entry
// takes the focus.
class PickerListAccessible final : public QAccessibleWidget {
public:
    explicit PickerListAccessible(QListView *view) : QAccessibleWidget(view, QAccessible::List) {}

    ~PickerListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(entries_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The picker, not the pop-up frame the list sits in.
    QAccessibleInterface *parent() const override
    {
        QWidget *frame = view()->parentWidget();
        return QAccessible::queryAccessibleInterface(frame && frame->parentWidget() ? frame->parentWidget() : frame);
    }

    int childCount() const override { return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const QModelIndex row = view()->model()->index(index, view()->modelColumn(), view()->rootIndex());
        // The rows change under the list when the picker is filled again; an entry is made anew for a new row.
        if (const auto made = entries_.constFind(index); made != entries_.constEnd()) {
            auto *entry = static_cast<PickerEntryAccessible *>(QAccessible::accessibleInterface(*made));
            if (entry && entry->shows(row))
                return entry;
            QAccessible::deleteAccessibleInterface(*made);
        }
        auto *entry = new PickerEntryAccessible(view(), row);
        entries_.insert(index, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    QListView *view() const { return static_cast<QListView *>(widget()); }

    mutable QHash<int, QAccessible::Id> entries_;
};

// A scroll area of the program's own, whose children are its viewport and scroll bars. Qt's interface
// for one hands out a stray pointer for a child index it no longer has, and its scroll bars come and
// go as the content grows, so an index a screen reader counted a moment earlier would crash the
// program. This one answers every index it has no child for with none.
class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QScrollArea *area) : QAccessibleWidget(area, QAccessible::Client) {}
};

bool isPickerList(QObject *object)
{
    // The pop-up list sits in a frame the picker owns.
    QObject *frame = object->parent();
    return frame && qobject_cast<Picker *>(frame->parent());
}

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
    if (className == u"QComboBoxListView" && isPickerList(object))
        return new PickerListAccessible(static_cast<QListView *>(object));
    // Asked before Qt's own factory, for a plain scroll area as for one of the program's classes.
    if ((className == u"QScrollArea" || className.startsWith(u"ww::")) && qobject_cast<QScrollArea *>(object))
        return new ScrollAreaAccessible(static_cast<QScrollArea *>(object));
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
