/*
 * Turns usage entries into totals for display and into CSV text, touching no storage. The totals
 * are built in one pass that adds each entry in the period both to the overall figures and to its
 * provider's. Token and duration sums saturate, while cost is a floating-point estimate from the
 * model catalog. The CSV covers the entries it is given, with no period filter.
 */
#include "core/storage/UsageReport.h"

#include "core/correction/Models.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <limits>

namespace ww {

namespace {

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

// Counts come from a file anyone can edit; a sum past the 64-bit range stops at its end instead
// of overflowing.
std::int64_t add(std::int64_t a, std::int64_t b)
{
    // Operands of opposite signs cannot overflow, so on overflow the sign of b alone tells which
    // end was passed: the maximum plus 1 stays the maximum.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

double estimatedCost(const UsageEntry &entry, std::int64_t in, std::int64_t out)
{
    // A model the catalog does not know, or knows without prices, adds nothing to the cost, though
    // its tokens and requests still count.
    const std::optional<ModelInfo> model = Models::model(entry.model);
    if (!model || !model->cost)
        return 0;
    // Prices are per million tokens: 200,000 input tokens at a price of 3 add 0.6. Converting to
    // double before dividing keeps the fraction.
    return model->cost->input * (static_cast<double>(in) / 1'000'000) + model->cost->output * (static_cast<double>(out) / 1'000'000);
}

// ISO 8601 in UTC with milliseconds and "Z", a fraction of a millisecond cut off.
QString isoTimestamp(double millisecondsSince1970)
{
    constexpr double bound = 9223372036854775808.0; // 2^63
    // Floor rounds down before 1970 too: -0.5 becomes -1, where a plain cast would give 0.
    const double whole = std::floor(millisecondsSince1970);
    // Converting a double outside the 64-bit range is undefined, so both ends are clamped first.
    // 2^63 itself is already too large, hence >=, while -2^63 still fits, hence the strict <.
    const qint64 milliseconds = whole >= bound ? std::numeric_limits<qint64>::max()
        : whole < -bound                       ? std::numeric_limits<qint64>::min()
                                               : static_cast<qint64>(whole);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

QString quoted(const QString &value)
{
    QString field = value;
    // A quote inside a field is doubled, so a"b is written as "a""b".
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

} // namespace

UsageStats UsageStats::zero()
{
    UsageStats stats;
    for (const Provider provider : allCases<Provider>())
        stats.byProvider[provider] = ProviderUsage{};
    return stats;
}

namespace UsageReport {

UsageStats stats(const std::vector<UsageEntry> &entries, std::optional<int> days, double now)
{
    // With 7 days the cutoff lies 604,800,000 ms before now. The product is computed in double, so
    // a large day count cannot overflow an int.
    const std::optional<double> cutoff = days ? std::optional(now - *days * kMillisecondsPerDay) : std::nullopt;
    UsageStats stats = UsageStats::zero();
    for (const UsageEntry &entry : entries) {
        // Written as a negated >= so that a NaN timestamp, which fails every comparison, is left
        // out whenever a cutoff applies.
        if (cutoff && !(entry.timestamp >= *cutoff))
            continue;
        stats.totalRequests += 1;
        if (entry.success) {
            stats.successfulRequests += 1;
            stats.successfulDurationMs = add(stats.successfulDurationMs, entry.durationMs);
        }

        const std::int64_t in = entry.inputTokens.value_or(0);
        const std::int64_t out = entry.outputTokens.value_or(0);
        const std::int64_t tokens = add(in, out);
        const double cost = estimatedCost(entry, in, out);
        stats.totalDurationMs = add(stats.totalDurationMs, entry.durationMs);
        stats.totalTokens = add(stats.totalTokens, tokens);
        stats.estimatedCost += cost;

        ProviderUsage &usage = stats.byProvider[entry.provider];
        usage.requests += 1;
        usage.tokens = add(usage.tokens, tokens);
        usage.durationMs = add(usage.durationMs, entry.durationMs);
        if (entry.success) {
            usage.successfulRequests += 1;
            usage.successfulDurationMs = add(usage.successfulDurationMs, entry.durationMs);
        }
        usage.cost += cost;
    }
    // Derived once after the loop, so successes and failures add up to the total.
    stats.failedRequests = stats.totalRequests - stats.successfulRequests;
    return stats;
}

QString csv(const std::vector<UsageEntry> &entries)
{
    QStringList lines{QStringLiteral(
        "timestamp,provider,model,style,language,duration_ms,input_tokens,output_tokens,estimated_edits,accepted_edits,success,error")};
    for (const UsageEntry &entry : entries) {
        // Must stay in the order of the header's columns; detectedEdits fills the column named
        // estimated_edits. Absent counts become 0, an absent style the grammar style and an absent
        // language unknown, so a row cannot tell these from recorded values.
        const QStringList fields{
            isoTimestamp(entry.timestamp),
            rawValue(entry.provider),
            entry.model,
            rawValue(entry.style.value_or(WritingStyle::grammar)),
            rawValue(entry.language.value_or(DetectedLanguage::unknown)),
            QString::number(entry.durationMs),
            QString::number(entry.inputTokens.value_or(0)),
            QString::number(entry.outputTokens.value_or(0)),
            QString::number(entry.detectedEdits.value_or(0)),
            QString::number(entry.acceptedEdits.value_or(0)),
            entry.success ? QStringLiteral("true") : QStringLiteral("false"),
            entry.error.value_or(QString()),
        };
        QStringList quotedFields;
        quotedFields.reserve(fields.size());
        // Quoting keeps a comma or line break, as an error message may hold, inside its field.
        for (const QString &field : fields)
            quotedFields.append(quoted(field));
        lines.append(quotedFields.join(u','));
    }
    return lines.join(u'\n');
}

} // namespace UsageReport

} // namespace ww
