#pragma once

class TMainActions;
class TfrmMain;

// "壁紙にする": the current image as the desktop's wallpaper, through
// "wallpaper.bmp" beside the settings file. Owns the command.
class TWallpaperCommand {
public:
    TWallpaperCommand(TfrmMain& window, TMainActions& actions);

private:
    void Run();

    TfrmMain& FWindow;
};
