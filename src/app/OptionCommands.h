#pragma once

#include <QString>

class TfrmMain;
class TImageArea;
class TMainActions;
class TStartUp;

// The options dialog and its two shortcuts to the program and folder
// registration pages. Owns the commands "オプション", "外部プログラムの登録"
// and "フォルダの登録", and the page the dialog was left on. What the window
// holds of the settings (background, keys, programs menu, decode
// parameters) follows a confirmed dialog at once.
class TOptionCommands {
public:
    TOptionCommands(TfrmMain& window, TMainActions& actions, TStartUp& start, TImageArea* area);

private:
    void ShowOptions();
    void ShowPage(const char* page);
    void ApplyOptions();

    TfrmMain& FWindow;
    TMainActions& FActions;
    TStartUp& FStart;
    TImageArea* FArea;
    QString FPage;  // the dialog's remembered page, by name
};
