#include "app/SlideShowPlayer.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "app/uMain.h"
#include "app/ViewCommands.h"
#include "app/uSlideShow.h"
#include "display/uZorvinView.h"
#include "settings/SlideShowScale.h"
#include "settings/uOption.h"

namespace {

constexpr int InitialInterval = 3000;  // ms, until a show sets its own

// The sort commands by SortOrder: name, size, date, random.
constexpr const char* SortActions[] = {"actSortName", "actSortSize", "actSortDate", "actSortRandom"};
constexpr uint8_t RandomOrder = 3;

} // namespace

TSlideShowPlayer::TSlideShowPlayer(TfrmMain& window, TMainActions& actions)
    : QObject(&window)
    , FWindow(window)
{
    FTimer = new QTimer(this);
    // Kept to the millisecond: a coarse timer may bring a step a twentieth
    // of the interval early or late, minutes for an interval of an hour.
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(InitialInterval);
    connect(FTimer, &QTimer::timeout, this, &TSlideShowPlayer::Tick);
    actions.Bind("ActSlideShow", [this](QAction*) { Configure(); });
    actions.Bind("actPauseSlideShow", [this](QAction*) { PauseOrResume(); });
}

bool TSlideShowPlayer::Running() const
{
    return FTimer->isActive();
}

void TSlideShowPlayer::Configure()
{
    Stop();
    TOption& option = FWindow.Option();
    TfrmSlideShow dialog(&FWindow);
    dialog.LoadFrom(option.SlideShow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.SaveTo(option.SlideShow);
    Start();
}

void TSlideShowPlayer::PauseOrResume()
{
    if (Running())
        Stop();
    else
        FTimer->start();  // resumes only: nothing is switched or replaced
}

void TSlideShowPlayer::Start()
{
    TOption& option = FWindow.Option();
    const TSlideShowOption& show = option.SlideShow;
    QAction* random = FWindow.Actions()[SortActions[RandomOrder]];
    FReplaced = true;
    FSavedEnlargePicture = option.EnlargePicture;
    FSavedFullScreen = FWindow.InFullScreen();
    FSavedRandomChecked = random->isChecked();
    FSavedSortOrder = option.SortOrder;

    if (!FWindow.InFullScreen() && show.FullScr)
        FWindow.ToggleFullScreen();
    if (show.Random) {
        random->setChecked(true);
        FWindow.ViewCommands().SortBy(random);
    }
    option.EnlargePicture = show.Enlarge;
    // The show goes on from the current image; the first step comes one
    // interval later.
    FTimer->start(SlideShowScale::ConfirmedInterval(show.Interval));
    FWindow.UpdateActions();
}

void TSlideShowPlayer::Stop()
{
    if (!Running())
        return;
    FTimer->stop();
    // Only a start replaces values, and its stop puts them back once. A show
    // resumed by the pause command replaced nothing, so its stop leaves the
    // enlarge setting, the order and the full screen as the user has them,
    // also when the user changed them while the show was paused.
    if (!FReplaced)
        return;
    FReplaced = false;
    TOption& option = FWindow.Option();
    option.EnlargePicture = FSavedEnlargePicture;
    if (!FSavedRandomChecked && option.SlideShow.Random && FSavedSortOrder < RandomOrder) {
        QAction* sort = FWindow.Actions()[SortActions[FSavedSortOrder]];
        sort->setChecked(true);
        FWindow.ViewCommands().SortBy(sort);
    }
    if (FWindow.InFullScreen() && !FSavedFullScreen)
        FWindow.ToggleFullScreen();
    FWindow.UpdateActions();
}

void TSlideShowPlayer::Tick()
{
    const TZorvinView* view = FWindow.View();
    if (!view)
        return;
    // While a modal window is up (a confirmation, a folder choice) the image
    // it was opened for stays: a step there would leave the box asking about
    // one file and the command then acting on another. The show waits for
    // the next interval.
    if (QApplication::activeModalWidget())
        return;
    if (!FWindow.Option().SlideShow.Repeat && view->IsAtEnd()) {
        Stop();
        return;
    }
    // The next-image handler itself, whatever its command's state: with
    // LoopList off the show rests on the last image until it is stopped.
    FWindow.ViewCommands().NextImage();
}
