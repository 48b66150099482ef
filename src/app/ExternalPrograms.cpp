/*
 * Each registered program slot is reached through its own action, actExecute1 to actExecuteN, all
 * bound to the one Run, which tells them apart by the action's data. FillMenu rebuilds the submenu
 * from the options each time it is called and reuses those same actions, renamed after their
 * programs. Run launches the program on the current file and shows any error without waiting for
 * it. Only a successful launch can close the viewer.
 */
#include "app/ExternalPrograms.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "app/MainActions.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "platform/Lang.h"
#include "platform/NativePath.h"
#include "settings/uOption.h"
#include "shellops/ProgramLaunch.h"

TExternalPrograms::TExternalPrograms(TfrmMain& window, TMainActions& actions)
    : FWindow(window)
    , FActions(actions)
{
    // i counts from 1, so the names run from actExecute1 to actExecute<ProgramCount>.
    for (int i = 1; i <= ProgramCount; ++i)
        actions.Bind(QStringLiteral("actExecute%1").arg(i).toLatin1().constData(),
                     [this](QAction* sender) { Run(sender); });
}

void TExternalPrograms::FillMenu(QMenu* menu) const
{
    menu->clear();
    const TOption& option = FWindow.Option();
    for (int i = 0; i < int(option.Programs.size()); ++i) {
        const TProgramRec& program = option.Programs[size_t(i)];
        // Unregistered slots get no entry, but the other entries keep their own numbers: Programs
        // entry i always goes with actExecute(i+1).
        if (!program.Registered())
            continue;
        QAction* action = FActions.Find(QStringLiteral("actExecute%1").arg(i + 1));
        action->setText(program.Name);
        menu->addAction(action);
    }
    menu->addSeparator();
    menu->addAction(FActions["actShowRegProgDlg"]);
}

void TExternalPrograms::Run(QAction* sender)
{
    // The data is the action's table tag, which is N for actExecuteN. For example, actExecute3
    // gives index 2. A tag of 0 gives -1, and the check below drops it.
    const int index = sender->data().toInt() - 1;
    const TZorvinView* view = FWindow.View();
    if (index < 0 || index >= ProgramCount || !view)
        return;
    const TProgramRec record = FWindow.Option().Programs[size_t(index)];
    if (!record.Registered()) {
        FWindow.ShowWarning(Tr("MSG_NO_PROGRAM"), Tr("WARNING"));
        return;
    }
    const QString file = view->CurrentFolder() + view->CurrentName();
    QString error;
    if (!ProgramLaunch::Start(ProgramLaunch::Prepare(record, file), &error)) {
        // The viewer stays, whatever the record's exit flag says: the user
        // would otherwise lose the picture and see nothing start.
        auto* box = new QMessageBox(QMessageBox::Critical, Tr("ERROR"),
                                    Tr("MSG_CANNOT_START").arg(NativePath::ForDisplay(record.Path), error),
                                    QMessageBox::Ok, &FWindow);
        // open() shows the box window-modal and returns at once. WA_DeleteOnClose frees the box
        // when the user closes it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Exit goes through the ordinary actExit action, so the window's usual exit path runs.
    if (record.ExitAfterExecute)
        FActions["actExit"]->trigger();
}
