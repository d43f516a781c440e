#pragma once

#include <QByteArrayView>

namespace ww {

// The most arrays and objects a JSON text may open inside one another; no reply or file of ours
// comes near it. The library parses without recursion but copies values recursively (an object whose
// member list grows copies its members), so a text nested without end would overflow the stack.
inline constexpr int maxJsonDepth = 64;

// Whether `text` opens more than maxJsonDepth arrays and objects inside one another; brackets within
// strings do not count. Up to the first fault of an invalid text it counts as the parser does.
inline bool nestsTooDeeply(QByteArrayView text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxJsonDepth)
                return true;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace ww
