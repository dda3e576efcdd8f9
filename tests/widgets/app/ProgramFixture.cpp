#include "ProgramFixture.h"

#include "forms/Application.h"
#include "forms/Screen.h"
#include "forms/TestingWidgets.h"
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageScreenSource.h"
#include "support/DesktopPattern.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

ProgramFixture::ProgramFixture(QSize size)
    : desktop(DesktopPattern::image(size))
{
    forms::Screen::setTwipsPerPixel(15, 15);
    platform::installScreenSource(std::make_unique<platform::ImageScreenSource>(desktop));
    forms::setMessageBoxHandler([this](const forms::MessageBoxRequest &request) {
        boxes << request;
        return forms::vbOK;
    });
    forms::Application::setEndHandler([this] { ++ends; });
    program = std::make_unique<Program>();
}

ProgramFixture::~ProgramFixture()
{
    program.reset();
    forms::setMessageBoxHandler({});
    forms::Application::setEndHandler({});
    forms::Screen::setMousePointer(forms::MousePointer::Default);
    platform::installScreenSource(nullptr);
}

void ProgramFixture::start() { program->start(); }

bool ProgramFixture::capture(const std::function<void()> &whileShown)
{
    return whileOverlayShown([this] { program->capture.cmdStart_Click(); }, whileShown);
}

bool ProgramFixture::whileOverlayShown(
    const std::function<void()> &run, const std::function<void()> &whileShown)
{
    // The run yields to events many times before the overlay is up; the actions start only
    // once it is shown, from inside its modal loop.
    bool ran = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!program->overlay.isShowingModally())
            return;
        poll.stop();
        ran = true;
        whileShown();
    });
    poll.start();
    // A safety net: a test that leaves the overlay up must not hang the run.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this, &ran] {
        ran = false;
        key(Qt::Key_Escape);
    });
    rescue.start(10000);
    run();
    return ran && !program->overlay.isVisible();
}

void ProgramFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(forms::widgetOf(program->overlay)->windowHandle(), key, modifiers);
}
