#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace ww {

// One argument of a formatted interface text: a text, an integer or a floating-point number.
class FormatArgument {
public:
    using Value = std::variant<QString, std::int64_t, double>;

    FormatArgument(QString text) : value_(std::move(text)) {}
    FormatArgument(const char16_t *text) : value_(QString::fromUtf16(text)) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    FormatArgument(I integer) : value_(static_cast<std::int64_t>(integer))
    {
    }
    FormatArgument(double number) : value_(number) {}

    const Value &value() const { return value_; }

private:
    Value value_;
};

// A text with printf-like placeholders, read by our own parser: a table text never reaches a
// printf-style function. Placeholders: %@ (text), %d %ld %lld (integer), %.Nf (number with N
// decimals, N up to 2 digits), each also positional as %1$@, %2$.1f, …; %% is a percent sign.
class TextFormat {
public:
    enum class Kind { text, integer, floating };

    struct Placeholder {
        int index = 0;         // 1-based argument number; sequential ones are numbered in order
        Kind kind = Kind::text;
        int precision = 0;     // decimals of a floating placeholder
        QString conversion;    // as written after the index: "@", "d", "ld", "lld", ".1f"
        bool positional = false;

        friend bool operator==(const Placeholder &, const Placeholder &) = default;
    };

    static TextFormat parse(QStringView format);

    // False when a "%" starts no placeholder we know, or positional and sequential ones are mixed.
    bool isWellFormed() const { return wellFormed_; }
    const std::vector<Placeholder> &placeholders() const { return placeholders_; }

    // The filled text, numbers written with the locale; nothing when the format is not well formed
    // or a placeholder has no argument of its kind. Arguments no placeholder uses are ignored.
    std::optional<QString> apply(std::span<const FormatArgument> arguments, const QLocale &locale) const;

private:
    struct Segment {
        QString literal;
        int placeholder = -1; // index into placeholders_, or -1 for a literal run
    };

    std::vector<Segment> segments_;
    std::vector<Placeholder> placeholders_;
    bool wellFormed_ = true;
};

} // namespace ww
