/*
 * Drives a picture box on a probe form and compares pixels read from two places: the image the box
 * stores, and a grab of its content widget as it appears on screen. Tests write into the stored
 * image through the surface that hDC() returns, then show, resize or clear the box and read both
 * back. Each test builds its own form, so the one state they share is the twips-per-pixel scale.
 * The expected numbers rest on a box of 200 by 200 pixels, border included.
 */
#include "ProbeForm.h"
#include "forms/TestingWidgets.h"

#include "forms/Screen.h"

#include <QTest>

// The picture box: its children and the mouse start inside its border, the shapes drawn over it
// never enter its picture, and its image keeps its pixels through hiding, resizing and clearing.
class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test row. The scale is static, and the tests convert pixels
    // to twips with a plain factor of 15.
    void init() { forms::Screen::setTwipsPerPixel(15, 15); }

    void childrenAndMouseStartInsideTheBorder_data();
    void childrenAndMouseStartInsideTheBorder();
    void invertedShapeNeverEntersThePicture();
    void dottedShapeInvertsEveryOtherPixel();
    void persistentImageSurvivesHidingAndShowing();
    void resizedImageKeepsWhatStillFits_data();
    void resizedImageKeepsWhatStillFits();
    void clsLeavesThePictureItsPixels_data();
    void clsLeavesThePictureItsPixels();
};

void PictureBoxTest::childrenAndMouseStartInsideTheBorder_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<int>("border");
    QTest::newRow("flat single line") << int(forms::Appearance::Flat) << 1;
    QTest::newRow("sunken bevel") << int(forms::Appearance::ThreeD) << 2;
}

// Borders of 1 and 2 pixels put the child at (11, 11) and (12, 12) in the form, and leave a scale
// width of 198 and 196.
void PictureBoxTest::childrenAndMouseStartInsideTheBorder()
{
    QFETCH(int, look);
    QFETCH(int, border);
    ProbeForm form { forms::Form::Style(), forms::Appearance(look) };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    QCOMPARE(form.box.borderPixels(), border);
    // The box stands at (10, 10) pixels; its child at (0, 0) starts inside the border.
    const QPoint childOrigin
        = forms::widgetOf(form.first)->mapTo(forms::widgetOf(form), QPoint(0, 0));
    QCOMPARE(childOrigin, QPoint(10 + border, 10 + border));
    QCOMPARE(form.box.scaleWidth(), 200.0 - 2 * border);

    // The whole list is compared, so one press must give exactly one signal. The content widget's
    // coordinates come back unshifted: a border added or subtracted would turn (25, 30) into
    // something else.
    QList<QPointF> presses;
    connect(&form.box, &forms::PictureBox::mouseDown, &form,
        [&presses](int, int, float x, float y) { presses << QPointF(x, y); });
    QTest::mousePress(forms::contentWidgetOf(form.box), Qt::LeftButton, {}, QPoint(25, 30));
    QTest::mouseRelease(forms::contentWidgetOf(form.box), Qt::LeftButton, {}, QPoint(25, 30));
    QCOMPARE(presses, QList<QPointF>({ QPointF(25, 30) }));
}

