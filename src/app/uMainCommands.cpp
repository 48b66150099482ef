// The main window's own command handlers; the parts bind theirs. Each runs
// only when its action's enabling rule allows it (TfrmMain::RunAction), so a
// handler that needs an image may take the view's image for granted.

#include "app/uMain.h"

#include <QAction>

#include "app/MainActions.h"
#include "app/uAbout.h"

void TfrmMain::actExitExecute(QAction*)
{
    close();
}

void TfrmMain::actShowAboutExecute(QAction*)
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::actToggleMenuExecute(QAction* sender)
{
    // The mark has toggled already; the dock follows it, and the image area's
    // new size redraws the view.
    FDock->setVisible(sender->isChecked());
}

void TfrmMain::actShowTopExecute(QAction* sender)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, sender->isChecked());
    if (shown)
        show();  // Qt hides a window whose flags change; state and place stay
}

// The commands that are the window's own: the window's menu and stay-on-top
// marks, About and exit.
void TfrmMain::BindCommands()
{
    using THandler = void (TfrmMain::*)(QAction*);
    const std::pair<const char*, THandler> handlers[] = {
        {"actExit", &TfrmMain::actExitExecute},
        {"actShowAbout", &TfrmMain::actShowAboutExecute},
        {"actToggleMenu", &TfrmMain::actToggleMenuExecute},
        {"actShowTop", &TfrmMain::actShowTopExecute},
    };
    for (const auto& [name, handler] : handlers)
        FActions->Bind(name, [this, handler = handler](QAction* sender) { (this->*handler)(sender); });
    // The loupe is in the command list with its caption, never enabled, and
    // does nothing.
    FActions->Bind("actLoupe", [](QAction*) {});
}
