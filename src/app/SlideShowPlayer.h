#pragma once

#include <QObject>
#include <cstdint>

class QTimer;
class TMainActions;
class TfrmMain;

// The slideshow: a timer that steps through the list. A start may switch the
// window to full screen, the list to random order and the enlarge setting to
// the show's own; a stop puts all three back as they were at the start.
// Owns the commands "スライドショー" and "スライドショーの停止/再開".
class TSlideShowPlayer : public QObject {
public:
    TSlideShowPlayer(TfrmMain& window, TMainActions& actions);

    // The timer running is the show running.
    void Start();
    void Stop();
    bool Running() const;
    // One step of the show; public so that tests can drive it.
    void Tick();
    QTimer* Timer() const { return FTimer; }

private:
    void Configure();      // the settings dialog, then a start
    void PauseOrResume();

    TfrmMain& FWindow;
    QTimer* FTimer = nullptr;
    bool FReplaced = false;  // the running show's start replaced the saved values
    bool FSavedEnlargePicture = false;
    bool FSavedFullScreen = false;
    bool FSavedRandomChecked = false;
    uint8_t FSavedSortOrder = 0;
};
