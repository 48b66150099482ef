/*
 * A frameless tool window that shows a reduced copy of the view's image, with a movable bevel
 * marking the part the main view shows. Rebuild makes the picture and fits the window to it, then
 * UpdateRect places the bevel from the view's zoom and scroll. Dragging the bevel or clicking the
 * picture goes the other way: MoveMainView hands a scroll position to Host.ScrollMainTo. Mouse
 * input arrives three ways: through the event filter on the picture, through the bevel's callbacks
 * and through the window's own overrides. All three funnel into FormMouseDown, FollowWindowMove
 * and EndPress, which share the press flags. Options is loaded in FormCreate, changed by the menu
 * commands and written back in FormDestroy.
 */
#include "display/ui/uOverviewWin.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "display/OverviewPlacement.h"
#include "display/OverviewThumbnail.h"
#include "display/uZorvinView.h"
#include "display/ui/TMovableBevel.h"
#include "display/ui/TfrmOVOptionDlg.h"
#include "settings/uOption.h"
#include "display/OverviewTexts.h"
#include "platform/Lang.h"

namespace {

// The frame colour paintEvent draws around the window.
const QColor Silver(192, 192, 192);

// The thumbnail control: its picture at the top-left, not stretched.
class TThumbnailImage : public QWidget {
public:
    explicit TThumbnailImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image"));
        setMouseTracking(true);
        // paintEvent fills every pixel with the window brush itself, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage Picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        // A null picture leaves only the background. A picture carrying a device pixel ratio of 2
        // covers half its pixel size in logical units.
        if (!Picture.isNull())
            painter.drawImage(0, 0, Picture);
    }
};

TThumbnailImage* Thumb(QWidget* image)
{
    // Each call here passes FImage, which the constructor creates as a TThumbnailImage.
    return static_cast<TThumbnailImage*>(image);
}

