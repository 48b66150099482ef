#pragma once

// The overview window: a small frameless window over the main window that
// shows the whole current picture as a thumbnail, with a rectangle marking
// the part the main view shows. Dragging or clicking the rectangle scrolls
// the main view; the main view's scrolling and zooming move and resize the
// rectangle. The window fits itself to the thumbnail inside a bounding box,
// keeps one screen corner fixed, can be locked in place, turns translucent
// two seconds after the mouse last moved over it, and keeps all of this in
// the settings' OverView section (written back when it is destroyed).
//
// On Linux it is a tool window of the main window, so it stays above that
// window; it floats above all others only while the viewer is active
// (SetFloating). Translucency is the window's opacity, which a compositor
// shows. A press that moves the window hands the move to the window manager,
// or follows the mouse itself where none takes it.

#include <QImage>
#include <QWidget>
#include <functional>
#include <map>

#include "display/OverviewRect.h"
#include "display/TTranslucencyTimer.h"
#include "platform/ui/TextBinder.h"

class QAction;
class QActionGroup;
class QMenu;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class TMovableBevel;
class TZorvinView;
struct TOverViewOption;

class TfrmOverview : public QWidget {
public:
    // What the overview asks of the main window.
    struct THost {
        // The view's ScrollTo with that point, then a repaint of the view.
        std::function<void(QPoint)> ScrollMainTo;
        std::function<void()> ZoomIn;
        std::function<void()> ZoomOut;
        std::function<void()> ToggleShowMode;
        QAction* CloseAction = nullptr;  // the last entry of the popup menu
        std::function<QSize()> ScreenSize;        // the primary screen's size
        TTranslucencyTimer::TClock Clock;         // ms; a steady clock when empty
    };

    // Made from the settings: marks, opacity, size and place. owner is the
    // main window.
    TfrmOverview(QWidget* owner, TZorvinView* view, TOverViewOption& options, THost host);
    ~TfrmOverview() override;

    // Stores the position (relative to the base corner) and the marks in
    // the settings. The owner calls it just before it lets the window go.
    void FormDestroy();

    // Makes the thumbnail from the view's picture and fits the window to it.
    void Rebuild();
    // Places and sizes the rectangle from the view's zoom and scroll.
    void UpdateRect();
    // No thumbnail; the rectangle covers the window (a folder is opening).
    void ClearPicture();
    // In the band above all windows or not, without moving or activating.
    void SetFloating(bool on);
    bool Floating() const;

    QWidget* Image() const { return FImage; }
    TMovableBevel* BvZoom() const { return FBvZoom; }
    QMenu* PopupMenu() const { return FMenu; }
    QAction* Action(const char* name) const;
    const QImage& Thumbnail() const;
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    bool Translucent() const { return FTranslucency.Translucent(); }
    // The translucency's timer tick, visible to tests.
    void tmSetAlphaBlendingTimer();

    static constexpr int AutoFollowInterval = 90;  // ms

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, int tag, QActionGroup* group,
                       void (TfrmOverview::*handler)(QAction*));
    void FormCreate();
    void FormMouseDown(QWidget* sender, QMouseEvent* event);
    void FollowWindowMove(QMouseEvent* event);
    void EndPress(QWidget* sender, QMouseEvent* event);
    void FormMouseWheel(QWheelEvent* event);
    void ImageMouseMove();
    void ImageClick(QPoint at);
    void MoveMainView();
    void tmAutoFollowTimer();
    void ApplyOpacity();
    void ArmTranslucency();
    void CheckSize(QAction* checked);
    QSize Screen() const;

    void actChangeSizeExecute(QAction* sender);
    void actCustomSizeExecute(QAction* sender);
    void actShrinkFastExecute(QAction* sender);
    void actAutoFollowExecute(QAction* sender);
    void actChangeBasePosExecute(QAction* sender);
    void actLockPosExecute(QAction* sender);
    void actUseAlphaBlendingExecute(QAction* sender);
    void SetBlendingPercent(QAction* sender);

    TZorvinView* View;
    TOverViewOption& Options;
    THost Host;
    QWidget* FImage = nullptr;
    TMovableBevel* FBvZoom = nullptr;
    QMenu* FMenu = nullptr;
    QTimer* tmAutoFollow = nullptr;
    QTimer* tmSetAlphaBlending = nullptr;
    TTranslucencyTimer FTranslucency;
    int FAlphaBlendValue = 128;
    std::map<QString, QAction*> FActions;
    TTextBinder Texts;

    // A left press that may become a window move: where it began, and
    // whether the move has started (by the window manager or by hand).
    bool FPressPending = false;
    bool FMovingByHand = false;
    bool FMoveStarted = false;
    QPoint FPressGlobal;
    QPoint FPressWindowPos;
};
