#include "platform/linux/atspi/AtspiTextField.h"

#include "platform/linux/atspi/AtspiSession.h"
#include "platform/linux/atspi/ToolkitOffsets.h"
#include "platform/linux/atspi/WebContentWalk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <atspi/atspi.h>

#include <type_traits>
#include <utility>

namespace ww {

std::shared_ptr<AtspiAccessible> adoptAccessible(AtspiAccessible *element)
{
    if (!element)
        return nullptr;
    return std::shared_ptr<AtspiAccessible>(element, [](AtspiAccessible *e) { g_object_unref(e); });
}

namespace {

// A call that failed only after most of the timeout was the application not answering.
constexpr qint64 unansweredAfterMs = libatspiTimeout.count() * 8 / 10;

template <typename T>
std::shared_ptr<T> adoptInterface(T *iface)
{
    return std::shared_ptr<T>(iface, [](T *i) { g_object_unref(i); });
}

// Whether the process has a Qt core library mapped.
bool processLoadsQt(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = maps.readAll();
    return content.contains("/libQt6Core.so") || content.contains("/libQt5Core.so");
}

// The toolkits whose texts differ from the AT-SPI standard: Qt counts UTF-16 units, Gecko pads them,
// Chromium miscounts its selection.
enum class Toolkit { qt, gecko, chromium, other };

Toolkit toolkitNamed(const QString &name)
{
    if (name.startsWith(QLatin1String("qt"), Qt::CaseInsensitive))
        return Toolkit::qt;
    if (name.compare(QLatin1String("gecko"), Qt::CaseInsensitive) == 0)
        return Toolkit::gecko;
    if (name.compare(QLatin1String("chromium"), Qt::CaseInsensitive) == 0)
        return Toolkit::chromium;
    return Toolkit::other;
}

// An application's toolkit does not change while it is connected, and the bus never hands a
// connection's unique name to another: the answer is asked once per connection, not per field.
class ToolkitAnswers {
public:
    std::optional<Toolkit> find(const QString &busName)
    {
        const QMutexLocker lock(&mutex_);
        const auto found = toolkits_.constFind(busName);
        return found == toolkits_.cend() ? std::nullopt : std::optional(*found);
    }
    void remember(const QString &busName, Toolkit toolkit)
    {
        const QMutexLocker lock(&mutex_);
        toolkits_.insert(busName, toolkit);
    }

private:
    QMutex mutex_;
    QHash<QString, Toolkit> toolkits_;
};

ToolkitAnswers &toolkitAnswers()
{
    static ToolkitAnswers answers;
    return answers;
}

QString busNameOf(AtspiAccessible *element)
{
    const AtspiObject *object = ATSPI_OBJECT(element);
    return object->app ? QString::fromUtf8(object->app->bus_name) : QString();
}

QString takeText(gchar *text)
{
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

} // namespace

struct AtspiTextField::Calls {
    bool unresponsive = false;
    std::optional<Toolkit> toolkit;

    // Runs one call taking a GError**; nothing when it failed or took so long that the application
    // is taken as not answering.
    template <typename Call>
    std::optional<std::invoke_result_t<Call, GError **>> run(Call &&call)
    {
        if (unresponsive)
            return std::nullopt;
        QElapsedTimer timer;
        timer.start();
        GError *error = nullptr;
        auto result = call(&error);
        note(timer); // some calls report a timeout as an answer: -1, no error
        if (error)
            g_error_free(error);
        if (error || unresponsive)
            return std::nullopt;
        return result;
    }

    // Interface getters report no error, only nothing.
    template <typename T>
    std::shared_ptr<T> interface(T *(*getter)(AtspiAccessible *), AtspiAccessible *element)
    {
        if (unresponsive)
            return nullptr;
        QElapsedTimer timer;
        timer.start();
        T *found = getter(element);
        std::shared_ptr<T> iface = found ? adoptInterface(found) : nullptr;
        note(timer); // a getter that waited out a call answers from a stale cache
        return unresponsive ? nullptr : iface;
    }

    void note(const QElapsedTimer &timer)
    {
        if (timer.elapsed() >= unansweredAfterMs)
            unresponsive = true;
    }

