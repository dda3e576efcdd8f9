#include "app/Program.h"

#include "forms/Application.h"
#include "forms/Language.h"
#include "platform/ScreenBackends.h"
#include "platform/windowsystem/SessionBus.h"

#include <QObject>

namespace {

// Runs before any window is made: no D-Bus session of our own, the screen read by the backend for
// the running window system, ending on the session's signals, and every text the windows show in
// one language.
bool prepareStartUp()
{
    platform::SessionBus::startNoneOfOurOwn();
    platform::useScreenBackends();
    forms::Application::endOnSignals();
    return forms::Language::useChinese();
}

} // namespace

Program::Program()
    : languageReady(prepareStartUp())
    , main(snap)
    , overlay(snap, main)
    , preview(main)
    , capture(snap, main, overlay, preview)
    , save(main, preview)
    , copy(main)
{
    QObject::connect(&main, &frmSnap::startUpStepsDue, &main, [this] { capture.StartUp(); });
    QObject::connect(&main.cmdStart, &forms::CommandButton::clicked, &main,
        [this] { capture.cmdStart_Click(); });
    QObject::connect(
        &main.cmdSave, &forms::CommandButton::clicked, &main, [this] { save.cmdSave_Click(); });
    QObject::connect(
        &main.cmdCopy, &forms::CommandButton::clicked, &main, [this] { copy.cmdCopy_Click(); });
    QObject::connect(
        &main.picS, &forms::PictureBox::doubleClicked, &main, [this] { preview.picS_DblClick(); });
}

void Program::start() { main.show(); }
