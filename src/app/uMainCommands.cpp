// The main window's own command handlers; the parts bind theirs. Each runs
// only when its action's enabling rule allows it (TfrmMain::RunAction), so a
// handler that needs an image may take the view's image for granted.

#include "app/uMain.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>

#include <algorithm>

#include "app/SlideShowPlayer.h"
#include "app/TImageArea.h"
#include "app/uAbout.h"
#include "display/uZorvinView.h"
#include "decode/SPIs.h"
#include "platform/ColorRef.h"
#include "platform/ProgramFolder.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"
#include "settings/uUtils.h"
#include "settings/ui/TfrmOptionSusie.h"
#include "settings/ui/uOptionDlg.h"
#include "shellops/ui/uAssociateDlg.h"

// The options dialog, on the page shown last when it was confirmed. What
// the window holds of the settings follows at once; the rest is read where
// it is used.
void TfrmMain::actShowOptionExecute(QAction*)
{
    FSlideShow->Stop();
    TfrmOptionDlg dialog(*FOption, this);
    dialog.SetPageFactory(dialog.PageNamed(QStringLiteral("OPTION_SUSIE")), [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        return new TfrmOptionSusie(option, parent, FSPIs.get());
    });
    dialog.SetPageFactory(dialog.PageNamed(QStringLiteral("OPTION_ASSOCIATION")), [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        QStringList readable;
        SplitList(TFileAssociator::DefaultExtensions(), QStringLiteral(";"), &readable);
        if (FSusieExtensions)
            readable += *FSusieExtensions->Snapshot();
        const QString folder = QFileInfo(option.FileName).absolutePath() + QLatin1Char('/');
        return new TfrmAssociate(option, parent, TAssocFiles::ForUser(folder), ProgramFolder::ExecutablePath(),
            readable);
    });
    dialog.SelectPage(std::max(0, dialog.PageNamed(FOptionPage)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FOptionPage = dialog.PageName(dialog.CurrentPageIndex());
    FArea->SetBackColor(QColor(ColorRef::ToRgb(uint32_t(FOption->BackColor))));
    ApplyKeyBindings();
    BuildProgramsMenu();
    // The decodes take the new parameters from here on; pictures decoded
    // with the old ones (a transparent picture on the old background, colours
    // for another monitor profile) are decoded again.
    const bool stale = ReplaceDecodeParams();
    if (FView) {
        FView->SetAutoRotate(FOption->AutoRotate);
        if (stale)
            FView->RefreshList();
        FView->RefreshView(true);
    }
    UpdateCaption();
}

// The two registration commands open the dialog on their page, named as in
// the dialog's tree, whatever the language.
void TfrmMain::actShowRegProgDlgExecute(QAction*)
{
    FOptionPage = QStringLiteral("OPTION_PROGRAM");
    Act("actShowOption")->trigger();
}

void TfrmMain::actShowRegFolderDlgExecute(QAction*)
{
    FOptionPage = QStringLiteral("OPTION_FILE");
    Act("actShowOption")->trigger();
}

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

// The commands that are the window's own: the options dialog and its two
// shortcuts, the window's menu and stay-on-top marks, About and exit.
void TfrmMain::BindCommands()
{
    using THandler = void (TfrmMain::*)(QAction*);
    const std::pair<const char*, THandler> handlers[] = {
        {"actExit", &TfrmMain::actExitExecute},
        {"actShowOption", &TfrmMain::actShowOptionExecute},
        {"actShowRegProgDlg", &TfrmMain::actShowRegProgDlgExecute},
        {"actShowRegFolderDlg", &TfrmMain::actShowRegFolderDlgExecute},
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
