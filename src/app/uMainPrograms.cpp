// Handing the current image to the desktop: the ten external programs
// (actExecute1 … actExecute10) and the wallpaper.

#include "app/uMain.h"

#include <QAction>
#include <QMessageBox>

#include "display/uZorvinView.h"
#include "platform/NativePath.h"
#include "settings/uOption.h"
#include "shellops/ProgramLaunch.h"
#include "shellops/ui/TZVWallpaper.h"

#include <QFileInfo>

void TfrmMain::actProgramRun(QAction* sender)
{
    const int index = sender->data().toInt() - 1;
    if (index < 0 || index >= ProgramCount || !FView)
        return;
    const TProgramRec record = FOption->Programs[size_t(index)];
    if (!record.Registered()) {
        ShowWarning(QStringLiteral("外部プログラムをオプションで指定してください"), QStringLiteral("警告"));
        return;
    }
    const QString file = FView->CurrentFolder() + FView->CurrentName();
    QString error;
    if (!ProgramLaunch::Start(ProgramLaunch::Prepare(record, file), &error)) {
        // The viewer stays, whatever the record's exit flag says: the user
        // would otherwise lose the picture and see nothing start.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("エラー"),
                                    NativePath::ForDisplay(record.Path) + QStringLiteral(" を起動できません。\n")
                                        + error,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    if (record.ExitAfterExecute)
        Act("actExit")->trigger();
}

void TfrmMain::actSetWallPaperExecute(QAction*)
{
    if (!FView)
        return;
    // "wallpaper.bmp" lives beside the settings file, in the program's folder.
    TZVWallpaper(this, QFileInfo(FOption->FileName).absolutePath()).Run(FView->SourceBitmap());
}
