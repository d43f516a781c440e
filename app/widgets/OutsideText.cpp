/*
 * Bounds a text by its length before anything measures or lays it out, then fits it by pixel width
 * where a label needs that. Tooltips take only the first cut, while the elided and wrappable forms
 * take both.
 */
#include "app/widgets/OutsideText.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace ww::outsideText {

namespace {

// Laying out a megabyte to cut it takes seconds: only its two ends can be shown anyway.
QString ends(const QString &text, qsizetype keep)
{
    // A cut text has at most 2 * keep + 1 characters, so a shorter one would gain nothing: with
    // 200 kept, 401 stay whole and 1000 become 401.
    if (text.size() <= 2 * keep + 1)
        return text;
    qsizetype head = keep;
    // A cut inside a surrogate pair would leave half a character on either side, so both ends give
    // up their half.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = text.size() - keep;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QChar(0x2026) + text.mid(tail);
}

} // namespace

QString toolTip(const QString &text)
{
    return Qt::convertFromPlainText(ends(text, 200), Qt::WhiteSpaceNormal);
}

void setToolTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(toolTip(text));
    widget->setAccessibleDescription(ends(text, 200));
}

int widest(const QFontMetrics &metrics)
{
    return 60 * metrics.averageCharWidth();
}

QString elided(const QString &text, const QFontMetrics &metrics, int width)
{
    return metrics.elidedText(ends(text, 400), Qt::ElideMiddle, width);
}

QString elided(const QString &text, const QFontMetrics &metrics)
{
    return elided(text, metrics, widest(metrics));
}

QString wrappable(const QString &text, const QFontMetrics &metrics, int width)
{
    const QString kept = ends(text, 500);
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString shown;
    // The index just past the last word copied; the white space from there to the next word is
    // taken over unchanged, line breaks included.
    qsizetype end = 0;
    for (QRegularExpressionMatchIterator words = word.globalMatch(kept); words.hasNext();) {
        const QRegularExpressionMatch match = words.next();
        shown += QStringView(kept).mid(end, match.capturedStart() - end);
        const QString found = match.captured();
        shown += metrics.horizontalAdvance(found) > width ? elided(found, metrics, width) : found;
        end = match.capturedEnd();
    }
    shown += QStringView(kept).mid(end);
    return shown;
}

QString wrappable(const QString &text, const QFontMetrics &metrics)
{
    return wrappable(text, metrics, widest(metrics));
}

} // namespace ww::outsideText
