#pragma once

#include <QWidget>

// A small window for testing the end-to-end harness itself: it reports every key, click and
// close request it receives on stdout, one line each, so that a test can check that input
// sent through the display really arrives. Its client area is a known colour, so that
// screenshots show exactly where it lies.
class ProbeWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb background = qRgb(30, 160, 90);
    static constexpr QSize clientSize { 360, 240 };
    // The picture F5 puts on the clipboard: this much of the desktop pattern.
    static constexpr QSize clipboardPictureSize { 300, 20 };

    explicit ProbeWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static void report(const QString &line);
    void reportMouse(const char *what, QMouseEvent *event);
};
