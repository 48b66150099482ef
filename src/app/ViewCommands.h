#pragma once

class QAction;
class TMainActions;
class TfrmMain;

// The view's commands: stepping through the list, turning the pages of a
// document, zoom and display size, rotation, sorting, refreshing the list
// and the drag commands. Owns those commands; each runs only when its
// enabling rule allows it, so one that needs an image may take the view's
// image for granted.
class TViewCommands {
public:
    TViewCommands(TfrmMain& window, TMainActions& actions);

    // The next and previous image, round to the other end with LoopList.
    void NextImage();
    void PrevImage();
    // Sorts the list by the order of a sort command (its data).
    void SortBy(QAction* sort);

private:
    void ZoomIn();
    void ZoomOut();
    void ShowResized();
    void SwitchShowMode();
    void SortAscend(QAction* sender);
    void NaturalOrder(QAction* sender);
    void Drag(QAction* sender);

    TfrmMain& FWindow;
    TMainActions& FActions;
};
