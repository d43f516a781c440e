// From a correction's answer to the painted review panel: the review is made, handed to the view
// model, the panel builds its rows, the window lays itself out and the panel paints, offscreen; and
// the same until the rows below the list's first screen, made at the event loop's next turns, are
// made and painted too.
#include "app/editor/MainViewModel.h"
#include "app/editor/view/EditorWindowController.h"
#include "app/editor/view/ReviewPanel.h"
#include "tests/editor/EditorFixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace ww;
using namespace ww::test;

namespace {

// An email of about 2,000 characters and its correction with `edits` changed words.
std::pair<QString, QString> email(int edits)
{
    const QString paragraph = QStringLiteral(
        "Hello team, thank you for the quick reply about the quarterly report. I have looked at the figures "
        "and I think we should move the meeting to Thursday afternoon so that everyone can join. ");
    QString original;
    while (original.size() < 2000)
        original += paragraph;
    QStringList words = original.split(u' ');
    QStringList corrected = words;
    const qsizetype step = words.size() / edits;
    for (int i = 0; i < edits; ++i)
        corrected[i * step + 1] += QStringLiteral("ly");
    return {words.join(u' '), corrected.join(u' ')};
}

void runUntilAllRowsAreMade(const ReviewPanel &panel)
{
    while (panel.rows().size() < static_cast<std::size_t>(panel.edits()->rowCount()))
        QApplication::processEvents();
    QApplication::sendPostedEvents();
}

void paint(ReviewPanel &panel, QImage &canvas)
{
    const QSize size = panel.size() * panel.devicePixelRatioF();
    if (canvas.size() != size) {
        canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(panel.devicePixelRatioF());
    }
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    panel.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(canvas.constBits());
}

// One measured round: the answer's review is handed to the model and the panel painted; with
// `allRows`, the event loop then runs until the rows below the list's first screen are made, and
// the panel is painted again. A function of its own for a profiler to count (callgrind --toggle-collect).
[[gnu::noinline]] void answerAndPaint(MainViewModel &model, ReviewPanel &panel, const CorrectionReview &review, QImage &canvas, bool allRows)
{
    model.showReview(review);
    QApplication::sendPostedEvents(); // layout requests
    paint(panel, canvas);
    if (allRows) {
        runUntilAllRowsAreMade(panel);
        paint(panel, canvas);
    }
}

void measureReviewPanel(benchmark::State &state, bool allRows)
{
    EditorFixture services;
    services.keys->keys = {{Provider::openai, "sk"}};
    MainViewModel model(services.deps());
    model.reload();
    EditorWindowController controller(&model);
    QWidget *window = controller.window();
    window->show();
    QApplication::processEvents();
    const auto [original, corrected] = email(20);
    const QString otherCorrected = email(19).second;
    model.setInput(original); // typed before the run; the answer leaves the text alone
    // The panel, not the window: below the text field, it lies outside the window's first screen.
    auto *panel = window->findChild<ReviewPanel *>();
    QImage canvas;
    bool flip = false;
    for (auto _ : state) {
        // Alternate two answers so that every round builds its rows anew.
        flip = !flip;
        answerAndPaint(model, *panel, Review::make(original, flip ? corrected : otherCorrected), canvas, allRows);
        if (!allRows) {
            // The last review's rows all made, as they are by the time the user asks again.
            state.PauseTiming();
            runUntilAllRowsAreMade(*panel);
            state.ResumeTiming();
        }
    }
    state.counters["edits"] = static_cast<double>(Review::make(original, corrected).edits.size());
    state.counters["characters"] = static_cast<double>(original.size());
}

// What the user waits for: the panel's first frame, with the rows the list shows.
void BM_ReviewPanelFromAnswerToPaint(benchmark::State &state) { measureReviewPanel(state, false); }
BENCHMARK(BM_ReviewPanelFromAnswerToPaint)->Unit(benchmark::kMillisecond);

// All the work an answer brings, the rows below the list's first screen included.
void BM_ReviewPanelAllRows(benchmark::State &state) { measureReviewPanel(state, true); }
BENCHMARK(BM_ReviewPanelAllRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
