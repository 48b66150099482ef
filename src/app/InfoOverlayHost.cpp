/*
 * The box is a child of the image area and starts hidden. The action's check state sets FShown,
 * and Follow either hides the box or fills its lines from the view's facts and places it. An event
 * filter on the area and the dock places the box again whenever either one resizes, shows or
 * hides. A language listener calls Follow so that the lines are translated anew.
 */
#include "app/InfoOverlayHost.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>

#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/TInfoOverlayBox.h"
#include "app/TMainClient.h"
#include "app/uMain.h"
#include "display/InfoOverlayText.h"
#include "display/uZorvinView.h"
#include "platform/Lang.h"

namespace {

// Pixels kept between the box and the area's edges.
constexpr int Margin = 10;

} // namespace

TInfoOverlayHost::TInfoOverlayHost(TfrmMain& window, TMainActions& actions, TImageArea* area, QWidget* dock,
                                   TMainClient* client)
    : FWindow(window)
    , FArea(area)
    , FDock(dock)
    , FClient(client)
    , FBox(new TInfoOverlayBox(area))
{
    FBox->hide();
    actions.Bind("actInfoOverlay", [this](QAction* sender) { Toggle(sender); });
    FArea->installEventFilter(this);
    FDock->installEventFilter(this);
    // The listener's id is removed in the destructor, so a later language change cannot call into
    // a freed host.
    FLanguageListener = Lang::OnChanged([this] { Follow(); });
}

TInfoOverlayHost::~TInfoOverlayHost()
{
    Lang::RemoveOnChanged(FLanguageListener);
}

void TInfoOverlayHost::Toggle(QAction* sender)
{
    FShown = sender->isChecked();
    Follow();
}

void TInfoOverlayHost::Follow()
{
    const TZorvinView* view = FWindow.View();
    if (!FShown || !view || !view->HasImage()) {
        FBox->hide();
        return;
    }
    TOverlayFacts facts;
    facts.Name = view->CurrentName();
    const QFileInfo file(view->CurrentFolder() + facts.Name);
    // -1 when the file is no longer on disk. InfoOverlayText decides what such a size shows.
    facts.FileSize = file.exists() ? file.size() : -1;
    facts.Size = InfoOverlayText::Dimensions(view->KnownImageSize(), view->HeaderSize());
    facts.Photo = view->PhotoFacts();
    FBox->SetLines(InfoOverlayText::Lines(facts));
    // Placed before it is shown, so it never appears at its old place. raise keeps it above the
    // area's other children.
    Place();
    FBox->show();
    FBox->raise();
}

// Full screen's dock lies over the image area when revealed; the box keeps
// below it.
void TInfoOverlayHost::Place()
{
    int coverBottom = 0;
    // The dock counts only in overlay mode while it is visible. coverBottom is the dock's bottom
    // edge in area coordinates, clamped at 0 when that edge lies above the area.
    if (FClient->Overlay() && FDock->isVisible())
        coverBottom = FArea->mapFromGlobal(FDock->mapToGlobal(QPoint(0, FDock->height()))).y();
    FBox->setGeometry(InfoOverlayText::Place(FArea->size(), FBox->size(), std::max(0, coverBottom), Margin));
}

bool TInfoOverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only while the box is shown: a hidden box is placed by Follow when it comes back.
    if (FShown && (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
        && (watched == FArea || watched == FDock))
        Place();
    // The event always goes on; the filter only watches.
    return QObject::eventFilter(watched, event);
}
