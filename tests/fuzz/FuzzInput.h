#pragma once

// Turns a fuzzer's bytes into texts. Pairs of bytes become UTF-16 units as they are, so unpaired
// surrogates and every plane reach the code under test; a 0xFFFF unit separates texts.
#include <QString>

#include <cstddef>
#include <cstdint>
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

} // namespace ww::fuzz
