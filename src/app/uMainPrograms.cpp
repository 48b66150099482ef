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
        ShowWarning(Tr("MSG_NO_PROGRAM"), Tr("WARNING"));
        return;
    }
    const QString file = FView->CurrentFolder() + FView->CurrentName();
    QString error;
    if (!ProgramLaunch::Start(ProgramLaunch::Prepare(record, file), &error)) {
        // The viewer stays, whatever the record's exit flag says: the user
        // would otherwise lose the picture and see nothing start.
        auto* box = new QMessageBox(QMessageBox::Critical, Tr("ERROR"),
                                    Tr("MSG_CANNOT_START").arg(NativePath::ForDisplay(record.Path), error),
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
