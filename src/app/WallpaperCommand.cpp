/*
 * Runs the wallpaper dialog on the view's current source bitmap when the command is chosen.
 */
#include "app/WallpaperCommand.h"

#include <QFileInfo>

#include "app/MainActions.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "settings/uOption.h"
#include "shellops/ui/TZVWallpaper.h"

TWallpaperCommand::TWallpaperCommand(TfrmMain& window, TMainActions& actions)
    : FWindow(window)
{
    actions.Bind("actSetWallPaper", [this](QAction*) { Run(); });
}

void TWallpaperCommand::Run()
{
    const TZorvinView* view = FWindow.View();
    // With no view yet, the command does nothing.
    if (!view)
        return;
    // "wallpaper.bmp" lives beside the settings file, in the program's folder.
    TZVWallpaper(&FWindow, QFileInfo(FWindow.Option().FileName).absolutePath()).Run(view->SourceBitmap());
}