int64_t SteadyMs()
{
    using namespace std::chrono;
    // Monotonic milliseconds are the translucency timer's clock when the host gives none.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Wayland does not tell a window where it stands: a position read there
// means nothing and is not stored.
bool PositionsKnown()
{
    // Only the prefix is compared, so any platform name beginning with "wayland" counts.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The bounding box as used: a side from a hand-edited settings file that
// is 0, negative or absurd still gives a window that exists and a picture
// that fits in memory. The stored values stay as they are.
constexpr int LargestBoxSide = 4096;

QSize Box(const TOverViewOption& options)
{
    // For example, a stored width of 0 gives 1, a width of 10000 gives 4096 and a width of 120
    // stays 120.
    return QSize(std::clamp(options.Width, 1, LargestBoxSide), std::clamp(options.Height, 1, LargestBoxSide));
}

} // namespace

// Options is a reference, so the caller's object must outlive this window. The menu commands and
// FormDestroy write into it.
TfrmOverview::TfrmOverview(QWidget* owner, TZorvinView* view, TOverViewOption& options, THost host)
    // The main window keeps the keyboard: the overview has no keys of its own.
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , View(view)
    , Options(options)
    , Host(std::move(host))
    , FTranslucency(Host.Clock ? Host.Clock : TTranslucencyTimer::TClock(SteadyMs))
{
    setObjectName(QStringLiteral("frmOverview"));
    RegisterOverviewTexts();
    Texts.WindowTitle(this, "frmOverview.Caption");
    setAttribute(Qt::WA_ShowWithoutActivating);
    FImage = new TThumbnailImage(this);
    // The filter on FImage takes its mouse and wheel events. On FBvZoom it takes only the wheel,
    // because the bevel's mouse events come through the callbacks below.
    FImage->installEventFilter(this);
    FBvZoom = new TMovableBevel(FImage);
    FBvZoom->installEventFilter(this);
    // Passing the bevel as sender lets FormMouseDown tell a press on the rectangle from one on the
    // picture.
    FBvZoom->OnMouseDown = [this](TMovableBevel* bevel, QMouseEvent* event) { FormMouseDown(bevel, event); };
    FBvZoom->OnMouseMove = [this](TMovableBevel*, QMouseEvent* event) {
        // A move over the rectangle counts as mouse activity for the translucency timer, as one
        // over the picture does, and can carry a window move.
        ImageMouseMove();
        FollowWindowMove(event);
    };
    FBvZoom->OnMouseUp = [this](TMovableBevel* bevel, QMouseEvent* event) {
        // The end of a rectangle drag scrolls the main view, whether or not
        // it followed along the way.
        if (event->button() == Qt::LeftButton && bevel->Moving())
            MoveMainView();
        // With the bevel as sender, EndPress never treats the release as a click, which needs
        // FImage as sender.
        EndPress(bevel, event);
    };

    tmAutoFollow = new QTimer(this);
    tmAutoFollow->setInterval(AutoFollowInterval);
    // Each tick only scrolls while the bevel is held, so the main view follows a drag instead of
    // waiting for the release.
    connect(tmAutoFollow, &QTimer::timeout, this, &TfrmOverview::tmAutoFollowTimer);
    tmSetAlphaBlending = new QTimer(this);
    // Single shot: ArmTranslucency restarts it with each new wait.
    tmSetAlphaBlending->setSingleShot(true);
    connect(tmSetAlphaBlending, &QTimer::timeout, this, &TfrmOverview::tmSetAlphaBlendingTimer);

    // BuildMenu must come first, because FormCreate looks its actions up by name and uses them at
    // once.
    BuildMenu();
    FormCreate();
}

TfrmOverview::~TfrmOverview() = default;

// Writes the window's state back into Options. The position is stored relative to the BaseSpot
// corner, but only where positions can be read, then the menu marks and the alpha value follow.
void TfrmOverview::FormDestroy()
{
    if (PositionsKnown()) {
        // When ToBase gives no point, the stored X and Y stay as they were.
        if (const auto at = OverviewPlacement::ToBase(Options.BaseSpot, geometry(), Screen())) {
            Options.X = at->x();
            Options.Y = at->y();
        }
    }
    Options.UseAlphaBlending = Action("actUseAlphaBlending")->isChecked();
    Options.AlphaBlending = FAlphaBlendValue;
    Options.AutoFollow = Action("actAutoFollow")->isChecked();
    Options.FastShrink = Action("actShrinkFast")->isChecked();
    Options.LockPos = Action("actLockPos")->isChecked();
}

// ---- creation --------------------------------------------------------------

QAction* TfrmOverview::AddAction(QMenu* menu, const char* name, const QString& caption, int tag,
                                 QActionGroup* group, void (TfrmOverview::*handler)(QAction*))
{
    // Every action is checkable and is filed in FActions under its name, so a repeated name
    // replaces the earlier entry. The tag carries the preset number, corner index or percent for
    // the shared handlers.
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    // Named texts follow the language; the percentages are numbers.
    const QString text = QStringLiteral("frmOverview.") + QLatin1String(name) + QStringLiteral(".Caption");
    // A name without a default text keeps the caption passed in under every language.
    if (!Lang::DefaultText(text).isEmpty())
        Texts.Add([action, text] { action->setText(Lang::Text(text)); });
    action->setData(tag);
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    // Capturing the action lets one handler serve several entries and read from the sender which
    // one fired.
    connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    menu->addAction(action);
    FActions[QLatin1String(name)] = action;
    return action;
}

void TfrmOverview::BuildMenu()
{
    using T = TfrmOverview;
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("TntPopupMenu1"));
    // Tags 3, 2 and 1 are the preset numbers PresetSize takes. The custom entry's 0 matches
    // PresetOf's result for a size that is no preset, as FormCreate uses it.
    AddAction(FMenu, "actSize3", Tr("frmOverview.actSize3.Caption"), 3, nullptr, &T::actChangeSizeExecute);
    AddAction(FMenu, "actSize2", Tr("frmOverview.actSize2.Caption"), 2, nullptr, &T::actChangeSizeExecute);
    AddAction(FMenu, "actSize1", Tr("frmOverview.actSize1.Caption"), 1, nullptr, &T::actChangeSizeExecute);
    AddAction(FMenu, "actCustomSize", Tr("frmOverview.actCustomSize.Caption"), 0, nullptr, &T::actCustomSizeExecute);
    FMenu->addSeparator();

    QMenu* corner = Texts.Title(FMenu->addMenu(QString()), "frmOverview.mnuBaseSpot.Caption");
    auto* corners = new QActionGroup(this);
    // Tags 0 to 3 are BaseSpot values, in the same order as the corners table in FormCreate.
    AddAction(corner, "actLeftTop", Tr("frmOverview.actLeftTop.Caption"), 0, corners, &T::actChangeBasePosExecute);
    AddAction(corner, "actLeftBottom", Tr("frmOverview.actLeftBottom.Caption"), 1, corners, &T::actChangeBasePosExecute);
    AddAction(corner, "actRightTop", Tr("frmOverview.actRightTop.Caption"), 2, corners, &T::actChangeBasePosExecute);
    AddAction(corner, "actRightBottom", Tr("frmOverview.actRightBottom.Caption"), 3, corners, &T::actChangeBasePosExecute);
    // The lock's menu entry says what it does rather than its name "位置のロック".
    AddAction(FMenu, "actLockPos", Tr("frmOverview.actLockPos.Caption"), 0, nullptr, &T::actLockPosExecute);
    FMenu->addSeparator();

    auto* quality = new QActionGroup(this);
    // The two quality entries are exclusive in their group. Both call actShrinkFastExecute, which
    // reads only the fast entry's mark.
    AddAction(FMenu, "actShrinkFast", Tr("frmOverview.actShrinkFast.Caption"), 0, quality, &T::actShrinkFastExecute);
    AddAction(FMenu, "actShrinkQuality", Tr("frmOverview.actShrinkQuality.Caption"), 0, quality, &T::actShrinkFastExecute);
    FMenu->addSeparator();

    AddAction(FMenu, "actAutoFollow", Tr("frmOverview.actAutoFollow.Caption"), 0, nullptr, &T::actAutoFollowExecute);
    QMenu* opacity = Texts.Title(FMenu->addMenu(QString()), "frmOverview.mnuOpacity.Caption");
    AddAction(opacity, "actUseAlphaBlending", Tr("frmOverview.actUseAlphaBlending.Caption"), 0, nullptr,
              &T::actUseAlphaBlendingExecute);
    opacity->addSeparator();
    auto* percents = new QActionGroup(this);
    for (int percent : OverviewPlacement::OpacityPercents) {
        // A percent of 50 gives the name Percent50; FormCreate builds the same name to find it.
        const QByteArray name = "Percent" + QByteArray::number(percent);
        AddAction(opacity, name.constData(), QString::number(percent) + QLatin1Char('%'), percent, percents,
                  &T::SetBlendingPercent);
    }
    FMenu->addSeparator();
    // The host's close command ends the menu only when the host gives one.
    if (Host.CloseAction)
        FMenu->addAction(Host.CloseAction);
}

