#pragma once

// The ICC profile the display announces for the screen a window is on, as
// the "ICC Profiles in X" convention stores it (IccProfileAtoms), followed
// while the program runs: a colour tool that sets a new profile, and the
// window moving to another monitor, both tell OnChanged.
//
// Screen n is the window's screen's place in QGuiApplication::screens().
// Qt lists the primary monitor first and the others in the order of the X
// server's RandR monitors, so _ICC_PROFILE belongs to the primary monitor
// (where colour daemons put it) and _ICC_PROFILE_n to the n-th of the rest.
//
// Without X (Wayland, offscreen) the profile is always empty (sRGB).

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

class TDisplayProfile : public QObject, public QAbstractNativeEventFilter {
public:
    // Starts with the primary screen's profile; Follow names the window.
    TDisplayProfile();
    ~TDisplayProfile() override;
    TDisplayProfile(const TDisplayProfile&) = delete;
    TDisplayProfile& operator=(const TDisplayProfile&) = delete;

    void Follow(QWindow* window);
    // The property's bytes as read (empty: none), not yet checked.
    QByteArray Profile() const { return Bytes; }
    // The profile's bytes changed.
    std::function<void()> OnChanged;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Reread();
    int ScreenNumber() const;

    QPointer<QWindow> Window;
    void* Connection = nullptr;  // xcb_connection_t of the application
    uint32_t Root = 0;
    uint32_t Atom = 0;           // of the screen read last
    int Screen = -1;
    QByteArray Bytes;
};
