#include "core/json/Json.h"

#include "core/json/JsonDepth.h"

#include <QStringDecoder>

#include <string>

namespace ww::json {

namespace {

// The parser takes a NUL byte for the end of the text and would read only what stands before it; no
// JSON text holds one (inside a string it must be escaped).
bool hasNul(QByteArrayView bytes)
{
    return bytes.contains('\0');
}

} // namespace

QByteArray serialize(const Json &value)
{
    std::string text;
    try {
        text = value.dump();
    } catch (const Json::exception &error) {
        throw EncodingError(error.what());
    }
    // Compact output has a '/' only inside strings (numbers, literals and punctuation have none,
    // and no escape sequence contains one), and '/' is never part of a multi-byte UTF-8 sequence,
    // so every '/' in the text is a string character to escape.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(text.size()));
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', start)) {
        bytes.append(text.data() + start, static_cast<qsizetype>(slash - start)).append("\\/");
        start = slash + 1;
    }
    bytes.append(text.data() + start, static_cast<qsizetype>(text.size() - start));
    return bytes;
}

Json parse(QByteArrayView bytes)
{
    if (nestsTooDeeply(bytes))
        throw ParseError("not valid JSON (nested too deeply)");
    if (hasNul(bytes))
        throw ParseError("not valid JSON (byte " + std::to_string(bytes.indexOf('\0') + 1) + ")");
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error &error) {
        // The library's message quotes the text it read; give the position only.
        throw ParseError("not valid JSON (byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range &) {
        // A number beyond a double's range, such as 1e400; the library's message quotes it.
        throw ParseError("not valid JSON (a number out of range)");
    }
}

std::optional<Json> parseObject(QByteArrayView bytes)
{
    if (nestsTooDeeply(bytes) || hasNul(bytes))
        return std::nullopt;
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

QString decodeUtf8(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString text(const Json &value)
{
    return decodeUtf8(value.get_ref<const std::string &>());
}

Json textValue(const QString &text)
{
    return text.toStdString();
}

} // namespace ww::json