    // Qt applications may answer an empty toolkit name: their process then tells.
    std::optional<Toolkit> toolkitOf(AtspiAccessible *element)
    {
        const QString busName = busNameOf(element);
        if (!toolkit && !busName.isEmpty())
            toolkit = toolkitAnswers().find(busName);
        if (!toolkit) {
            const std::optional<QString> name
                = run([&](GError **e) { return takeText(atspi_accessible_get_toolkit_name(element, e)); });
            if (name && !name->isEmpty()) {
                toolkit = toolkitNamed(*name);
            } else if (name) {
                const std::optional<guint> pid
                    = run([&](GError **e) { return atspi_accessible_get_process_id(element, e); });
                if (pid)
                    toolkit = processLoadsQt(static_cast<qint64>(*pid)) ? Toolkit::qt : Toolkit::other;
            }
            if (toolkit && !busName.isEmpty())
                toolkitAnswers().remember(busName, *toolkit);
        }
        return toolkit;
    }
};

namespace {

// The parts of a document that a word processor offers one by one as texts of their own.
bool isParagraph(AtspiRole role)
{
    return role == ATSPI_ROLE_PARAGRAPH || role == ATSPI_ROLE_HEADING;
}
// A paragraph in a table cell sits three levels below its document.
constexpr int documentSearchDepth = 4;

std::optional<AtspiRole> roleOf(AtspiTextField::Calls &calls, AtspiAccessible *element)
{
    return calls.run([&](GError **e) { return atspi_accessible_get_role(element, e); });
}

std::shared_ptr<AtspiAccessible> parentOf(AtspiTextField::Calls &calls, AtspiAccessible *element)
{
    return calls.run([&](GError **e) { return adoptAccessible(atspi_accessible_get_parent(element, e)); })
        .value_or(nullptr);
}

// The document a paragraph belongs to; nothing for any other element.
std::shared_ptr<AtspiAccessible> enclosingDocument(AtspiTextField::Calls &calls, std::shared_ptr<AtspiAccessible> element)
{
    const std::optional<AtspiRole> role = roleOf(calls, element.get());
    if (!role || !isParagraph(*role))
        return nullptr;
    for (int level = 0; level < documentSearchDepth && element; ++level) {
        element = parentOf(calls, element.get());
        if (element && roleOf(calls, element.get()) == ATSPI_ROLE_DOCUMENT_TEXT)
            return element;
    }
    return nullptr;
}

} // namespace

struct AtspiTextField::Text {
    QString content;
    std::optional<OffsetUnit> unit;
    std::optional<OffsetUnit> selectionUnit;
    bool qt = false;
    std::shared_ptr<AtspiText> iface;

    std::optional<qsizetype> toToolkit(qsizetype offset) const
    {
        return unit ? fromUtf16Offset(content, offset, *unit) : std::nullopt;
    }
};

namespace {

class AtspiAncestor final : public AccessibleAncestor {
public:
    AtspiAncestor(std::shared_ptr<AtspiAccessible> element, std::shared_ptr<AtspiTextField::Calls> calls)
        : element_(std::move(element))
        , calls_(std::move(calls))
    {
    }

    Role role() const override
    {
        const std::optional<AtspiRole> role = roleOf(*calls_, element_.get());
        if (!role)
            return Role::unreadable;
        if (*role == ATSPI_ROLE_DOCUMENT_WEB)
            return Role::webArea;
        if (*role == ATSPI_ROLE_APPLICATION)
            return Role::application;
        return Role::other;
    }

