#pragma once

#include "app/hotkey/selection/PasteService.h"
#include "app/hotkey/selection/SelectionService.h"
#include "tests/hotkey/coordinator/CoordinatorWorld.h"
#include "tests/support/fakes/FakeSelectionCollaborators.h"

namespace ww::test {

// The coordinator over the real selection and paste services, down to doubles of what they reach:
// the editor's field through accessibility, the user's one clipboard (also where a correction is
// left), the keys and the clock. The editor answers the copy and paste shortcuts as an application
// does (it asks for the pasted text at once); everything else is the coordinator world's.
struct FlowWorld {
    static constexpr qint32 ownPid = 100;

    CoordinatorWorld world;
    FakeSelectionCollaborators system;
    std::optional<QString> copies; // what the editor's copy puts on the clipboard, if not its selection
    std::optional<QByteArray> copiesHtml; // the HTML its copy puts beside the text, if any
    std::optional<QByteArray> pastedHtml; // the HTML on the clipboard when the editor took the paste

    FlowWorld()
    {
        world.settings->storedKeepOnClipboard = false; // so that a clipboard left as it was shows
        system.frontmost->app = editorApp;
        system.accessibility->focusedPid = editorApp.pid;
        system.accessibility->field = world.field;
        system.keys->onPost = [this](QChar key) { key == u'c' ? copy() : paste(); };

        CoordinatorDependencies deps = world.coordinator->deps();
        const SelectionCollaborators parts = system.parts(ownPid);
        deps.selection = std::make_shared<SelectionService>(parts);
        deps.paste = std::make_shared<PasteService>(parts);
        deps.clipboard = system.pasteboard;
        deps.keyReach = parts.keyReach;
        world.coordinator = std::make_unique<HotkeyCoordinator>(std::move(deps));
    }

    FakeTextField &field() const { return *world.field; }
    void copy()
    {
        const QString text = copies.value_or(field().text.mid(field().selection.location, field().selection.length));
        system.pasteboard->contents = {{{{"text/plain", text.toUtf8()}}}};
        if (copiesHtml)
            system.pasteboard->contents.items[0].append({"text/html", *copiesHtml});
        system.pasteboard->silent = false;
        ++system.pasteboard->count;
    }
    void paste()
    {
        ++system.pasteboard->requests[editorApp.pid];
        const QString text = system.pasteboard->readString().value_or(QString());
        pastedHtml = system.pasteboard->readHtml();
        field().text.replace(field().selection.location, field().selection.length, text);
        field().selection = {field().selection.location + text.size(), 0};
    }
};

} // namespace ww::test
