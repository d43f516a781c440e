/*
 * Compiles a UTF-16 pattern once with PCRE2 and walks the matches of a text from left to right.
 * Each Matches borrows the compiled code, so the pattern must outlive its searches. It owns one
 * match block and a position that next() moves forward until the search ends.
 */
#include "core/text/Pcre2Pattern.h"

#include <QtGlobal>

#include <cstdint>
#include <new>

// Must come before pcre2.h: it makes the unsuffixed names mean the 16-bit library, whose types the
// header declares.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace ww {

Pcre2Pattern::Pcre2Pattern(std::u16string_view source, Mode mode) : mode_(mode)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), mode == Mode::utf ? PCRE2_UTF : 0,
                          &error, &errorOffset, nullptr);
    if (!code_)
        qFatal("invalid pattern (error %d at %zu)", error, static_cast<std::size_t>(errorOffset));
    // A search stops at an empty match rather than loop on it, so none may be possible.
    std::uint32_t shortest = 0;
    if (pcre2_pattern_info(code_, PCRE2_INFO_MINLENGTH, &shortest) != 0 || shortest == 0)
        qFatal("pattern can match an empty string");
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE); // without JIT, matching is slower but the same
}

Pcre2Pattern::~Pcre2Pattern() { pcre2_code_free(code_); }

Pcre2Pattern::Matches::Matches(const Pcre2Pattern &pattern, QStringView text)
    : pattern_(pattern), text_(text), data_(pcre2_match_data_create_from_pattern(pattern.code_, nullptr))
{
    if (!data_)
        throw std::bad_alloc();
}

Pcre2Pattern::Matches::~Matches() { pcre2_match_data_free(data_); }

std::optional<Pcre2Pattern::Range> Pcre2Pattern::Matches::next()
{
    if (offset_ < 0)
        return std::nullopt;
    // PCRE2 would otherwise check the text again on every call. Without that check ill-formed
    // UTF-16 is undefined behaviour.
    const std::uint32_t options = pattern_.mode_ == Mode::utf ? PCRE2_NO_UTF_CHECK : 0;
    if (pcre2_match(pattern_.code_, reinterpret_cast<PCRE2_SPTR>(text_.utf16()), static_cast<PCRE2_SIZE>(text_.size()),
                    static_cast<PCRE2_SIZE>(offset_), options, data_, nullptr)
        < 0) {
        offset_ = -1;
        return std::nullopt;
    }
    const PCRE2_SIZE *range = pcre2_get_ovector_pointer(data_);
    // The next search starts where this match ended: "ab" in "abab" gives 0 to 2, then 2 to 4,
    // then nothing.
    offset_ = static_cast<qsizetype>(range[1]);
    return Range{static_cast<qsizetype>(range[0]), offset_};
}

qsizetype Pcre2Pattern::count(QStringView text) const
{
    qsizetype found = 0;
    for (Matches all = matches(text); all.next();)
        ++found;
    return found;
}

} // namespace ww
