#pragma once

namespace main_window {

// The arithmetic of laying out the picture viewport: the clipping viewport kadI inside the frame
// kadO, and the two scroll bars beside it, for a picture picS of a given size. All values are
// twips; the bars' Left and Top are in kadO's coordinates. The fields carry the controls' names
// so that arrange() reads like the layout rule; the main window copies its controls' values in,
// arranges, and copies the results back.
struct ViewportLayout
{
    // Read only.
    double kadOWidth = 0;
    double kadOHeight = 0;
    double picSWidth = 0;
    double picSHeight = 0;
    double hScrollHeight = 0;
    double vScrollWidth = 0;

    // Written.
    double kadIWidth = 0;
    double kadIHeight = 0;
    double vScrollLeft = 0;
    double vScrollHeight = 0;
    int vScrollMax = 0;
    bool vScrollVisible = false;
    double hScrollTop = 0;
    double hScrollWidth = 0;
    int hScrollMax = 0;
    bool hScrollVisible = false;

    void arrange();

private:
    void fitAcross();
    void fitDown();
};

} // namespace main_window
