/*
 * Derives the placeholder colour from the text and base colours and keeps it so through an event
 * filter on the application, which derives it again whenever the application's palette changes.
 */
#include "app/widgets/ReadablePlaceholders.h"

#include "app/widgets/Contrast.h"

#include <QApplication>
#include <QEvent>

#include <utility>

namespace ww {

namespace {

class PlaceholderKeeper final : public QObject {
public:
    using QObject::QObject;

    static void apply()
    {
        const QPalette now = QApplication::palette();
        const QPalette wanted = withReadablePlaceholders(now);
        // Setting it changes the palette again: the second time nothing differs.
        if (wanted.color(QPalette::Active, QPalette::PlaceholderText) != now.color(QPalette::Active, QPalette::PlaceholderText)
            || wanted.color(QPalette::Inactive, QPalette::PlaceholderText) != now.color(QPalette::Inactive, QPalette::PlaceholderText))
            QApplication::setPalette(wanted);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object sees the events of other objects too, so the watched
        // object is checked. Returning false lets every event go on to its receiver.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }
};

} // namespace

QPalette withReadablePlaceholders(QPalette palette)
{
    // A margin over 4.5:1: thin strokes, smoothed, seldom show their colour whole.
    constexpr double least = contrast::forText + 0.5;
    // The disabled group keeps the colour it came with.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor base = palette.color(group, QPalette::Base);
        palette.setColor(group, QPalette::PlaceholderText, contrast::dimmedOn(palette.color(group, QPalette::Text), base, least));
    }
    return palette;
}

void keepPlaceholdersReadable()
{
    static bool kept = false;
    // Without an application the flag stays unset, so a later call can still install the filter.
    if (!qApp || std::exchange(kept, true))
        return;
    qApp->installEventFilter(new PlaceholderKeeper(qApp));
    // The filter hears only of later changes; the palette already in place is handled here.
    PlaceholderKeeper::apply();
}

} // namespace ww
