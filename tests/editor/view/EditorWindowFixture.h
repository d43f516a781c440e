/*
 * Puts a working editor window together for a test. The constructor fills the inherited doubles
 * with keys, builds a model on them in the given language and hands it to a controller, from which
 * view() and window() are read. A test may still change the doubles before show(), followed by a
 * reload of the model.
 */
#pragma once

#include "app/editor/view/EditorView.h"
#include "app/editor/view/ErrorNotice.h"
#include "app/editor/view/EditorWindow.h"
#include "app/editor/view/EditorWindowController.h"
#include "app/editor/view/ReviewPanel.h"
#include "tests/editor/EditorFixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace ww::test {

// The editor window over recording doubles, shown offscreen, in one of the four languages.
struct EditorWindowFixture : EditorFixture {
    explicit EditorWindowFixture(const QString &language = QStringLiteral("en"))
    {
        keys->keys = {{Provider::openai, "sk-test"}, {Provider::openrouter, "or-test"}};
        MainDependencies services = deps();
        services.strings = MainStrings(Localizer(language, {}));
        model = std::make_unique<MainViewModel>(services);
        model->reload();
        controller = std::make_unique<EditorWindowController>(model.get());
    }

    EditorWindow *view() const { return controller->content(); }
    QWidget *window() const { return controller->window(); }

    void show()
    {
        window()->show();
        settle();
    }

    // Lets queued height reports and fits run.
    static void settle()
    {
        // One round can post work for the next; the fixed count also ends the loop.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }

    // The controller holds a raw pointer to the model, so it is declared later and destroyed
    // first.
    std::unique_ptr<MainViewModel> model;
    std::unique_ptr<EditorWindowController> controller;
};

} // namespace ww::test
