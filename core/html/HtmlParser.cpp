#include "core/html/HtmlParser.h"

#include <ctime>

namespace ww::html {

namespace {

// The parser reads Chromium's copied HTML at about 5 MB/s on the development machine; five times
// that time (and a tenth of a second for the smallest) only stops input made to be slow.
constexpr long long cpuBudgetBaseNs = 100'000'000;
constexpr long long cpuBudgetNsPerByte = 1'000;
constexpr std::size_t memoryBudget = 256u << 20;
constexpr std::size_t blockSize = 1u << 20;

long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Called by the parser; leaves it by longjmp when over budget. Nothing here owns anything a jump
// would skip: the arena outlives the parse.
void *allocate(void *userdata, std::size_t size)
{
    auto &arena = *static_cast<ParsedHtml::Arena *>(userdata);
    size = (size + 15) & ~std::size_t(15);
    arena.allocated += size;
    if (arena.allocated > memoryBudget || (++arena.calls % 256 == 0 && threadCpuNs() > arena.cpuDeadlineNs))
        std::longjmp(arena.overBudget, 1);
    if (size > arena.left) {
        const std::size_t bytes = size > blockSize / 4 ? size : blockSize;
        arena.blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
        std::byte *block = arena.blocks.back().get();
        if (bytes != blockSize)
            return block; // a large allocation has a block of its own; the current block stays
        arena.free = block;
        arena.left = bytes;
    }
    void *result = arena.free;
    arena.free += size;
    arena.left -= size;
    return result;
}

void release(void *, void *) {}

GumboOutput *parseWithin(ParsedHtml::Arena &arena, const char *data, std::size_t size)
{
    arena.cpuDeadlineNs = threadCpuNs() + cpuBudgetBaseNs + cpuBudgetNsPerByte * static_cast<long long>(size);
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = allocate;
    options.deallocator = release;
    options.userdata = &arena;
    options.max_errors = 0;
    if (setjmp(arena.overBudget) != 0)
        return nullptr;
    return gumbo_parse_with_options(&options, data, size);
}

} // namespace

std::unique_ptr<ParsedHtml> ParsedHtml::parse(QByteArrayView utf8)
{
    auto parsed = std::make_unique<ParsedHtml>();
    parsed->source_ = utf8.data();
    parsed->sourceSize_ = static_cast<std::size_t>(utf8.size());
    parsed->output_ = parseWithin(parsed->arena_, utf8.data(), parsed->sourceSize_);
    if (!parsed->output_ || !parsed->output_->document)
        return nullptr;
    return parsed;
}

} // namespace ww::html
