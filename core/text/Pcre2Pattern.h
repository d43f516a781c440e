#pragma once

#include <QStringView>

#include <optional>
#include <string_view>

// The library's own types, named here so this header does not pull in its macros.
struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

namespace ww {

// A regular expression compiled by PCRE2 (the library under QRegularExpression) and matched
// directly: one match block serves all matches of a search instead of an object per match.
// Compiled code is only read after construction, so one pattern serves every thread.
class Pcre2Pattern {
public:
    enum class Mode {
        codeUnits, // any UTF-16 text, matched unit by unit
        utf,       // code points; the text must be well-formed UTF-16
    };

    // The pattern must be valid and unable to match an empty string; anything else is a programming error.
    Pcre2Pattern(std::u16string_view source, Mode mode);
    Pcre2Pattern(const Pcre2Pattern &) = delete;
    Pcre2Pattern &operator=(const Pcre2Pattern &) = delete;
    ~Pcre2Pattern();

    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // The non-overlapping matches in a text, left to right. The text must outlive the search. A match
    // error ends it like the last match; the engine's patterns, without nesting or back-references, raise none.
    class Matches {
    public:
        Matches(const Pcre2Pattern &pattern, QStringView text);
        Matches(const Matches &) = delete;
        Matches &operator=(const Matches &) = delete;
        ~Matches();

        std::optional<Range> next();

    private:
        const Pcre2Pattern &pattern_;
        QStringView text_;
        qsizetype offset_ = 0;
        pcre2_real_match_data_16 *data_ = nullptr;
    };

    Matches matches(QStringView text) const { return Matches(*this, text); }
    qsizetype count(QStringView text) const;

private:
    pcre2_real_code_16 *code_ = nullptr;
    Mode mode_;
};

} // namespace ww
