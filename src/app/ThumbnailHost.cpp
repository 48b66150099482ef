#include "app/ThumbnailHost.h"

#include <QAction>
#include <QThread>

#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/TMainClient.h"
#include "app/uMain.h"
#include "decode/DecodeParams.h"
#include "display/uZorvinView.h"
#include "imagelist/uImgMan.h"
#include "settings/uOption.h"
#include "thumbnails/ThumbnailProvider.h"
#include "thumbnails/ui/ThumbnailGrid.h"
#include "thumbnails/ui/ThumbnailStrip.h"

TThumbnailHost::TThumbnailHost(TfrmMain& window, TMainActions& actions, TMainClient* client)
    : FWindow(window)
    , FActions(actions)
    , FClient(client)
{
    actions.Bind("actThumbStrip", [this](QAction* sender) { ShowStrip(sender->isChecked()); });
    actions.Bind("actThumbGrid", [this](QAction* sender) { ShowGrid(sender->isChecked()); });
}

// The window stops the loader before this host goes (View() is null by
// then); should the host ever go first, the loader stops calling into the
// workers before they go.
TThumbnailHost::~TThumbnailHost()
{
    if (FLoaderWatched && FWindow.View() && FWindow.View()->ImageList())
        FWindow.View()->ImageList()->Loader().SetBusyHandler({});
}

bool TThumbnailHost::GridShown() const
{
    return FGrid && !FGrid->isHidden();
}

void TThumbnailHost::EnsureViews()
{
    if (FProvider)
        return;
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 2);
    FProvider = std::make_unique<TThumbnailProvider>(
        TThumbnailMaker(TThumbnailCache(), FWindow.DecodeParams()), threads);
    FProvider->SetActiveThreads(1);
    ApplyColors();
    WatchLoader();
    FStrip = new TThumbnailStrip(*FProvider);
    FGrid = new TThumbnailGrid(*FProvider);
    FStrip->hide();
    FGrid->hide();
    FClient->SetThumbnailViews(FStrip, FGrid);
    connect(FStrip, &TThumbnailStrip::Opened, this, [this](int index) {
        if (FWindow.View() && index != FWindow.View()->ImageIndex())
            FWindow.View()->GoToIndex(index);
    });
    connect(FGrid, &TThumbnailGrid::Opened, this, [this](int index) { OpenFromGrid(index); });
    connect(FGrid, &TThumbnailGrid::Left, this, [this] { ShowGrid(false); });
}

void TThumbnailHost::ApplyColors()
{
    if (!FProvider)
        return;
    const TDecodeParams params = FWindow.DecodeParams();
    FProvider->SetMonitorColors(params.MonitorProfile, params.ManageColor);
}

// The workers stand aside while the loader decodes, the current picture or
// its neighbours' prefetch, and go on as soon as it is idle.
void TThumbnailHost::WatchLoader()
{
    if (FLoaderWatched || !FProvider || !FWindow.View() || !FWindow.View()->ImageList())
        return;
    FLoaderWatched = true;
    FWindow.View()->ImageList()->Loader().SetBusyHandler(
        [queue = &FProvider->Queue()](bool busy) { queue->SetLoaderBusy(busy); });
}

void TThumbnailHost::ApplySettings()
{
    ApplyColors();
    WatchLoader();
    if (FGridWanted && FWindow.View())
        ShowGrid(true);
    const TOption& option = FWindow.Option();
    if (FStrip)
        FStrip->SetStripHeight(option.ThumbStripHeight);
    if (option.ThumbStrip != (FStrip && !FStrip->isHidden()))
        ShowStrip(option.ThumbStrip);
}

QStringList TThumbnailHost::Files() const
{
    QStringList files;
    const TZorvinView* view = FWindow.View();
    if (!view)
        return files;
    QString folder = view->CurrentFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const int count = view->ImageCount();
    files.reserve(count);
    for (int i = 0; i < count; ++i)
        files << folder + view->NameAt(i);
    return files;
}

int TThumbnailHost::Current() const
{
    return FWindow.View() ? FWindow.View()->ImageIndex() : -1;
}

void TThumbnailHost::ShowStrip(bool on)
{
    FWindow.Option().ThumbStrip = on;
    FActions["actThumbStrip"]->setChecked(on);
    if (on)
        EnsureViews();
    if (!FStrip)
        return;
    FStrip->SetStripHeight(FWindow.Option().ThumbStripHeight);
    if (on)
        FStrip->SetFiles(Files(), Current());
    FStrip->setVisible(on);
}

void TThumbnailHost::ShowGrid(bool on)
{
    FActions["actThumbGrid"]->setChecked(on);
    // Asked for before the view is built (a key pressed as the window
    // appears): shown as soon as the view is there (ApplySettings).
    FGridWanted = on && !FWindow.View();
    if (FGridWanted)
        return;
    if (on)
        EnsureViews();
    if (!FGrid)
        return;
    if (on) {
        FGrid->SetFiles(Files(), Current());
        FGrid->show();
        FGrid->raise();
        FGrid->setFocus();
    } else {
        FGrid->hide();
        FWindow.setFocus();
    }
    // The view is idle while the grid is up: both cores for the thumbnails.
    FProvider->SetActiveThreads(on ? 2 : 1);
}

void TThumbnailHost::OpenFromGrid(int index)
{
    ShowGrid(false);
    if (FWindow.View() && index >= 0 && index != FWindow.View()->ImageIndex())
        FWindow.View()->GoToIndex(index);
}

void TThumbnailHost::ListChanged()
{
    if (!FProvider)
        return;
    if (!FStrip->isHidden())
        FStrip->SetFiles(Files(), Current());
    if (!FGrid->isHidden())
        FGrid->SetFiles(Files(), FGrid->Selected());
}

void TThumbnailHost::FileRewritten(const QString& path)
{
    if (!FProvider)
        return;
    FProvider->Forget(path);
    FStrip->Renew();
    FGrid->Renew();
}

void TThumbnailHost::Opening()
{
    if (FProvider && !GridShown())
        FProvider->SetPaused(true);
}

void TThumbnailHost::ImageChanged()
{
    if (!FProvider)
        return;
    WatchLoader();
    FProvider->SetPaused(false);
    if (FStrip->isHidden())
        return;
    // The first picture of a scan comes before any news of the list; a
    // picture another program rewrote gets a new thumbnail.
    const QStringList files = Files();
    const int current = Current();
    const bool rewritten = current >= 0 && current < files.size() && FProvider->ForgetIfChanged(files[current]);
    if (rewritten || FStrip->FileCount() != files.size())
        FStrip->SetFiles(files, current);
    else
        FStrip->SetCurrent(current);
}
