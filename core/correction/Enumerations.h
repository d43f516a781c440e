#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ww {

// Selects the system prompt; the raw values are also the stored names of a style.
enum class WritingStyle { grammar, formal, informal, collaborative, concise };

// The service that performs a correction; `apple` is the on-device model.
enum class Provider { openai, anthropic, mistral, openrouter, apple };

// What a failure means for trying again.
enum class RetryKind { transient, capacity, authentication, invalidRequest, unknown };

// The detector's answer for a text.
enum class DetectedLanguage { en, tr, de, fr, mixed, unknown };

// The user's language choice; `automatic` (raw value "auto") means "use the detector".
enum class LanguagePreference { automatic, en, tr, de, fr, mixed, unknown };

// Raw values in case order, one table per enumeration.
template <typename E>
struct RawValues;

template <>
struct RawValues<WritingStyle> {
    static constexpr std::array<std::u16string_view, 5> values{u"grammar", u"formal", u"informal", u"collaborative", u"concise"};
};
template <>
struct RawValues<Provider> {
    static constexpr std::array<std::u16string_view, 5> values{u"openai", u"anthropic", u"mistral", u"openrouter", u"apple"};
};
template <>
struct RawValues<RetryKind> {
    static constexpr std::array<std::u16string_view, 5> values{u"transient", u"capacity", u"authentication", u"invalid-request", u"unknown"};
};
template <>
struct RawValues<DetectedLanguage> {
    static constexpr std::array<std::u16string_view, 6> values{u"en", u"tr", u"de", u"fr", u"mixed", u"unknown"};
};
template <>
struct RawValues<LanguagePreference> {
    static constexpr std::array<std::u16string_view, 7> values{u"auto", u"en", u"tr", u"de", u"fr", u"mixed", u"unknown"};
};

template <typename E>
QString rawValue(E value)
{
    const std::u16string_view raw = RawValues<E>::values[static_cast<std::size_t>(value)];
    return QString(reinterpret_cast<const QChar *>(raw.data()), static_cast<qsizetype>(raw.size()));
}

// Exact match only: case-sensitive, no trimming.
template <typename E>
std::optional<E> fromRaw(QStringView raw)
{
    const auto &values = RawValues<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (raw == QStringView(values[i].data(), static_cast<qsizetype>(values[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every case in declaration order.
template <typename E>
std::vector<E> allCases()
{
    std::vector<E> cases;
    for (std::size_t i = 0; i < RawValues<E>::values.size(); ++i)
        cases.push_back(static_cast<E>(i));
    return cases;
}

// The providers that need an API key, in order: every provider except apple.
inline std::vector<Provider> apiKeyProviders()
{
    return {Provider::openai, Provider::anthropic, Provider::mistral, Provider::openrouter};
}

inline bool isKeyBased(Provider provider) { return provider != Provider::apple; }

} // namespace ww
