#include "app/Program.h"

#include "forms/Application.h"
#include "forms/Language.h"
#include "output/PictureOutput.h"
#include "platform/ScreenBackends.h"
#include "platform/windowsystem/PlatformError.h"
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

QString Program::captureTo(const QString &output)
{
    // The main window is never loaded, so the application's title, which message boxes such
    // as the overlay's help carry, is given here.
    forms::Application::setTitle(QStringLiteral("Kestrova"));
    capture.RunForCommandLine();
    if (!capture.failure().isEmpty())
        return QStringLiteral("无法读取桌面，没有截取任何图片：") + capture.failure();
    if (snap.CaptureAccepted != Snap::True)
        return QStringLiteral("已取消，没有写入图片");
    // A region too large to be held leaves no picture.
    const QImage picture = main.picS.picture();
    if (picture.isNull())
        return QStringLiteral("所框的区域太大，无法存放，没有写入图片");
    const platform::PlatformError written = PictureOutput::write(picture, output);
    if (!written.failed())
        return QString();
    const QString target = output == PictureOutput::standardOutput()
        ? QStringLiteral("标准输出")
        : QStringLiteral("“%1”").arg(output);
    return QStringLiteral("无法写入%1：%2").arg(target, written.description);
}
