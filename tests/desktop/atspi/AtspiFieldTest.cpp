// Other applications' text fields over AT-SPI, against a real Qt and a real GTK 3 application.
#include "app/flow/Accessibility.h"
#include "app/flow/CorrectionUndo.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/atspi/FrontmostProcess.h"
#include "platform/linux/atspi/SystemAccessibilityTrust.h"
#include "tests/desktop/atspi/TextTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ww;
using namespace ww::test;
using Toolkit = TextTarget::Toolkit;

namespace {

constexpr int focusDeadlineMs = 10'000;

// Writes in place only, as the paste service's first stage does.
class InPlaceReplacer : public SelectionReplacing {
public:
    explicit InPlaceReplacer(SystemAccessibility &accessibility) : accessibility_(accessibility) {}

    QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                 std::optional<FocusToken> focus, QString newText,
                                                 std::shared_ptr<const PasteboardSnapshot>) override
    {
        switch (accessibility_.replaceSelectedText(app, original, source, focus, newText)) {
        case AXReplaceResult::applied:
            co_return ReplaceOutcome::applied;
        case AXReplaceResult::unchanged:
            co_return ReplaceOutcome::unchanged;
        case AXReplaceResult::unverified:
            co_return ReplaceOutcome::unverified;
        default:
            throw std::runtime_error("not written in place");
        }
    }

private:
    SystemAccessibility &accessibility_;
};

struct X11FrontmostApp : FrontmostAppProvider {
    X11FrontmostProcess x11;
    std::optional<TargetApp> frontmostApp() const override
    {
        const std::optional<WindowProcess> process = x11.frontmostProcess();
        return process ? std::optional(TargetApp{process->windowClass, process->pid}) : std::nullopt;
    }
};

class AtspiFieldTest : public ::testing::Test {
protected:
    FocusTracker tracker;
    SystemAccessibility accessibility{[this](const TargetApp &app) { return tracker.focusedTextField(app.pid); },
                                      [this] { return tracker.focusedApplicationPID(); }, &isElectronApp};

    // Starts a target, shows `text` in `field` with `selected` selected, and waits until the
    // tracker sees that field focused with that selection.
    std::shared_ptr<AXTextField> focus(TextTarget &target, const QString &field, const QString &text,
                                       const QString &selected)
    {
        if (!target.start() || !target.show(field, text, selected))
            return nullptr;
        std::shared_ptr<AXTextField> found;
        const bool seen = QTest::qWaitFor([&] {
            found = tracker.focusedTextField(target.pid());
            return found && found->selectedText() == selected;
        }, focusDeadlineMs);
        return seen ? found : nullptr;
    }
};

struct FieldCase {
    const char *name;
    Toolkit toolkit;
    const char *field;
    QString text;
};

void PrintTo(const FieldCase &c, std::ostream *out) { *out << c.name; }

const QString singleLine = QStringLiteral("Grüße 👋🏽 und e\u0301 — wrold ok 🎉");
const QString multiLine = QStringLiteral("Zeile 👋🏽 eins\r\nzwei e\u0301 wrold\r\ndrei 🎉");

class AtspiFields : public AtspiFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AtspiFields, ReadSelectionRangeValueAndBoundsInUtf16Units)
{
    const FieldCase &c = GetParam();
    TextTarget target(c.toolkit);
    const std::shared_ptr<AXTextField> field = focus(target, c.field, c.text, "wrold");
    ASSERT_TRUE(field) << c.name;
    const TextTarget::State own = target.state(c.field);

    EXPECT_EQ(field->value(), own.text);
    EXPECT_EQ(field->selectedTextRange(), (TextRange{own.start, own.end - own.start}));
    EXPECT_EQ(field->webContentState(), WebContentState::native);
    EXPECT_EQ(field->isSelectedTextSettable(), true);
    const std::optional<QRectF> bounds = field->bounds(*field->selectedTextRange());
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->height(), 0);
    EXPECT_GT(bounds->width(), 0);
    EXPECT_FALSE(field->identity().busName.isEmpty());
    EXPECT_EQ(tracker.focusedApplicationPID(), target.pid());
}

TEST_P(AtspiFields, ReplaceInPlaceReadsBackAndUndoPutsTheOriginalBack)
{
    const FieldCase &c = GetParam();
    TextTarget target(c.toolkit);
    const std::shared_ptr<AXTextField> field = focus(target, c.field, c.text, "wrold");
    ASSERT_TRUE(field) << c.name;
    const TargetApp app{QString(), target.pid()};
    const QString original = target.state(c.field).text;
    const qsizetype start = original.indexOf("wrold");
    const QString correction = QStringLiteral("world 🌍 e\u0301");

    ASSERT_EQ(accessibility.replaceSelectedText(app, "wrold", SelectionSource::accessibility,
                                                FocusToken{field->identity()}, correction),
              AXReplaceResult::applied);
    QString corrected = original;
    corrected.replace(start, 5, correction);
    EXPECT_EQ(target.state(c.field).text, corrected);

    auto frontmost = std::make_shared<X11FrontmostApp>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontmost->frontmostApp() && frontmost->frontmostApp()->pid == app.pid; }, focusDeadlineMs));
    CorrectionUndo undo(std::make_shared<AXTextFieldInspector>([this](std::int32_t pid) { return tracker.focusedTextField(pid); }),
                        frontmost, std::make_shared<InPlaceReplacer>(accessibility));
    undo.context = CorrectionUndo::Context{app, "wrold", correction, {start, correction.size()}};
    EXPECT_TRUE(undo.checkAvailability());
    EXPECT_EQ(runToCompletion(undo.undo()), UndoOutcome::restored);
    EXPECT_EQ(target.state(c.field).text, original);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, AtspiFields,
                         ::testing::Values(FieldCase{"QLineEdit", Toolkit::qt, "line", singleLine},
                                           FieldCase{"QTextEdit", Toolkit::qt, "text", multiLine},
                                           FieldCase{"GtkEntry", Toolkit::gtk, "entry", singleLine},
                                           FieldCase{"GtkTextView", Toolkit::gtk, "view", multiLine}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
