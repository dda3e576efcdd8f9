#include "forms/PictureBoxClient.h"

#include "forms/KeyCodes.h"
#include "forms/PictureBox.h"
#include "platform/screen/PixelCopy.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace forms {

namespace {
    // Pieces of a paint area at most this many pixels wide or high: the strips of outlines.
    constexpr int thinPiece = 16;

    bool isThin(const QRect &piece) { return std::min(piece.width(), piece.height()) <= thinPiece; }
} // namespace

int mouseButtonBits(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

PictureBoxClient::PictureBoxClient(PictureBox &box, QWidget *parent)
    : QWidget(parent)
    , m_box(box)
{
    // Every pixel is painted here, so Qt need not clear anything first; moves are reported also
    // without a button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBoxClient::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion area = event->region();
    if (m_box.style().autoRedraw && !m_box.persistentImage().isNull()) {
        // Only the parts asked for are painted: moving the frame over a large picture repaints
        // thin strips, never the whole picture. What no shape covers comes straight from the
        // persistent image; a thin part with a shape on it - the old and the new outline side
        // by side - is composed whole, and a large one only where the shapes are.
        for (const QRect &part : area) {
            const QRegion shaped = m_box.shapesIn(part);
            if (shaped.isEmpty()) {
                paintPlain(painter, part);
            } else if (isThin(part)) {
                paintComposed(painter, part);
            } else {
                for (const QRect &plain : QRegion(part).subtracted(shaped))
                    paintPlain(painter, plain);
                for (const QRect &piece : shaped)
                    paintComposed(painter, piece);
            }
        }
        return;
    }
    for (const QRect &part : area)
        painter.fillRect(part, m_box.backColor());
    if (!m_box.m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_box.m_picture);
}

void PictureBoxClient::paintPlain(QPainter &painter, const QRect &piece) const
{
    // A thin piece - a strip of an outline - is drawn under a clip of its own: under the paint
    // event's clip alone, which for a moving frame is a tall and thin ring, Qt walks that whole
    // ring for every call, and on a 4K screen one motion of the frame would cost a third of
    // repainting the whole picture. A large piece is drawn fastest under the paint event's clip.
    const QImage &image = m_box.persistentImage();
    if (isThin(piece))
        painter.setClipRect(piece);
    else
        painter.setClipping(false);
    const QRect inside = piece.intersected(image.rect());
    if (!inside.isEmpty())
        painter.drawImage(inside.topLeft(), image, inside);
    for (const QRect &outside : QRegion(piece).subtracted(QRegion(image.rect())))
        painter.fillRect(outside, m_box.backColor());
}

void PictureBoxClient::paintComposed(QPainter &painter, const QRect &piece) const
{
    // Where a shape shows, the piece is composed off the screen - the picture, the background
    // beyond it, the shapes over both - and then drawn in one go: the painter's own inverting
    // raster operation costs several times as much per line. Such a piece is a strip of an
    // outline or two, so it always gets a clip of its own.
    const QImage &image = m_box.persistentImage();
    QImage pixels(piece.size(), QImage::Format_RGB32);
    if (pixels.isNull())
        return;
    const QRect inside = piece.intersected(image.rect());
    if (inside != piece)
        pixels.fill(m_box.backColor());
    copyPixels(image, inside, pixels, inside.topLeft() - piece.topLeft());
    m_box.paintShapes(pixels, piece.topLeft());
    painter.setClipRect(piece);
    painter.drawImage(piece.topLeft(), pixels);
}

void PictureBoxClient::copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at)
{
    if (area.isEmpty())
        return;
    if (from.format() != to.format()) {
        QPainter converting(&to);
        converting.setCompositionMode(QPainter::CompositionMode_Source);
        converting.drawImage(at, from, area);
        return;
    }
    platform::copyPixels(from, area, to, at);
}

float PictureBoxClient::unitX(const QMouseEvent *event) const
{
    return static_cast<float>(m_box.fromPixelsX(event->position().x()));
}

float PictureBoxClient::unitY(const QMouseEvent *event) const
{
    return static_cast<float>(m_box.fromPixelsY(event->position().y()));
}

void PictureBoxClient::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press of any button gives the box the focus before its handler runs, whether or not the
    // window system has activated the window yet.
    if (m_box.takesFocus())
        m_box.setFocus();
    emit m_box.mouseDown(mouseButtonBits(event->button()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
}

void PictureBoxClient::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit m_box.mouseMove(mouseButtonBits(event->buttons()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
}

void PictureBoxClient::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit m_box.mouseUp(mouseButtonBits(event->button()), shiftState(event->modifiers()),
        unitX(event), unitY(event));
}

void PictureBoxClient::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt reports the second press of a quick pair as a double-click instead of a press. Where the
    // form handles the double-click, that is all the second press does, and its release follows
    // as a normal release. Everywhere else it is the press it was: a user who clicks and at once
    // presses again to drag must not lose the second press.
    if (m_box.handlesDoubleClick()) {
        event->accept();
        emit m_box.doubleClicked();
        return;
    }
    mousePressEvent(event);
}

} // namespace forms
