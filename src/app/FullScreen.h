#pragma once

#include <QObject>
#include <QPoint>

class QTimer;
class QWidget;
class TImageArea;
class TMainActions;
class TMainClient;
class TfrmMain;

// Full screen: the window covers the screen without its dock, which the top
// edge reveals over the image; the resting cursor is hidden. Owns the
// command "フルスクリーン表示" and the image area's cursor.
class TFullScreen : public QObject {
public:
    TFullScreen(TfrmMain& window, TMainActions& actions, TMainClient* client, QWidget* dock, TImageArea* area);

    bool Active() const { return FActive; }
    // Enters or leaves full screen (the command's work).
    void Toggle();
    // The dock's reveal check runs from the first showing until exit.
    void StartRevealCheck();
    void StopTimers();

    // The timers' ticks, visible to tests: the dock's reveal check and the
    // resting cursor's hiding.
    void RevealCheck();
    void HideRestingCursor();
    bool CursorHidden() const { return FCursorCount < 0; }
    // The mouse moved over the image area: a hidden cursor comes back.
    void CursorMoved();
    // The image area's cursor; a cursor hidden in full screen stays hidden.
    void SetAreaCursor(Qt::CursorShape shape);

private:
    void Enter();
    void Leave();
    bool OverImage(const QWidget* under) const;

    TfrmMain& FWindow;
    TMainActions& FActions;
    TMainClient* FClient;
    QWidget* FDock;
    TImageArea* FArea;
    QTimer* FRevealTimer = nullptr;
    QTimer* FCursorTimer = nullptr;
    bool FActive = false;
    int FCursorCount = 0;  // below 0: the cursor is hidden
    QPoint FLastCursorPos;
    Qt::CursorShape FAreaCursor = Qt::ArrowCursor;
};