void PictureBoxTest::invertedShapeNeverEntersThePicture()
{
    ProbeForm form;
    form.frame.setDrawMode(forms::Shape::DrawMode::Invert);
    // Black makes an inverted pixel white, so the outline can be told from the picture. The two
    // children are hidden because the grab would draw them over the sampled pixels.
    form.box.hDC()->writableImage()->fill(QColor(0, 0, 0));
    form.second.setVisible(false);
    form.first.setVisible(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    const QImage shown = forms::contentWidgetOf(form.box)->grab().toImage();
    // Outline 20..49 in both directions: white over black; inside and outside stay black.
    QCOMPARE(shown.pixelColor(20, 20), QColor(255, 255, 255));
    QCOMPARE(shown.pixelColor(49, 35), QColor(255, 255, 255));
    QCOMPARE(shown.pixelColor(35, 49), QColor(255, 255, 255));
    QCOMPARE(shown.pixelColor(35, 35), QColor(0, 0, 0));
    QCOMPARE(shown.pixelColor(50, 50), QColor(0, 0, 0));
    // The same pixel that was white in the grab is still black in the stored image: the inversion
    // exists only in what is shown.
    QCOMPARE(form.box.image().pixelColor(20, 20), QColor(0, 0, 0));
    // Moved away, the picture underneath shows again unchanged.
    form.frame.move(100, 100);
    const QImage after = forms::contentWidgetOf(form.box)->grab().toImage();
    QCOMPARE(after.pixelColor(20, 20), QColor(0, 0, 0));
    QCOMPARE(after.pixelColor(100, 100), QColor(255, 255, 255));
}

void PictureBoxTest::dottedShapeInvertsEveryOtherPixel()
{
    ProbeForm form;
    form.frame.setDrawMode(forms::Shape::DrawMode::Invert);
    form.frame.setBorderStyle(forms::Shape::Border::Dot);
    form.box.hDC()->writableImage()->fill(QColor(255, 255, 255));
    form.second.setVisible(false);
    form.first.setVisible(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    const QImage shown = forms::contentWidgetOf(form.box)->grab().toImage();
    // Along the top line, 20 to 49, every other pixel is inverted; the dots' phase is the
    // painter's, so only the alternation is checked.
    int inverted = 0;
    // The 30 pixels from 20 to 49 alternate, so 15 are black whichever comes first. The neighbour
    // check stops before 49, because pixel 50 lies off the outline and stays white.
    for (int x = 20; x < 50; ++x) {
        const bool black = shown.pixelColor(x, 20) == QColor(0, 0, 0);
        inverted += black ? 1 : 0;
        if (x < 49)
            QCOMPARE(black, shown.pixelColor(x + 1, 20) != QColor(0, 0, 0));
    }
    QCOMPARE(inverted, 15);
    QCOMPARE(shown.pixelColor(35, 35), QColor(255, 255, 255));
}

void PictureBoxTest::persistentImageSurvivesHidingAndShowing()
{
    ProbeForm form;
    QImage *image = form.box.hDC()->writableImage();
    QVERIFY(image);
    // The image covers the whole box, border included.
    QCOMPARE(image->size(), QSize(200, 200));
    // The pixel is set directly on the QImage, past the surface, so written() then tells the
    // surface which rectangle changed.
    image->setPixelColor(150, 160, QColor(1, 2, 3));
    form.box.hDC()->written(QRect(150, 160, 1, 1));
    form.show();
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    // The pixel is looked for twice, in the stored image and in what the widget draws, since
    // either could be lost while the form is hidden.
    QCOMPARE(form.box.image().pixelColor(150, 160), QColor(1, 2, 3));
    QCOMPARE(
        forms::contentWidgetOf(form.box)->grab().toImage().pixelColor(150, 160), QColor(1, 2, 3));
}

void PictureBoxTest::resizedImageKeepsWhatStillFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("wider") << 260 << 200;
    QTest::newRow("narrower and taller") << 120 << 230;
    QTest::newRow("smaller") << 100 << 90;
    QTest::newRow("unchanged") << 200 << 200;
}

void PictureBoxTest::resizedImageKeepsWhatStillFits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ProbeForm form;
    form.box.hDC()->writableImage()->fill(QColor(1, 2, 3));
    // Set after the fill and before the resize: pixels already there must keep their colour, and
    // just the strips gained by growing take this one.
    form.box.setBackColor(QColor(9, 8, 7));
    // The width and the height one after the other, as the program sets them.
    form.box.setWidth(width * 15);
    form.box.setHeight(height * 15);
    const QImage image = form.box.image();
    QCOMPARE(image.size(), QSize(width, height));
    // The part common to the old and the new size. For 120 by 230 it is 120 by 200, and since
    // QRect's bottom right is inclusive, the pixel checked is (119, 199).
    const QRect kept = QRect(0, 0, 200, 200).intersected(image.rect());
    QCOMPARE(image.pixel(kept.bottomRight()), qRgb(1, 2, 3));
    QCOMPARE(image.pixel(kept.topLeft()), qRgb(1, 2, 3));
    if (width > 200)
        QCOMPARE(image.pixel(width - 1, 0), qRgb(9, 8, 7));
    if (height > 200)
        QCOMPARE(image.pixel(0, height - 1), qRgb(9, 8, 7));
    // The surface writes into the image at its new size.
    QCOMPARE(form.box.hDC()->bounds(), QRect(0, 0, width, height));
}

void PictureBoxTest::clsLeavesThePictureItsPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("same size") << 200;
    QTest::newRow("after a resize") << 250;
}

void PictureBoxTest::clsLeavesThePictureItsPixels()
{
    QFETCH(int, width);
    ProbeForm form;
    form.box.setBackColor(QColor(9, 8, 7));
    form.box.hDC()->writableImage()->fill(QColor(1, 2, 3));
    // The picture is taken from the box's own image, so this also proves that clearing the image
    // does not reach the picture through pixels the two might share.
    form.box.setPicture(form.box.image());
    form.box.setWidth(width * 15);
    form.box.cls();
    const QImage picture = form.box.picture();
    QCOMPARE(picture.size(), QSize(200, 200));
    QCOMPARE(picture.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(picture.pixel(199, 199), qRgb(1, 2, 3));
    const QImage cleared = form.box.image();
    QCOMPARE(cleared.size(), QSize(width, 200));
    // At width 250 the last point is (249, 199), in the strip the resize added; at width 200 it
    // falls together with (199, 199).
    for (const QPoint at : { QPoint(0, 0), QPoint(199, 199), QPoint(width - 1, 199) })
        QCOMPARE(cleared.pixel(at), qRgb(9, 8, 7));
}

QTEST_MAIN(PictureBoxTest)
#include "picture_box_test.moc"