QAction* TfrmOverview::Action(const char* name) const
{
    const auto found = FActions.find(QLatin1String(name));
    // Gives nullptr for a name BuildMenu did not add.
    return found == FActions.end() ? nullptr : found->second;
}

void TfrmOverview::FormCreate()
{
    Action("actShrinkQuality")->setChecked(!Options.FastShrink);
    Action("actShrinkFast")->setChecked(Options.FastShrink);
    Action("actAutoFollow")->setChecked(Options.AutoFollow);
    Action("actUseAlphaBlending")->setChecked(Options.UseAlphaBlending);
    Action("actLockPos")->setChecked(Options.LockPos);
    // PresetOf gives a preset number for the stored size, or 0, in which case the custom entry is
    // marked.
    const int preset = OverviewPlacement::PresetOf(QSize(Options.Width, Options.Height));
    CheckSize(preset ? Action(QByteArray("actSize" + QByteArray::number(preset)).constData())
                     : Action("actCustomSize"));

    // An alpha value matching no listed percent gives 0 here, and no percent entry is marked.
    if (const int percent = OverviewPlacement::PercentOfAlpha(Options.AlphaBlending))
        Action(QByteArray("Percent" + QByteArray::number(percent)).constData())->setChecked(true);
    static const char* const corners[] = {"actLeftTop", "actLeftBottom", "actRightTop", "actRightBottom"};
    // A BaseSpot of 4 or more marks no corner, and Options keeps the value unchanged.
    if (Options.BaseSpot < 4)
        Action(corners[Options.BaseSpot])->setChecked(true);

    if (Action("actAutoFollow")->isChecked())
        tmAutoFollow->start();
    // Only the low byte of the stored alpha is used: 300 becomes 44.
    FAlphaBlendValue = Options.AlphaBlending & 0xFF;
    // The translucency runs only with the opacity option on; ArmTranslucency then either schedules
    // or stops its timer.
    FTranslucency.SetRunning(Action("actUseAlphaBlending")->isChecked());
    ArmTranslucency();

    // Box clamps the size, so a stored side of 0 still gives a window of at least 1 pixel.
    resize(Box(Options));
    // The rectangle covers the client until the first picture places it.
    FImage->setGeometry(rect().adjusted(1, 1, -1, -1));
    FBvZoom->setGeometry(FImage->rect());
    if (const auto at = OverviewPlacement::FromBase(Options.BaseSpot, Options.X, Options.Y, size(), Screen()))
        move(*at);
}

