#pragma once

#include "capture/CaptureRun.h"
#include "main_window/frmSnap.h"
#include "output/CopyCommand.h"
#include "output/SaveCommand.h"
#include "overlay/frmFullScr.h"
#include "preview/PreviewWindow.h"
#include "snap/Snap.h"

// The whole program: its windows, the shared selection state and the commands that join them.
// Each window exists once and is known by its name; this is where they are created and where the
// handlers of one subsystem are hooked to the controls of another.
class Program
{
public:
    Program();

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Loads the main window (its greeting, its size and the capture start-up run) and then shows
    // it for the first time.
    void start();
    // The command line's capture: straight into the capture run, without the greeting and
    // without the main window, and the picture written to `output` (a file name, or "-" for
    // standard output). Returns why nothing was written, or nothing when the picture was.
    QString captureTo(const QString &output);

    // Whether Qt's own texts are Chinese; set up first, before the windows.
    bool languageReady;
    Snap snap;
    frmSnap main;
    frmFullScr overlay;
    PreviewWindow preview;
    CaptureRun capture;
    SaveCommand save;
    CopyCommand copy;
};