    Parent parent() const override
    {
        std::optional<std::shared_ptr<AtspiAccessible>> parent = calls_->run(
            [&](GError **e) { return adoptAccessible(atspi_accessible_get_parent(element_.get(), e)); });
        if (!parent)
            return {ParentKind::unreadable, nullptr};
        if (!*parent)
            return {ParentKind::top, nullptr};
        return {ParentKind::element, std::make_unique<AtspiAncestor>(std::move(*parent), calls_)};
    }

private:
    std::shared_ptr<AtspiAccessible> element_;
    std::shared_ptr<AtspiTextField::Calls> calls_;
};

} // namespace

AtspiTextField::AtspiTextField(std::shared_ptr<AtspiAccessible> element)
    : element_(std::move(element))
    , calls_(std::make_shared<Calls>())
{
}

AtspiTextField::~AtspiTextField() = default;

ElementIdentity AtspiTextField::identity() const
{
    if (!identity_) {
        const std::shared_ptr<AtspiAccessible> document = enclosingDocument(*calls_, element_);
        AtspiAccessible *element = document ? document.get() : element_.get();
        identity_ = ElementIdentity{busNameOf(element), QString::fromUtf8(ATSPI_OBJECT(element)->path)};
    }
    return *identity_;
}

std::optional<AtspiTextField::Text> AtspiTextField::readText() const
{
    std::shared_ptr<AtspiText> iface = calls_->interface(atspi_accessible_get_text_iface, element_.get());
    if (!iface)
        return std::nullopt;
    const std::optional<gint> count
        = calls_->run([&](GError **e) { return atspi_text_get_character_count(iface.get(), e); });
    if (!count || *count < 0)
        return std::nullopt;
    std::optional<QString> content
        = calls_->run([&](GError **e) { return takeText(atspi_text_get_text(iface.get(), 0, *count, e)); });
    const std::optional<Toolkit> toolkit = calls_->toolkitOf(element_.get());
    if (!content || !toolkit)
        return std::nullopt;
    // The user's text, without Gecko's padding: its offsets then count its UTF-16 units.
    if (*toolkit == Toolkit::gecko) {
        if (std::optional<QString> unpadded = withoutGeckoPadding(*content))
            content = std::move(unpadded);
    }
    const bool qt = *toolkit == Toolkit::qt;
    const std::optional<OffsetUnit> unit = offsetUnitOf(*content, *count, qt);
    const std::optional<OffsetUnit> selectionUnit = selectionUnitOf(*content, unit, *toolkit == Toolkit::chromium);
    lastRead_ = std::make_shared<const Text>(Text{std::move(*content), unit, selectionUnit, qt, std::move(iface)});
    lastReadAge_.start();
    return *lastRead_;
}

std::optional<AtspiTextField::Text> AtspiTextField::recentText() const
{
    // The read just before an edit maps its offsets, sparing two round trips: the edit meets the
    // text as that read saw it, and the caller reads again afterwards to see what it did.
    const bool recent = lastRead_ && lastReadAge_.elapsed() <= recentReadMs;
    return recent ? std::optional(*lastRead_) : readText();
}

std::optional<AtspiTextField::Text> AtspiTextField::textForEdit()
{
    std::optional<Text> text = recentText();
    lastRead_.reset(); // the edit changes the text
    return text;
}

std::optional<TextRange> AtspiTextField::utf16Selection(const Text &text) const
{
    const auto firstSelection = [&] {
        return calls_->run([&](GError **e) {
            AtspiRange *r = atspi_text_get_selection(text.iface.get(), 0, e);
            const std::pair<gint, gint> offsets = r ? std::pair(r->start_offset, r->end_offset) : std::pair(-1, -1);
            g_free(r);
            return offsets;
        });
    };
    // The caret counts as the text does, a selection's ends as the toolkit reports them.
    const auto asRange = [&](std::pair<gint, gint> offsets, std::optional<OffsetUnit> unit) -> std::optional<TextRange> {
        const auto [first, last] = std::minmax(offsets.first, offsets.second);
        const std::optional<qsizetype> start = unit ? toUtf16Offset(text.content, first, *unit) : std::nullopt;
        const std::optional<qsizetype> end = unit ? toUtf16Offset(text.content, last, *unit) : std::nullopt;
        return start && end ? std::optional(TextRange{*start, *end - *start}) : std::nullopt;
    };
    // Most reads meet a selection: asked for at once, it spares the count's round trip. A toolkit
    // without one answers an empty range or an error, and the count and the caret then tell.
    std::optional<std::pair<gint, gint>> range = firstSelection();
    if (range && range->first >= 0 && range->second >= 0 && range->first != range->second)
        return asRange(*range, text.selectionUnit);
    const std::optional<gint> selections
        = calls_->run([&](GError **e) { return atspi_text_get_n_selections(text.iface.get(), e); });
    if (!selections)
        return std::nullopt;
    if (*selections <= 0) {
        const std::optional<gint> caret
            = calls_->run([&](GError **e) { return atspi_text_get_caret_offset(text.iface.get(), e); });
        return caret ? asRange({*caret, *caret}, text.unit) : std::nullopt;
    }
    if (!range)
        range = firstSelection();
    return range ? asRange(*range, text.selectionUnit) : std::nullopt;
}

std::optional<TextRange> AtspiTextField::selectedTextRange() const
{
    // The selection is asked afresh; the read just before maps its offsets, as for an edit.
    const std::optional<Text> text = recentText();
    return text ? utf16Selection(*text) : std::nullopt;
}

bool AtspiTextField::selectionRunsOn(TextRange range, qsizetype length) const
{
    if (range.length <= 0 || (range.location > 0 && range.end() < length))
        return false;
    const std::optional<AtspiRole> role = roleOf(*calls_, element_.get());
    if (!role || !isParagraph(*role))
        return false;
    const std::shared_ptr<AtspiAccessible> parent = parentOf(*calls_, element_.get());
    const std::optional<gint> index
        = calls_->run([&](GError **e) { return atspi_accessible_get_index_in_parent(element_.get(), e); });
    if (!parent || !index || *index < 0)
        return false;
    const auto holdsSelection = [&](gint at) {
        const std::shared_ptr<AtspiAccessible> sibling
            = calls_->run([&](GError **e) { return adoptAccessible(atspi_accessible_get_child_at_index(parent.get(), at, e)); })
                  .value_or(nullptr);
        const std::shared_ptr<AtspiText> text
            = sibling ? calls_->interface(atspi_accessible_get_text_iface, sibling.get()) : nullptr;
        return text && calls_->run([&](GError **e) { return atspi_text_get_n_selections(text.get(), e); }).value_or(0) > 0;
    };
    return (range.location == 0 && *index > 0 && holdsSelection(*index - 1))
           || (range.end() >= length && holdsSelection(*index + 1));
}

std::optional<QString> AtspiTextField::selectedText() const
{
    const std::optional<Text> text = readText();
    const std::optional<TextRange> range = text ? utf16Selection(*text) : std::nullopt;
    // A selection across paragraphs shows in each of them: this one holds only its part.
    if (!range || selectionRunsOn(*range, text->content.size()))
        return std::nullopt;
    return text->content.sliced(range->location, range->length);
}

std::optional<QString> AtspiTextField::value() const
{
    std::optional<Text> text = readText();
    return text ? std::optional(std::move(text->content)) : std::nullopt;
}

std::optional<QRectF> AtspiTextField::bounds(TextRange range) const
{
    const std::optional<Text> text = recentText(); // the range comes from the read just before
    if (!text)
        return std::nullopt;
    const std::optional<qsizetype> start = text->toToolkit(range.location);
    const std::optional<qsizetype> end = text->toToolkit(range.end());
    if (!start || !end || range.length < 0)
        return std::nullopt;
    return calls_->run([&](GError **e) -> std::optional<QRectF> {
        AtspiRect *rect = atspi_text_get_range_extents(text->iface.get(), *start, *end, ATSPI_COORD_TYPE_SCREEN, e);
        if (!rect)
            return std::nullopt;
        const QRectF result(rect->x, rect->y, rect->width, rect->height);
        g_free(rect);
        return result;
    }).value_or(std::nullopt);
}

WebContentState AtspiTextField::webContentState() const
{
    return walkForWebContent(std::make_unique<AtspiAncestor>(element_, calls_));
}

std::optional<bool> AtspiTextField::isSelectedTextSettable() const
{
    const std::shared_ptr<AtspiEditableText> editable
        = calls_->interface(atspi_accessible_get_editable_text_iface, element_.get());
    if (!editable)
        return calls_->unresponsive ? std::nullopt : std::optional(false);
    if (calls_->unresponsive)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    AtspiStateSet *states = atspi_accessible_get_state_set(element_.get());
    calls_->note(timer);
    if (!states || calls_->unresponsive) {
        if (states)
            g_object_unref(states);
        return std::nullopt;
    }
    const bool settable = atspi_state_set_contains(states, ATSPI_STATE_EDITABLE)
                          && !atspi_state_set_contains(states, ATSPI_STATE_READ_ONLY)
                          && !atspi_state_set_contains(states, ATSPI_STATE_DEFUNCT);
    g_object_unref(states);
    return settable;
}

namespace {

EditStatus editStatus(std::optional<gboolean> answer)
{
    if (!answer)
        return EditStatus::noAnswer;
    return *answer ? EditStatus::done : EditStatus::refused;
}

} // namespace

EditStatus AtspiTextField::deleteText(TextRange range)
{
    const std::optional<Text> text = textForEdit();
    if (!text)
        return EditStatus::noAnswer;
    const std::optional<qsizetype> start = text->toToolkit(range.location);
    const std::optional<qsizetype> end = text->toToolkit(range.end());
    const std::shared_ptr<AtspiEditableText> editable
        = calls_->interface(atspi_accessible_get_editable_text_iface, element_.get());
    if (!start || !end || range.length < 0 || !editable)
        return EditStatus::refused;
    return editStatus(
        calls_->run([&](GError **e) { return atspi_editable_text_delete_text(editable.get(), *start, *end, e); }));
}

EditStatus AtspiTextField::insertText(qsizetype location, const QString &inserted)
{
    const std::optional<Text> text = textForEdit();
    if (!text)
        return EditStatus::noAnswer;
    const std::optional<qsizetype> position = text->toToolkit(location);
    const std::shared_ptr<AtspiEditableText> editable
        = calls_->interface(atspi_accessible_get_editable_text_iface, element_.get());
    if (!position || !editable)
        return EditStatus::refused;
    const QByteArray utf8 = inserted.toUtf8();
    const gint length = static_cast<gint>(insertLength(inserted, text->qt));
    return editStatus(calls_->run([&](GError **e) {
        return atspi_editable_text_insert_text(editable.get(), *position, utf8.constData(), length, e);
    }));
}

EditStatus AtspiTextField::setValue(const QString &text)
{
    lastRead_.reset();
    const std::shared_ptr<AtspiEditableText> editable
        = calls_->interface(atspi_accessible_get_editable_text_iface, element_.get());
    if (!editable)
        return calls_->unresponsive ? EditStatus::noAnswer : EditStatus::refused;
    const QByteArray utf8 = text.toUtf8();
    return editStatus(calls_->run(
        [&](GError **e) { return atspi_editable_text_set_text_contents(editable.get(), utf8.constData(), e); }));
}

bool AtspiTextField::setSelectedTextRange(TextRange range)
{
    const std::optional<Text> text = recentText(); // a selection leaves the text as it is
    if (!text || range.length < 0)
        return false;
    const std::optional<qsizetype> start = text->toToolkit(range.location);
    const std::optional<qsizetype> end = text->toToolkit(range.end());
    const std::optional<gint> selections
        = calls_->run([&](GError **e) { return atspi_text_get_n_selections(text->iface.get(), e); });
    if (!start || !end || !selections)
        return false;
    AtspiText *iface = text->iface.get();
    std::optional<gboolean> done;
    if (range.length == 0) {
        if (*selections > 0)
            calls_->run([&](GError **e) { return atspi_text_remove_selection(iface, 0, e); });
        done = calls_->run([&](GError **e) { return atspi_text_set_caret_offset(iface, *start, e); });
    } else if (*selections > 0) {
        done = calls_->run([&](GError **e) { return atspi_text_set_selection(iface, 0, *start, *end, e); });
    } else {
        done = calls_->run([&](GError **e) { return atspi_text_add_selection(iface, *start, *end, e); });
    }
    return done.value_or(false);
}

std::vector<EmbeddedObject> AtspiTextField::embeddedObjects(TextRange range) const
{
    std::vector<EmbeddedObject> objects;
    const std::optional<Text> text = recentText();
    if (!text || range.location < 0 || range.length < 0 || range.end() > text->content.size())
        return objects;
    const std::shared_ptr<AtspiHypertext> hypertext
        = calls_->interface(atspi_accessible_get_hypertext_iface, element_.get());
    for (qsizetype at = range.location; at < range.end(); ++at) {
        if (text->content[at] != QChar(0xFFFC))
            continue;
        const std::optional<qsizetype> offset = text->toToolkit(at);
        const std::optional<gint> index = hypertext && offset ? calls_->run([&](GError **e) {
            return atspi_hypertext_get_link_index(hypertext.get(), static_cast<gint>(*offset), e);
        }) : std::nullopt;
        std::shared_ptr<AtspiAccessible> object;
        if (index && *index >= 0) {
            object = calls_->run([&](GError **e) -> std::shared_ptr<AtspiAccessible> {
                               AtspiHyperlink *link = atspi_hypertext_get_link(hypertext.get(), *index, e);
                               if (!link)
                                   return nullptr;
                               std::shared_ptr<AtspiAccessible> found = adoptAccessible(atspi_hyperlink_get_object(link, 0, e));
                               g_object_unref(link);
                               return found;
                           }).value_or(nullptr);
        }
        const bool hasText = object && calls_->interface(atspi_accessible_get_text_iface, object.get());
        objects.push_back({at, hasText ? std::make_shared<AtspiTextField>(std::move(object)) : nullptr});
    }
    return objects;
}

QCoro::Task<bool> AtspiTextField::whenAnswering(std::chrono::milliseconds within, CancellationToken cancel)
{
    // Held by the frame: the field may go while the ping is out.
    const std::shared_ptr<AtspiAccessible> element = element_;
    const QString busName = busNameOf(element.get());
    const bool answered = co_await applicationAnswers(busName, within, std::move(cancel));
    co_return answered && askAgain();
}

bool AtspiTextField::askAgain()
{
    calls_->unresponsive = false;
    lastRead_.reset(); // read before the application caught up
    return true;
}

} // namespace ww
