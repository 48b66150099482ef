#include "app/OptionCommands.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>

#include <algorithm>

#include "app/MainActions.h"
#include "app/SlideShowPlayer.h"
#include "app/StartUp.h"
#include "app/TImageArea.h"
#include "app/ThumbnailHost.h"
#include "app/uMain.h"
#include "decode/PluginExtensions.h"
#include "display/uZorvinView.h"
#include "platform/ColorRef.h"
#include "platform/ProgramFolder.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"
#include "settings/uUtils.h"
#include "settings/ui/TfrmOptionSusie.h"
#include "settings/ui/uOptionDlg.h"
#include "shellops/ui/uAssociateDlg.h"

TOptionCommands::TOptionCommands(TfrmMain& window, TMainActions& actions, TStartUp& start, TImageArea* area)
    : FWindow(window), FActions(actions), FStart(start), FArea(area)
{
    actions.Bind("actShowOption", [this](QAction*) { ShowOptions(); });
    // The two registration commands open the dialog on their page, named as
    // in the dialog's tree, whatever the language.
    actions.Bind("actShowRegProgDlg", [this](QAction*) { ShowPage("OPTION_PROGRAM"); });
    actions.Bind("actShowRegFolderDlg", [this](QAction*) { ShowPage("OPTION_FILE"); });
}

void TOptionCommands::ShowPage(const char* page)
{
    FPage = QString::fromLatin1(page);
    FActions["actShowOption"]->trigger();
}

// The options dialog, on the page shown last when it was confirmed.
void TOptionCommands::ShowOptions()
{
    FWindow.SlideShow().Stop();
    TfrmOptionDlg dialog(FWindow.Option(), &FWindow);
    dialog.SetPageFactory(dialog.PageNamed(QStringLiteral("OPTION_SUSIE")), [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        return new TfrmOptionSusie(option, parent, FStart.Plugins());
    });
    dialog.SetPageFactory(dialog.PageNamed(QStringLiteral("OPTION_ASSOCIATION")), [this](TOption& option, QWidget* parent) -> TfrmOptions* {
        QStringList readable;
        SplitList(TFileAssociator::DefaultExtensions(), QStringLiteral(";"), &readable);
        if (const TPluginExtensions* extensions = FStart.SusieExtensions())
            readable += *extensions->Snapshot();
        const QString folder = QFileInfo(option.FileName).absolutePath() + QLatin1Char('/');
        return new TfrmAssociate(option, parent, TAssocFiles::ForUser(folder), ProgramFolder::ExecutablePath(),
            readable);
    });
    dialog.SelectPage(std::max(0, dialog.PageNamed(FPage)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FPage = dialog.PageName(dialog.CurrentPageIndex());
    ApplyOptions();
}

// What the window holds of the settings follows at once; the rest is read
// where it is used.
void TOptionCommands::ApplyOptions()
{
    const TOption& option = FWindow.Option();
    FArea->SetBackColor(QColor(ColorRef::ToRgb(uint32_t(option.BackColor))));
    FWindow.ApplyKeyBindings();
    FWindow.BuildProgramsMenu();
    // The decodes take the new parameters from here on; pictures decoded
    // with the old ones (a transparent picture on the old background, colours
    // for another monitor profile) are decoded again.
    const bool stale = FStart.ReplaceDecodeParams();
    if (TZorvinView* view = FWindow.View()) {
        view->SetAutoRotate(option.AutoRotate);
        view->SetNaturalOrder(option.NaturalOrder);
        view->SetDateTaken(option.DateTaken);
        if (stale)
            view->RefreshList();
        view->RefreshView(true);
    }
    FWindow.Thumbnails().ApplySettings();
    FActions["actNaturalOrder"]->setChecked(option.NaturalOrder);
    FWindow.UpdateCaption();
}
