#include "app/hotkey/indicator/FrontmostCaret.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

const TargetApp editor{"editor", 300};

// The indicator stands by the selection only where the application in front tells its place in the
// screen's coordinates: a native Wayland window's are its own window's.
TEST(FrontmostCaret, TheSelectionOfAnXWindowInFrontAndNothingElse)
{
    struct Case {
        const char *label;
        std::optional<TargetApp> front;
        bool inXWindow;
        std::optional<std::int32_t> fieldPid;
        std::optional<QRectF> caret;
    };
    const QRectF selection(40, 60, 80, 16);
    const Case cases[] = {
        {"an X window's field", editor, true, editor.pid, selection},
        {"a native Wayland window's field", editor, false, editor.pid, std::nullopt},
        {"nothing in front", std::nullopt, true, editor.pid, std::nullopt},
        {"the focused field is another application's", editor, true, 400, std::nullopt},
    };
    for (const Case &c : cases) {
        auto field = std::make_shared<FakeTextField>(QStringLiteral("some text"), TextRange{5, 4});
        field->rect = selection;
        auto frontmost = std::make_shared<FixedFrontmostApp>();
        frontmost->app = c.front;
        frontmost->inXWindow = c.inXWindow;
        FakeAccessibleFocus focus(field, c.fieldPid);
        const FrontmostCaret caret(frontmost, std::make_shared<AXTextFieldInspector>(focus));
        EXPECT_EQ(caret.caretBounds(), c.caret) << c.label;
    }
}

} // namespace
} // namespace ww::test
