/*
 * Lays out the dock, the image area, the optional thumbnail strip and the grid as children of the
 * client, all through Arrange. Arrange runs again on a resize, on a layout request, on an overlay
 * or reserved-height change, and when the dock, strip or grid is shown, hidden or asks for a new
 * layout; the event filters installed on them deliver those events. The strip and grid stay
 * unarranged until SetThumbnailViews gives them.
 */
#include "app/TMainClient.h"

#include <QEvent>

TMainClient::TMainClient(QWidget* dock, QWidget* area, QWidget* parent)
    : QWidget(parent), Dock(dock), Area(area)
{
    setObjectName(QStringLiteral("Client"));
    Area->setParent(this);
    Dock->setParent(this);
    Dock->installEventFilter(this);
    Arrange();
}

void TMainClient::SetOverlay(bool on)
{
    IsOverlay = on;
    Arrange();
}

void TMainClient::SetThumbnailViews(QWidget* strip, QWidget* grid)
{
    Strip = strip;
    Grid = grid;
    for (QWidget* view : { Strip, Grid }) {
        view->setParent(this);
        view->installEventFilter(this);
    }
    Arrange();
}

void TMainClient::ReserveDockHeight(int height)
{
    ReservedDockHeight = height;
    Arrange();
}

void TMainClient::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// A child's new size hint (the strip's height) comes as a layout request.
bool TMainClient::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        Arrange();
    return QWidget::event(event);
}

bool TMainClient::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dock || (watched && (watched == Strip || watched == Grid))) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            Arrange();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainClient::Arrange()
{
    // isHidden: the dock's own wish, also while the window is not yet shown.
    const int dockHeight = Dock->isHidden()      ? 0
                         : ReservedDockHeight >= 0 ? ReservedDockHeight
                                                   : Dock->sizeHint().height();
    Dock->setGeometry(0, 0, width(), dockHeight);
    // In full screen the strip comes and goes with the dock.
    const bool strip = Strip && !Strip->isHidden() && (!IsOverlay || !Dock->isHidden());
    const int stripHeight = strip ? Strip->sizeHint().height() : 0;
    if (Strip)
        Strip->setGeometry(0, height() - stripHeight, width(), stripHeight);
    QRect area;
    if (IsOverlay) {
        area = rect();
        // The area covers the whole client here, so the dock and strip are raised to stay above
        // it.
        Dock->raise();
        if (strip)
            Strip->raise();
    } else {
        // Clamped at zero so that a client shorter than the dock and strip together still gets a
        // valid, empty area.
        area = QRect(0, dockHeight, width(), std::max(0, height() - dockHeight - stripHeight));
    }
    Area->setGeometry(area);
    if (Grid)
        Grid->setGeometry(IsOverlay ? area.adjusted(0, dockHeight, 0, -stripHeight) : area);
}
