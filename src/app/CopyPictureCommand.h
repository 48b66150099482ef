#pragma once

class TMainActions;
class TfrmMain;

// "画像をコピー": the current picture as shown (turned and in the monitor's
// colours, as the view holds it; an animation's frame on show) and the
// file's URI on the clipboard (ClipboardData). Owns the command. The
// picture is the view's own: nothing is decoded again.
class TCopyPictureCommand {
public:
    TCopyPictureCommand(TfrmMain& window, TMainActions& actions);

private:
    void Run();

    TfrmMain& FWindow;
};
