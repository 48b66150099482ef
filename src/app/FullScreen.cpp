#include "app/FullScreen.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <exception>

#include "app/CaptionFormat.h"
#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/TMainClient.h"
#include "app/TMainInput.h"
#include "app/uMain.h"
#include "platform/Lang.h"
#include "platform/NativePath.h"
#include "platform/TProfileFile.h"
#include "platform/ui/WindowSystem.h"
#include "settings/uOption.h"

namespace {

constexpr int RevealInterval = 450;       // ms
constexpr int RestingCursorInterval = 1000;  // ms
constexpr int RestingSlack = 10;  // pixels the resting cursor may wander
constexpr int RevealRows = 3;     // the top rows that reveal the dock

} // namespace

TFullScreen::TFullScreen(TfrmMain& window, TMainActions& actions, TMainClient* client, QWidget* dock,
                         TImageArea* area)
    : QObject(&window)
    , FWindow(window)
    , FActions(actions)
    , FClient(client)
    , FDock(dock)
    , FArea(area)
{
    FRevealTimer = new QTimer(this);
    FRevealTimer->setInterval(RevealInterval);
    connect(FRevealTimer, &QTimer::timeout, this, &TFullScreen::RevealCheck);
    FCursorTimer = new QTimer(this);
    FCursorTimer->setInterval(RestingCursorInterval);
    connect(FCursorTimer, &QTimer::timeout, this, &TFullScreen::HideRestingCursor);
    actions.Bind("actFullScreen", [this](QAction*) { Toggle(); });
}

void TFullScreen::StartRevealCheck()
{
    FRevealTimer->start();
}

void TFullScreen::StopTimers()
{
    FCursorTimer->stop();
    FRevealTimer->stop();
}

void TFullScreen::Toggle()
{
    if (FActive)
        Leave();
    else
        Enter();
}

void TFullScreen::Enter()
{
    TOption& option = FWindow.Option();
    // The way back out is the placement written now: a settings file
    // that refuses it keeps the window as it is, and says why.
    try {
        option.SaveWindowPlacement(FWindow);
    } catch (const EProfileWriteError& error) {
        FWindow.ShowError(Tr("MSG_CANNOT_WRITE").arg(NativePath::ForDisplay(error.Path())),
                          QLatin1String(CaptionFormat::Product));
        return;
    } catch (const std::exception& error) {
        FWindow.ShowError(QString::fromLocal8Bit(error.what()), QLatin1String(CaptionFormat::Product));
        return;
    }
    FActive = true;
    FClient->SetOverlay(true);
    // The window manager is asked for full screen; the geometry covers
    // the screen also where no window manager answers. A Wayland compositor
    // always answers, and a size set meanwhile would become the size it
    // restores on the way back.
    QScreen* here = FWindow.screen() ? FWindow.screen() : QGuiApplication::primaryScreen();
    FWindow.setWindowState(FWindow.windowState() | Qt::WindowFullScreen);
    if (here && !WindowSystem::IsWayland())
        FWindow.setGeometry(here->geometry());
    FDock->hide();
    if (option.NoCursorInFullScreen) {
        FLastCursorPos = QCursor::pos();
        FCursorTimer->start();
    }
}

void TFullScreen::Leave()
{
    FActive = false;
    FClient->SetOverlay(false);
    FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowFullScreen);
    if (FActions["actToggleMenu"]->isChecked())
        FDock->show();
    FWindow.Option().LoadWindowPlacement(FWindow);
    FCursorTimer->stop();
    FCursorCount = 0;
    FArea->setCursor(FAreaCursor);
}

bool TFullScreen::OverImage(const QWidget* under) const
{
    return under == FArea || under == FClient || under == &FWindow;
}

void TFullScreen::RevealCheck()
{
    const QPoint global = QCursor::pos();
    if (!OverImage(QApplication::widgetAt(global)))
        return;
    // A drag that passes the top edge moves the image, not the dock.
    if (!FActive || FWindow.Input().Tracker().Dragging())
        return;
    const QPoint at = FClient->mapFromGlobal(global);
    if (FDock->isHidden() && at.y() <= RevealRows && at.x() >= 0 && at.x() < FClient->width())
        FDock->show();
    else if (!FDock->isHidden() && at.y() > FDock->height())
        FDock->hide();
}

void TFullScreen::HideRestingCursor()
{
    if (!FActive || !FWindow.Option().NoCursorInFullScreen)
        return;
    const QPoint pos = QCursor::pos();
    if (!FWindow.isActiveWindow() || !OverImage(QApplication::widgetAt(pos)))
        return;
    if (std::abs(pos.x() - FLastCursorPos.x()) <= RestingSlack
        && std::abs(pos.y() - FLastCursorPos.y()) <= RestingSlack) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            return;
        if (FCursorCount >= 0) {
            FCursorCount = -1;
            FArea->setCursor(Qt::BlankCursor);
        }
    }
    FLastCursorPos = pos;
}

void TFullScreen::CursorMoved()
{
    if (!FActive || !FWindow.Option().NoCursorInFullScreen || FCursorCount >= 0)
        return;
    const QPoint pos = QCursor::pos();
    if (pos != FLastCursorPos) {
        ++FCursorCount;
        if (FCursorCount >= 0)
            FArea->setCursor(FAreaCursor);
    }
    FLastCursorPos = pos;
}

void TFullScreen::SetAreaCursor(Qt::CursorShape shape)
{
    FAreaCursor = shape;
    if (FCursorCount >= 0)
        FArea->setCursor(shape);
}
