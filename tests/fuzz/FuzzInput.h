#pragma once

// Turns a fuzzer's bytes into texts. Pairs of bytes become UTF-16 units as they are, so unpaired
// surrogates and every plane reach the code under test; a 0xFFFF unit separates texts.
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ww::fuzz {

inline std::vector<QString> texts(const std::uint8_t *data, std::size_t size, std::size_t count)
{
    std::vector<QString> parts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF && parts.size() < count)
            parts.emplace_back();
        else
            parts.back().append(QChar(unit));
    }
    parts.resize(count);
    return parts;
}

inline QString text(const std::uint8_t *data, std::size_t size) { return texts(data, size, 1).front(); }

// A JSON string's UTF-8 as the text it holds, every character kept (QString::fromUtf8 drops a leading U+FEFF).
inline QString wholeText(const std::string &utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace ww::fuzz
