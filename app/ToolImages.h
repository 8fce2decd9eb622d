#pragma once
// The image list of the main window's tool buttons. Only the two images of the stop button
// carry meaning: they show whether a run is going on.

#include "core/MainFrame.h"

#include <QIcon>

enum ToolImage : int {
    imDirectory = 0,
    imSettings = 1,
    imSearch = 2,
    imSingle = 3,
    imMulti = 4,
    imTable = 5,
    imProgram = 6,
    imCollect = 7,
    imRunning = core::kStopRunning,
    imIdle = core::kStopIdle,
    imBack = 10,
    imForward = 11,
    imHardDisk = 12,
    imWeb = 13,
    imExplore = 14,
    imWebView = 15,
};

// The picture of an image index; an index outside the list gives no picture.
QIcon toolImage(int index);

// The program's own picture, as its windows and the program button show it.
QIcon programIcon();
