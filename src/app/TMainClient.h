#pragma once

#include <QWidget>

// The main window's client area: the dock of toolbars at the top, the image
// area below it and the thumbnail strip, when shown, along the bottom. In
// full screen the image area covers the whole client and the dock, when
// revealed, lies over the top of the image (the strip over its bottom), so
// the view does not move when they come and go. The thumbnail grid, when
// shown, takes the image area's place.
class TMainClient : public QWidget {
public:
    TMainClient(QWidget* dock, QWidget* area, QWidget* parent = nullptr);

    void SetOverlay(bool on);
    // The strip along the bottom and the grid in the image area's place;
    // each is arranged while it is not hidden.
    void SetThumbnailViews(QWidget* strip, QWidget* grid);
    // Keeps the dock at this height while its bars are still being built
    // (below 0: the dock's own height), so that the picture below does not
    // move when they arrive.
    void ReserveDockHeight(int height);
    bool Overlay() const { return IsOverlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange();

    QWidget* Dock;
    QWidget* Area;
    QWidget* Strip = nullptr;
    QWidget* Grid = nullptr;
    bool IsOverlay = false;
    int ReservedDockHeight = -1;
};
