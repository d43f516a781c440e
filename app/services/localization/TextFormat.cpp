/*
 * Parses a format into literal runs and placeholders, then fills it with typed arguments. Segments
 * keep the order of the text, and each either holds a literal or points into the list of
 * placeholders. Parsing does not fail outright: it records whether the format is well formed, and
 * filling refuses one that is not. Filling also checks each argument's type and returns either the
 * complete text or nothing, never a partly filled one.
 */
#include "app/services/localization/TextFormat.h"

namespace ww {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads one or two decimal digits at `pos`; advances past them.
std::optional<int> readSmallNumber(QStringView text, qsizetype &pos)
{
    int value = 0;
    qsizetype digits = 0;
    // Stops after two digits, which bounds the value at 99. A third digit is left for the caller,
    // which then misses its "$" or "f" and rejects the placeholder: "%123$@" reads 12 and finds
    // "3".
    while (pos < text.size() && digits < 2 && isAsciiDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// Reads the placeholder that follows a "%" at `pos` (pointing after the "%"); advances past it.
std::optional<TextFormat::Placeholder> readPlaceholder(QStringView text, qsizetype &pos)
{
    TextFormat::Placeholder placeholder;
    // Work goes on in a copy, and `pos` moves only on success. After a failure the scan therefore
    // resumes directly behind the "%".
    qsizetype at = pos;

    // Leading digits can only be an argument index, as field widths are not supported: "%5d" fails
    // because no "$" follows the 5. Index 0 is refused because arguments count from 1.
    if (at < text.size() && isAsciiDigit(text[at])) {
        const std::optional<int> index = readSmallNumber(text, at);
        if (!index || *index == 0 || at >= text.size() || text[at] != u'$')
            return std::nullopt;
        ++at;
        placeholder.index = *index;
        placeholder.positional = true;
    }

    const qsizetype conversionStart = at;
    const QStringView rest = text.sliced(at);
    if (rest.startsWith(u'@')) {
        placeholder.kind = TextFormat::Kind::text;
        at += 1;
    } else if (rest.startsWith(u"lld")) {
        placeholder.kind = TextFormat::Kind::integer;
        at += 3;
    } else if (rest.startsWith(u"ld")) {
        placeholder.kind = TextFormat::Kind::integer;
        at += 2;
    } else if (rest.startsWith(u'd')) {
        placeholder.kind = TextFormat::Kind::integer;
        at += 1;
    } else if (rest.startsWith(u'.')) {
        ++at;
        // At least one digit must follow the point, so "%.f" is rejected while "%.0f" is accepted.
        const std::optional<int> precision = readSmallNumber(text, at);
        if (!precision || at >= text.size() || text[at] != u'f')
            return std::nullopt;
        ++at;
        placeholder.kind = TextFormat::Kind::floating;
        placeholder.precision = *precision;
    } else {
        return std::nullopt;
    }

    placeholder.conversion = text.sliced(conversionStart, at - conversionStart).toString();
    pos = at;
    return placeholder;
}

} // namespace

// For "%@: %d of %d" the segments are placeholder 0, ": ", placeholder 1, " of ", placeholder 2,
// and the placeholders get the argument numbers 1, 2 and 3.
TextFormat TextFormat::parse(QStringView format)
{
    TextFormat result;
    QString literal;
    int sequential = 0;
    bool anyPositional = false;

    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            result.segments_.push_back({literal, -1});
            literal.clear();
        }
    };

    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar c = format[pos++];
        if (c != u'%') {
            literal.append(c);
            continue;
        }
        if (pos < format.size() && format[pos] == u'%') {
            // Joins the current literal run, so "5%% off" becomes the single segment "5% off".
            literal.append(u'%');
            ++pos;
            continue;
        }
        std::optional<Placeholder> placeholder = readPlaceholder(format, pos);
        if (!placeholder) {
            // Kept as a plain "%" so a scan still sees the rest; the format itself is unusable.
            result.wellFormed_ = false;
            literal.append(u'%');
            continue;
        }
        if (placeholder->positional)
            anyPositional = true;
        else
            placeholder->index = ++sequential;
        // The text before the placeholder must be stored first, or the segments would lose their
        // order.
        flushLiteral();
        result.segments_.push_back({QString(), static_cast<int>(result.placeholders_.size())});
        result.placeholders_.push_back(std::move(*placeholder));
    }
    flushLiteral();

    // Checked only at the end because the two styles can meet in either order, as in "%1$@ %d" or
    // "%d %1$@".
    if (anyPositional && sequential > 0)
        result.wellFormed_ = false;
    return result;
}

std::optional<QString> TextFormat::apply(std::span<const FormatArgument> arguments, const QLocale &locale) const
{
    if (!wellFormed_)
        return std::nullopt;

    // Printf-style formatting writes no group separators; only the decimal sign follows the locale.
    QLocale numbers = locale;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);

    QString out;
    for (const Segment &segment : segments_) {
        if (segment.placeholder < 0) {
            out += segment.literal;
            continue;
        }
        const Placeholder &placeholder = placeholders_[static_cast<std::size_t>(segment.placeholder)];
        // The index is at least 1, since the parser refuses 0 and numbers sequential placeholders
        // from 1, so subtracting 1 below cannot go under zero.
        if (placeholder.index > static_cast<int>(arguments.size()))
            return std::nullopt;
        const FormatArgument::Value &value = arguments[static_cast<std::size_t>(placeholder.index - 1)].value();
        // Types must match exactly, with no conversion: the integer 2 given for "%.1f" yields
        // nothing, while 2.0 gives "2.0" or "2,0" by locale.
        switch (placeholder.kind) {
        case Kind::text:
            if (!std::holds_alternative<QString>(value))
                return std::nullopt;
            out += std::get<QString>(value);
            break;
        case Kind::integer:
            if (!std::holds_alternative<std::int64_t>(value))
                return std::nullopt;
            out += numbers.toString(static_cast<qlonglong>(std::get<std::int64_t>(value)));
            break;
        case Kind::floating:
            if (!std::holds_alternative<double>(value))
                return std::nullopt;
            out += numbers.toString(std::get<double>(value), 'f', placeholder.precision);
            break;
        }
    }
    return out;
}

} // namespace ww
