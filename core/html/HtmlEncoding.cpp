#include "core/html/HtmlEncoding.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>

namespace ww {

namespace {

// UTF-16 without a byte order mark, as some browsers put HTML on the X11 clipboard: markup is mostly
// ASCII, so every other byte is zero.
std::optional<HtmlEncoding::Form> unmarkedUtf16(QByteArrayView bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 1024) & ~qsizetype(1);
    if (sample < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype units = sample / 2;
    if (oddZeros * 10 >= units * 4 && evenZeros * 10 < units)
        return HtmlEncoding::Form::utf16le;
    if (evenZeros * 10 >= units * 4 && oddZeros * 10 < units)
        return HtmlEncoding::Form::utf16be;
    return std::nullopt;
}

// The charset a <meta> tag in the first kilobyte names (as charset="…" or in its content="…;
// charset=…"), lower-cased; empty when none does.
QByteArray declaredCharset(QByteArrayView utf8)
{
    const QByteArray head = utf8.first(std::min<qsizetype>(utf8.size(), 1024)).toByteArray().toLower();
    for (qsizetype meta = head.indexOf("<meta"); meta >= 0; meta = head.indexOf("<meta", meta + 5)) {
        const qsizetype tagEnd = head.indexOf('>', meta);
        const QByteArray tag = head.sliced(meta, (tagEnd < 0 ? head.size() : tagEnd) - meta);
        const qsizetype at = tag.indexOf("charset");
        if (at < 0)
            continue;
        qsizetype i = at + 7;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && (std::isspace(static_cast<unsigned char>(tag[i])) || tag[i] == '"' || tag[i] == '\''))
            ++i;
        qsizetype end = i;
        while (end < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[end])) || tag[end] == '-' || tag[end] == '_'
                                    || tag[end] == ':' || tag[end] == '.'))
            ++end;
        if (end > i)
            return tag.sliced(i, end - i);
    }
    return {};
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

std::optional<std::pair<HtmlEncoding, QByteArray>> HtmlEncoding::decode(const QByteArray &bytes)
{
    HtmlEncoding encoding;
    QByteArrayView body(bytes);
    // Every mark at the start is the prefix: the parser skips one that leads the text it reads, so a
    // word written before it would show it.
    const auto takeMarks = [&](QByteArrayView mark) {
        while (body.startsWith(mark)) {
            encoding.prefix += mark;
            body = body.sliced(mark.size());
        }
    };
    std::optional<Form> utf16;
    if (body.startsWith("\xEF\xBB\xBF")) {
        takeMarks("\xEF\xBB\xBF");
    } else if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        utf16 = body[0] == '\xFF' ? Form::utf16le : Form::utf16be;
        takeMarks(*utf16 == Form::utf16le ? "\xFF\xFE" : "\xFE\xFF");
    } else {
        utf16 = unmarkedUtf16(body);
    }
    if (utf16) {
        if (body.size() % 2 != 0)
            return std::nullopt;
        encoding.form = *utf16;
        QStringDecoder decoder(*utf16 == Form::utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder.decode(body);
        if (decoder.hasError() || !text.isValidUtf16())
            return std::nullopt;
        return std::pair{encoding, text.toUtf8()};
    }
    const QByteArray charset = declaredCharset(body);
    const bool unicode = charset.isEmpty() || charset == "utf-8" || charset == "utf8" || charset.startsWith("utf-16")
                         || charset == "unicode-1-1-utf-8";
    if (!unicode) {
        // A single-byte charset is read only where every byte is ASCII, which all of them share.
        if (!std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::nullopt;
        encoding.asciiOnly = true;
    } else if (!validUtf8(body)) {
        return std::nullopt;
    }
    return std::pair{encoding, body.toByteArray()};
}

QByteArray HtmlEncoding::encode(const QByteArray &utf8) const
{
    if (form == Form::utf8)
        return prefix + utf8;
    QStringEncoder encoder(form == Form::utf16le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::Stateless);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return prefix + QByteArray(encoder.encode(decoder.decode(utf8)));
}

} // namespace ww
