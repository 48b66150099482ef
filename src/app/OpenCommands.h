#pragma once

class TMainActions;
class TfrmMain;

// Opening and showing files: the Open dialog, the current file's folder in
// the file manager and the current file's properties. Owns the commands
// "開く", "現在のフォルダを開く" and "プロパティ".
class TOpenCommands {
public:
    TOpenCommands(TfrmMain& window, TMainActions& actions);

private:
    void Open();
    void OpenCurrentFolder();
    void ShowProperties();

    TfrmMain& FWindow;
};
