#pragma once

#include "app/ports/KeyEventPoster.h"

#include <QList>

#include <functional>

namespace ww::test {

// Records every shortcut press; `onPost` is what happens meanwhile (the frontmost application copying,
// say), also when the post then fails.
class FakeKeyPoster final : public KeyEventPoster {
public:
    struct Post {
        QChar character;
        quint16 fallback;
        friend bool operator==(const Post &, const Post &) = default;
    };

    bool succeeds = true;
    std::function<void(QChar)> onPost;
    QList<Post> posts;

    QCoro::Task<bool> postCommand(QChar character, quint16 fallbackKeyCode) override
    {
        posts.append({character, fallbackKeyCode});
        if (onPost)
            onPost(character);
        co_return succeeds;
    }
};

} // namespace ww::test
