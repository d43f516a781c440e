#pragma once

#include <gumbo.h>

#include <QByteArrayView>

#include <cstddef>
#include <csetjmp>
#include <memory>
#include <vector>

namespace ww::html {

// One parse of a fragment by the HTML5 parser, within a budget of memory and processor time: some
// inputs cost the parser quadratic time (thousands of attributes on one tag, long runs of
// formatting elements), and the clipboard's HTML comes from any application. Every allocation of
// the parse comes from an arena freed with it, so a parse cut short leaks nothing and the tree is
// never walked recursively to free it.
class ParsedHtml {
public:
    // Nothing when the parse went over its budget.
    static std::unique_ptr<ParsedHtml> parse(QByteArrayView utf8);

    const GumboNode *root() const { return output_->document; }
    const char *source() const { return source_; }
    std::size_t sourceSize() const { return sourceSize_; }

    struct Arena {
        std::vector<std::unique_ptr<std::byte[]>> blocks;
        std::byte *free = nullptr;
        std::size_t left = 0;
        std::size_t allocated = 0;
        std::size_t calls = 0;
        long long cpuDeadlineNs = 0;
        std::jmp_buf overBudget;
    };

private:
    Arena arena_;
    GumboOutput *output_ = nullptr;
    const char *source_ = nullptr;
    std::size_t sourceSize_ = 0;
};

} // namespace ww::html
