/*
 * Binds the copy-picture action so that it puts the current picture and its file's path on the
 * clipboard together.
 */
#include "app/CopyPictureCommand.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/MainActions.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "platform/ClipboardData.h"

TCopyPictureCommand::TCopyPictureCommand(TfrmMain& window, TMainActions& actions)
    : FWindow(window)
{
    actions.Bind("actCopyPicture", [this](QAction*) { Run(); });
}

void TCopyPictureCommand::Run()
{
    TZorvinView* view = FWindow.View();
    // With no view or no current file there is nothing to copy.
    if (!view || view->CurrentName().isEmpty())
        return;
    // The decoded source is preferred to the displayed bitmap.
    const QImage* picture = view->SourceBitmap();
    if (!picture)
        picture = view->DisplayBitmap();  // an animation: the frame on show
    const QString path = view->CurrentFolder() + view->CurrentName();
    // When neither bitmap exists an empty QImage goes out, so the path is still copied; the
    // clipboard takes ownership of the released mime data.
    QGuiApplication::clipboard()->setMimeData(
        ClipboardData::PictureAndFile(picture ? *picture : QImage(), path).release());
}