QSize TfrmOverview::Screen() const
{
    // The host's screen size takes precedence. Without it the primary screen is used, and without
    // a screen the size is empty.
    if (Host.ScreenSize)
        return Host.ScreenSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// ---- the thumbnail and the rectangle -----------------------------------------

const QImage& TfrmOverview::Thumbnail() const
{
    return Thumb(FImage)->Picture;
}

void TfrmOverview::Rebuild()
{
    // Clearing first means a view with no source, or an empty one, leaves a blank picture instead
    // of the previous one.
    Thumb(FImage)->Picture = QImage();
    FImage->update();
    const QImage* source = View ? View->SourceBitmap() : nullptr;
    if (!source || source->width() == 0 || source->height() == 0)
        return;
    // fit is the picture's logical size inside the bounding box.
    const QSize fit = OverviewThumbnail::Size(source->size(), Box(Options));
    // Reduced once, to the screen's own pixels: sharp at any density.
    const qreal ratio = devicePixelRatioF();
    // A fit of 120x90 at a ratio of 1.5 gives 180x135 pixels; a ratio of 1 skips the
    // floating-point round trip.
    const QSize pixels = ratio == 1 ? fit : (QSizeF(fit) * ratio).toSize();
    QImage thumbnail = OverviewThumbnail::Make(*source, View->DisplayBitmap(), pixels, Options.FastShrink);
    thumbnail.setDevicePixelRatio(ratio);
    Thumb(FImage)->Picture = std::move(thumbnail);
    // The window takes the fit size, and KeepBase gives its top-left from BaseSpot, the old
    // geometry and the new size.
    setGeometry(QRect(OverviewPlacement::KeepBase(Options.BaseSpot, geometry(), fit, Screen()), fit));
    // UpdateRect measures against FImage's size, which resizeEvent keeps one pixel inside the
    // window on each side.
    UpdateRect();
}

void TfrmOverview::UpdateRect()
{
    // Without an image the bevel keeps its last place.
    if (!View || !View->HasImage())
        return;
    OverviewRect::TViewState state;
    state.ImageWidth = View->ImageWidth();
    state.ImageHeight = View->ImageHeight();
    state.Zoom = View->Zoom();
    state.Scroll = View->Scroll();
    state.AreaWidth = View->Area().Width;
    state.AreaHeight = View->Area().Height;
    const std::optional<OverviewRect::TZoomRect> r = OverviewRect::FromView(state, FImage->size());
    // When FromView gives no rectangle, the bevel stays where it was.
    if (!r)
        return;
    // The clamp keeps a negative or huge side from an odd view state within what setGeometry
    // accepts.
    FBvZoom->setGeometry(r->Left, r->Top, std::clamp(r->Width, 0, QWIDGETSIZE_MAX),
                         std::clamp(r->Height, 0, QWIDGETSIZE_MAX));
    // FormMouseDown reads this mark to decide what a press on the rectangle does.
    FBvZoom->SetMovable(OverviewRect::Movable(r->Width, r->Height, size()));
}

void TfrmOverview::ClearPicture()
{
    Thumb(FImage)->Picture = QImage();
    FImage->update();
    FBvZoom->setGeometry(FImage->rect());
}

void TfrmOverview::MoveMainView()
{
    if (!View || !View->HasImage() || !Host.ScrollMainTo)
        return;
    const OverviewRect::TZoomRect rect{FBvZoom->x(), FBvZoom->y(), FBvZoom->width(), FBvZoom->height()};
    // The bevel's place in picture coordinates becomes, through MainScroll, a scroll position for
    // the main view, given the view's area and current scroll.
    Host.ScrollMainTo(OverviewRect::MainScroll(rect, View->Area().Width, View->Area().Height, View->Scroll()));
}

void TfrmOverview::tmAutoFollowTimer()
{
    if (FBvZoom->Moving())
        MoveMainView();
}

void TfrmOverview::ImageClick(QPoint at)
{
    // The bevel is centred on the clicked point and measured against the picture's size, and the
    // main view is then sent to match.
    FBvZoom->move(OverviewRect::CentredAt(at, FBvZoom->width(), FBvZoom->height(), FImage->size()));
    MoveMainView();
}

// ---- floating and translucency ---------------------------------------------

void TfrmOverview::SetFloating(bool on)
{
    // The native window's flag changes in place; changing the widget's own
    // flags would hide and show the window again.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

bool TfrmOverview::Floating() const
{
    // Before a native window exists, the widget's flags are the only record, which matches
    // SetFloating's fallback.
    const Qt::WindowFlags flags = windowHandle() ? windowHandle()->flags() : windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint);
}

void TfrmOverview::ApplyOpacity()
{
    // The alpha byte becomes an opacity from 0 to 1: 128 gives about 0.50.
    setWindowOpacity(FTranslucency.Translucent() ? FAlphaBlendValue / 255.0 : 1.0);
}

void TfrmOverview::ArmTranslucency()
{
    const int64_t due = FTranslucency.MsUntilDue();
    // A negative wait means nothing is due, so the timer stops. Otherwise a wait longer than
    // Interval is cut into polls of at most Interval.
    if (due < 0)
        tmSetAlphaBlending->stop();
    else
        tmSetAlphaBlending->start(int(std::min<int64_t>(due, TTranslucencyTimer::Interval)));
}

void TfrmOverview::tmSetAlphaBlendingTimer()
{
    // Poll can change whether the window is translucent, so the opacity is applied before the
    // timer is rearmed.
    FTranslucency.Poll();
    ApplyOpacity();
    ArmTranslucency();
}

void TfrmOverview::ImageMouseMove()
{
    // With the opacity option off, movement changes nothing.
    if (!FTranslucency.Running())
        return;
    FTranslucency.MouseMoved();
    ApplyOpacity();
    ArmTranslucency();
}

// ---- mouse -----------------------------------------------------------------

void TfrmOverview::FormMouseDown(QWidget* sender, QMouseEvent* event)
{
    // All three flags reset on each press, so a press never inherits a move left over from an
    // earlier one.
    FPressPending = false;
    FMoveStarted = false;
    FMovingByHand = false;
    const bool onMovableRect = sender == FBvZoom && FBvZoom->Movable();
    // The choice rests on the pressed button, the buttons held, whether the press hit a movable
    // rectangle and the lock mark.
    switch (OverviewPlacement::PressAction(event->button(), event->buttons(), onMovableRect,
                                           Action("actLockPos")->isChecked())) {
    case OverviewPlacement::TPress::ToggleShowMode:
        if (Host.ToggleShowMode)
            Host.ToggleShowMode();
        break;
    case OverviewPlacement::TPress::MoveWindow:
        // The move starts once the mouse leaves the press point, so that a
        // click stays a click on the thumbnail.
        FPressPending = true;
        // Global coordinates are used because during a hand move the window shifts under the
        // mouse, and local positions would drift with it.
        FPressGlobal = event->globalPosition().toPoint();
        FPressWindowPos = pos();
        break;
    case OverviewPlacement::TPress::None:
        break;
    }
}

void TfrmOverview::FollowWindowMove(QMouseEvent* event)
{
    // Only a pending move with the left button still held is followed.
    if (!FPressPending || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!FMoveStarted) {
        // With a start distance of 10, a move 4 right and 3 down totals 7, so it is still a click.
        if ((global - FPressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        FMoveStarted = true;
        // The window manager's own move, as a press on a caption bar gives;
        // without one, the window follows the mouse here.
        QWindow* window = windowHandle();
        // Once the window system takes the move, this code stops following, and the press is no
        // longer pending.
        if (window && window->startSystemMove()) {
            FPressPending = false;
            return;
        }
        FMovingByHand = true;
    }
    if (FMovingByHand)
        move(FPressWindowPos + (global - FPressGlobal));
}

void TfrmOverview::EndPress(QWidget* sender, QMouseEvent* event)
{
    // Read before the flags are cleared: a click is a left release on the picture with no move
    // started.
    const bool click = sender == FImage && event->button() == Qt::LeftButton && !FMoveStarted;
    FPressPending = false;
    FMoveStarted = false;
    FMovingByHand = false;
    // A release dragged off the picture is no click.
    if (click && FImage->rect().contains(event->position().toPoint()))
        ImageClick(event->position().toPoint());
}

void TfrmOverview::mousePressEvent(QMouseEvent* event)
{
    // Presses on the frame line around the picture arrive here with the window itself as sender.
    FormMouseDown(this, event);
}

void TfrmOverview::mouseMoveEvent(QMouseEvent* event)
{
    FollowWindowMove(event);
}

void TfrmOverview::mouseReleaseEvent(QMouseEvent* event)
{
    EndPress(this, event);
}

bool TfrmOverview::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel on the thumbnail and the rectangle is the window's, also
    // for a wheel event that was sent rather than turned (those do not
    // travel on to the parent).
    if ((watched == FImage || watched == FBvZoom) && event->type() == QEvent::Wheel) {
        FormMouseWheel(static_cast<QWheelEvent*>(event));
        // Returning true stops the event from being delivered to the watched widget as well.
        return true;
    }
    if (watched == FImage) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click counts as one more press.
            FormMouseDown(FImage, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            ImageMouseMove();
            FollowWindowMove(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            EndPress(FImage, static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmOverview::wheelEvent(QWheelEvent* event)
{
    FormMouseWheel(event);
}

void TfrmOverview::FormMouseWheel(QWheelEvent* event)
{
    // The event is accepted in every case, so it never travels on to the parent.
    event->accept();
    // A sideways tilt turns the wheel neither way: no zoom for it.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // The widget under the pointer decides, not the one that received the event.
    QWidget* under = QApplication::widgetAt(global);
    if (!under)
        return;
    if (under->window() == this) {
        // Turned toward the user: larger.
        if (delta < 0 && Host.ZoomIn)
            Host.ZoomIn();
        else if (delta > 0 && Host.ZoomOut)
            Host.ZoomOut();
        return;
    }
    if (parentWidget() && under->window() == parentWidget()->window()) {
        // Another window of the viewer: it takes the focus and the wheel.
        under->setFocus(Qt::MouseFocusReason);
        // The wheel is rebuilt with its position mapped to the target's coordinates and delivered
        // at once. A window that does not belong to the parent's window gets nothing.
        QWheelEvent passed(under->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                           event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                           event->phase(), event->inverted());
        QCoreApplication::sendEvent(under, &passed);
    }
}

void TfrmOverview::contextMenuEvent(QContextMenuEvent* event)
{
    // popup does not block; the chosen action's handler runs later.
    FMenu->popup(event->globalPos());
}

void TfrmOverview::closeEvent(QCloseEvent* event)
{
    // Closed by the window system: the main window's close command, which
    // stores the settings and lets the window go. The close the application
    // sends every window when it quits is let through as it is: the main
    // window's exit stores the open overview as open.
    event->accept();
    // A close sent by the application is accepted and nothing else happens.
    if (event->spontaneous() && Host.CloseAction)
        Host.CloseAction->trigger();
}

// ---- painting --------------------------------------------------------------

void TfrmOverview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Silver);
    // With a 1-pixel pen, drawRect covers one pixel more than the rectangle, so a 120x90 window is
    // framed from (0,0) to (119,89).
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmOverview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The client inside the 1-pixel frame; the thumbnail's last two columns
    // and rows lie under the frame.
    FImage->setGeometry(rect().adjusted(1, 1, -1, -1));
}

// ---- the popup menu's commands ---------------------------------------------

void TfrmOverview::CheckSize(QAction* checked)
{
    for (const char* name : {"actSize1", "actSize2", "actSize3", "actCustomSize"})
        Action(name)->setChecked(Action(name) == checked);
}

void TfrmOverview::actChangeSizeExecute(QAction* sender)
{
    CheckSize(sender);
    // Options takes the size the window actually got, then Rebuild reshapes the window to the
    // picture that fits it.
    resize(OverviewPlacement::PresetSize(sender->data().toInt()));
    Options.Width = width();
    Options.Height = height();
    Rebuild();
}

void TfrmOverview::actCustomSizeExecute(QAction* sender)
{
    // Only OK checks it.
    sender->setChecked(!sender->isChecked());
    TfrmOVOptionDlg dialog(this);
    // The spin boxes clamp to 30 to 500, so a stored size outside that range shows clamped and is
    // stored clamped on OK.
    dialog.edH->setValue(Options.Height);
    dialog.edW->setValue(Options.Width);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CheckSize(sender);
    Options.Height = dialog.edH->value();
    Options.Width = dialog.edW->value();
    Rebuild();
}

void TfrmOverview::actShrinkFastExecute(QAction*)
{
    // Either quality entry reads the fast entry's mark; the exclusive group keeps the two marks
    // opposite.
    Options.FastShrink = Action("actShrinkFast")->isChecked();
    Rebuild();
}

void TfrmOverview::actAutoFollowExecute(QAction* sender)
{
    // The timer's state follows the mark.
    if (sender->isChecked())
        tmAutoFollow->start();
    else
        tmAutoFollow->stop();
}

void TfrmOverview::actChangeBasePosExecute(QAction* sender)
{
    // The window stays; the next rebuild keeps the new corner.
    Options.BaseSpot = uint8_t(sender->data().toInt());
}

void TfrmOverview::actLockPosExecute(QAction*)
{
    // The mark is all: a press reads it.
}

void TfrmOverview::actUseAlphaBlendingExecute(QAction* sender)
{
    // Turning the option off stops the translucency; ApplyOpacity then sets full opacity at once.
    FTranslucency.SetRunning(sender->isChecked());
    ApplyOpacity();
    ArmTranslucency();
}

void TfrmOverview::SetBlendingPercent(QAction* sender)
{
    // The new percent shows immediately only while the window is translucent; otherwise it waits
    // in FAlphaBlendValue.
    FAlphaBlendValue = OverviewPlacement::AlphaOfPercent(sender->data().toInt());
    ApplyOpacity();
}
