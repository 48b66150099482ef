#pragma once

#include <QObject>

class QAction;
class TImageArea;
class TInfoOverlayBox;
class TMainActions;
class TMainClient;
class TfrmMain;

// "画像情報の表示": a translucent box in the image area's bottom-left corner
// with the current picture's file name, size, dimensions and what its EXIF
// tells (InfoOverlayText). It follows the current picture and keeps below
// full screen's dock when that lies over the picture. Owns the command.
//
// Whether it shows is not stored: it is a glance at a picture, and a box
// that came back at every start would cover a corner of every photo.
class TInfoOverlayHost : public QObject {
public:
    TInfoOverlayHost(TfrmMain& window, TMainActions& actions, TImageArea* area, QWidget* dock, TMainClient* client);
    ~TInfoOverlayHost() override;

    // The current picture changed (or its name, or the language): the box
    // takes its lines anew.
    void Follow();
    bool Shown() const { return FShown; }
    TInfoOverlayBox* Box() const { return FBox; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggle(QAction* sender);
    void Place();

    TfrmMain& FWindow;
    TImageArea* FArea;
    QWidget* FDock;
    TMainClient* FClient;
    TInfoOverlayBox* FBox;
    bool FShown = false;
    int FLanguageListener = 0;
};
