/*
 * Turns the events of one fixed-size window into lines of text on stdout. The show, key and close
 * handlers build their own lines, while the mouse handlers share reportMouse(), which adds the
 * button and the position. Everything ends in report(), and no handler stores anything between
 * events, so lines come out in the order in which Qt delivers the events.
 */
#include "ProbeWindow.h"

#include "support/DesktopPattern.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdio>

ProbeWindow::ProbeWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("HarnessProbe"));
    setFixedSize(clientSize);
    setFocusPolicy(Qt::StrongFocus);

    // Chinese text, so that a screenshot shows whether the CJK font is found.
    auto *label = new QLabel(QStringLiteral("探针窗口：中文显示正常"), this);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void ProbeWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(background));
}

void ProbeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    report(QStringLiteral("shown"));
}

void ProbeWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // F5 returns early, so it gives "clipboard image" and no "key F5" line. The line follows
        // setImage(), so a reader that waits for it looks only after the picture was set.
        QGuiApplication::clipboard()->setImage(DesktopPattern::image(clipboardPictureSize));
        report(QStringLiteral("clipboard image"));
        return;
    }
    // Lines look like: key Shift+B "B". Modifier keys pressed alone are reported too.
    const QKeyCombination combination(
        event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    QString line
        = QStringLiteral("key ") + QKeySequence(combination).toString(QKeySequence::PortableText);
    // Return and Ctrl+letter carry control characters as their text; leaving those out keeps the
    // report on a single line.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        line += QStringLiteral(" \"%1\"").arg(event->text());
    report(line);
}

void ProbeWindow::mousePressEvent(QMouseEvent *event) { reportMouse("press", event); }

void ProbeWindow::mouseReleaseEvent(QMouseEvent *event) { reportMouse("release", event); }

void ProbeWindow::mouseDoubleClickEvent(QMouseEvent *event) { reportMouse("double", event); }

void ProbeWindow::closeEvent(QCloseEvent *event)
{
    report(QStringLiteral("close"));
    QWidget::closeEvent(event);
}

void ProbeWindow::report(const QString &line)
{
    // One flushed line per event: the test reads them while the probe is still running.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void ProbeWindow::reportMouse(const char *what, QMouseEvent *event)
{
    // Buttons other than these three are reported as 0. A left press at (12, 30) gives "press 1 12
    // 30".
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::MiddleButton:
        button = 2;
        break;
    case Qt::RightButton:
        button = 3;
        break;
    default:
        break;
    }
    const QPoint point = event->position().toPoint();
    report(QStringLiteral("%1 %2 %3 %4")
               .arg(QLatin1String(what))
               .arg(button)
               .arg(point.x())
               .arg(point.y()));
}
