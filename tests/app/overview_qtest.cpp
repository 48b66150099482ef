// The overview window on the real main window: opened at its base corner
// and fitted to the picture, its position stored per corner when it closes,
// rebuilt on a new image, the rectangle following the view's scrolling and
// dragging it (or clicking the thumbnail) scrolling the view, the lock, the
// wheel and the middle button, and the open state carried across a restart.
// Mouse events go in through the window system's entry point, so Qt routes
// them and keeps the pressed widget's grab as it does for real ones.

#include <QtTest>

#include <QAction>
#include <QScreen>
#include <QWheelEvent>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/OverviewRect.h"
#include "display/uZorvinView.h"
#include "display/ui/TMovableBevel.h"
#include "display/ui/uOverviewWin.h"
#include "platform/TProfileFile.h"
#include "settings/uOption.h"

class OverviewTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        Buttons = {};
        Clock += 100000;
    }

    void cleanup()
    {
        Window.reset();
    }

    void openedAtItsBaseCornerAndStoredFromIt_data()
    {
        QTest::addColumn<int>("spot");
        QTest::newRow("left-top") << 0;
        QTest::newRow("left-bottom") << 1;
        QTest::newRow("right-top") << 2;
        QTest::newRow("right-bottom") << 3;
    }

    // The window is first the bounding box (200 x 170) at X, Y from its
    // corner, then the thumbnail's size (200 x 150) with that corner kept;
    // moved by (5, 7), it stores the new distances from the same corner.
    void openedAtItsBaseCornerAndStoredFromIt()
    {
        QFETCH(int, spot);
        MakeBmp(QStringLiteral("a.bmp"), QSize(400, 300));
        WriteIni(QStringLiteral("[OverView]\nWidth=200\nHeight=170\nX=10\nY=20\nBaseSpot=%1\n").arg(spot));
        ShowFolder();
        Act("actShowOverview")->trigger();
        QVERIFY(Overview());
        QVERIFY(Act("actShowOverview")->isChecked());
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        QCOMPARE(Overview()->Thumbnail().size(), QSize(200, 150));

        const QSize screen = QGuiApplication::primaryScreen()->size();
        const bool right = spot >= 2;
        const bool bottom = spot == 1 || spot == 3;
        const QRect g = Overview()->geometry();
        QCOMPARE(right ? screen.width() - g.x() - g.width() : g.x(), 10);
        QCOMPARE(bottom ? screen.height() - g.y() - g.height() : g.y(), 20);

        Overview()->move(g.topLeft() + QPoint(5, 7));
        QTRY_COMPARE(Overview()->pos(), g.topLeft() + QPoint(5, 7));
        Act("actCloseOverview")->trigger();
        QVERIFY(!Overview());
        QVERIFY(!Act("actShowOverview")->isChecked());
        QCOMPARE(Window->Option().OverView.X, right ? 5 : 15);
        QCOMPARE(Window->Option().OverView.Y, bottom ? 13 : 27);
    }

    void rebuiltForEachNewImage()
    {
        MakeBmp(QStringLiteral("a.bmp"), QSize(400, 300));
        MakeBmp(QStringLiteral("b.bmp"), QSize(300, 400));
        ShowFolder();
        Act("actShowOverview")->trigger();
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        QTest::keyClick(Window.get(), Qt::Key_Down);
        QTRY_VERIFY(Window->windowTitle().contains(QStringLiteral("b.bmp")));
        QTRY_COMPARE(Overview()->size(), QSize(128, 170));
        QCOMPARE(Overview()->Thumbnail().size(), QSize(128, 170));
    }

    // At actual size a 2000 x 1500 picture shows a part; the rectangle
    // follows the view, and the view follows the rectangle while it is
    // dragged (AutoFollow) and at its release.
    void rectangleAndViewFollowEachOther()
    {
        MakeBmp(QStringLiteral("a.bmp"), QSize(2000, 1500));
        ShowFolder();
        Act("actShowActualSize")->trigger();
        Act("actShowOverview")->trigger();
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        TMovableBevel* rect = Overview()->BvZoom();
        QVERIFY(rect->Movable());
        QCOMPARE(rect->pos(), QPoint(0, 0));

        Window->ScrollView(400, 300);
        QCOMPARE(View()->Scroll(), QPoint(400, 300));
        QCOMPARE(rect->geometry(), Expected());
        QVERIFY(rect->x() > 0 && rect->y() > 0);

        const QPoint grip = rect->rect().center();
        OverviewMouse(QEvent::MouseButtonPress, Qt::LeftButton, rect, grip);
        OverviewMouse(QEvent::MouseMove, Qt::NoButton, rect, grip + QPoint(10, 5));
        OverviewMouse(QEvent::MouseMove, Qt::NoButton, rect, grip + QPoint(10, 5));
        QVERIFY(rect->Moving());
        QTRY_COMPARE(View()->Scroll(), ScrollFor(rect));
        QVERIFY(View()->Scroll().x() > 400);
        OverviewMouse(QEvent::MouseButtonRelease, Qt::LeftButton, rect, grip);
        QVERIFY(!rect->Moving());
        QCOMPARE(View()->Scroll(), ScrollFor(rect));

        // Without AutoFollow the view waits for the release.
        Overview()->Action("actAutoFollow")->trigger();
        const QPoint before = View()->Scroll();
        OverviewMouse(QEvent::MouseButtonPress, Qt::LeftButton, rect, grip);
        OverviewMouse(QEvent::MouseMove, Qt::NoButton, rect, grip + QPoint(-20, -10));
        QTest::qWait(3 * TfrmOverview::AutoFollowInterval);
        QCOMPARE(View()->Scroll(), before);
        OverviewMouse(QEvent::MouseButtonRelease, Qt::LeftButton, rect, grip);
        QCOMPARE(View()->Scroll(), ScrollFor(rect));
        QVERIFY(View()->Scroll().x() < before.x());
    }

    // Locked, a drag on the thumbnail leaves the window and a click centres
    // the rectangle on the click point; unlocked, the drag moves the window.
    void clickCentresAndTheLockKeepsTheWindow()
    {
        MakeBmp(QStringLiteral("a.bmp"), QSize(2000, 1500));
        WriteIni(QStringLiteral("[OverView]\nLockPos=1\n"));
        ShowFolder();
        Act("actShowActualSize")->trigger();
        Act("actShowOverview")->trigger();
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        QVERIFY(Overview()->Action("actLockPos")->isChecked());
        QWidget* image = Overview()->Image();
        const QPoint at = Overview()->pos();

        OverviewMouse(QEvent::MouseButtonPress, Qt::LeftButton, image, {150, 100});
        OverviewMouse(QEvent::MouseMove, Qt::NoButton, image, {170, 120});
        OverviewMouse(QEvent::MouseButtonRelease, Qt::LeftButton, image, {150, 100});
        QCOMPARE(Overview()->pos(), at);
        TMovableBevel* rect = Overview()->BvZoom();
        QCOMPARE(rect->pos(), OverviewRect::CentredAt({150, 100}, rect->width(), rect->height(), image->size()));
        QCOMPARE(View()->Scroll(), ScrollFor(rect));

        Overview()->Action("actLockPos")->trigger();
        const QPoint placed = rect->pos();
        // The pointer's screen position: the window moves under it.
        const QPoint start = image->mapToGlobal(QPoint(20, 20));
        ScreenMouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
        ScreenMouse(QEvent::MouseMove, Qt::NoButton, start + QPoint(10, 5));
        ScreenMouse(QEvent::MouseMove, Qt::NoButton, start + QPoint(30, 20));
        ScreenMouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(30, 20));
        QTRY_COMPARE(Overview()->pos(), at + QPoint(30, 20));
        QCOMPARE(rect->pos(), placed);
    }

    void wheelZoomsAndMiddleButtonTogglesTheMode()
    {
        MakeBmp(QStringLiteral("a.bmp"), QSize(2000, 1500));
        ShowFolder();
        Act("actShowOverview")->trigger();
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        const int fit = View()->Zoom();
        const int larger = TZorvinView::ZoomInStep(fit);
        Wheel(Overview()->Image(), -120);  // toward the user: larger
        QCOMPARE(View()->Zoom(), larger);
        Wheel(Overview()->Image(), -120);
        QCOMPARE(View()->Zoom(), TZorvinView::ZoomInStep(larger));
        Wheel(Overview()->BvZoom(), 120);
        QCOMPARE(View()->Zoom(), larger);
        Wheel(Overview()->Image(), 0);  // a sideways tilt
        QCOMPARE(View()->Zoom(), larger);

        QVERIFY(!Act("actShowActualSize")->isChecked());
        OverviewMouse(QEvent::MouseButtonPress, Qt::MiddleButton, Overview()->Image(), {10, 10});
        OverviewMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Overview()->Image(), {10, 10});
        QVERIFY(Act("actShowActualSize")->isChecked());
        QCOMPARE(View()->Zoom(), 100);
    }

    // Open at exit: Active is written, the next start opens it with the
    // first image and clears the flag; closed at exit, Active=0 is written.
    void openStateCarriedAcrossARestart()
    {
        MakeBmp(QStringLiteral("a.bmp"), QSize(400, 300));
        ShowFolder();
        Act("actShowOverview")->trigger();
        QVERIFY(Overview());
        QVERIFY(Window->close());
        Window.reset();
        QCOMPARE(TProfileFile(Ini).ReadString(QStringLiteral("OverView"), QStringLiteral("Active"), {}),
                 QStringLiteral("1"));

        ShowFolder();
        QTRY_VERIFY(Overview());
        QVERIFY(Act("actShowOverview")->isChecked());
        QVERIFY(!Window->Option().OverView.Active);
        QTRY_COMPARE(Overview()->size(), QSize(200, 150));
        Act("actShowOverview")->trigger();
        QVERIFY(!Overview());
        QVERIFY(Window->close());
        QCOMPARE(TProfileFile(Ini).ReadString(QStringLiteral("OverView"), QStringLiteral("Active"), {}),
                 QStringLiteral("0"));
    }

private:
    void MakeBmp(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        QVERIFY(picture.save(Folder + name, "BMP"));
    }

    void WriteIni(const QString& text)
    {
        QFile file(Ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    void ShowFolder()
    {
        Window = std::make_unique<TfrmMain>(Ini);
        Window->SetStartPath(Folder);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QTRY_VERIFY(Window->windowTitle().startsWith(Folder + QStringLiteral("a.bmp")));
    }

    void OverviewMouse(QEvent::Type type, Qt::MouseButton button, QWidget* target, QPoint pos)
    {
        if (type == QEvent::MouseButtonPress)
            Buttons |= button;
        else if (type == QEvent::MouseButtonRelease)
            Buttons &= ~Qt::MouseButtons(button);
        Clock += 20;
        QWindow* handle = Overview()->windowHandle();
        const QPointF local = target->mapTo(Overview(), pos);
        qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), Buttons, button, type, Qt::NoModifier,
                            Clock);
        QCoreApplication::processEvents();
    }

    void ScreenMouse(QEvent::Type type, Qt::MouseButton button, QPoint global)
    {
        if (type == QEvent::MouseButtonPress)
            Buttons |= button;
        else if (type == QEvent::MouseButtonRelease)
            Buttons &= ~Qt::MouseButtons(button);
        Clock += 20;
        QWindow* handle = Overview()->windowHandle();
        qt_handleMouseEvent(handle, handle->mapFromGlobal(global), global, Buttons, button, type, Qt::NoModifier,
                            Clock);
        QCoreApplication::processEvents();
    }

    void Wheel(QWidget* target, int delta)
    {
        const QPointF at = QPointF(target->rect().center());
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    // The rectangle the view's zoom and scroll give now.
    QRect Expected() const
    {
        OverviewRect::TViewState s{View()->ImageWidth(), View()->ImageHeight(), View()->Zoom(), View()->Scroll(),
                                   View()->Area().Width, View()->Area().Height};
        const auto r = OverviewRect::FromView(s, Overview()->Image()->size());
        return r ? QRect(r->Left, r->Top, r->Width, r->Height) : QRect();
    }

    // The view's scroll for the rectangle where it lies now.
    QPoint ScrollFor(QWidget* rect) const
    {
        return OverviewRect::MainScroll({rect->x(), rect->y(), rect->width(), rect->height()}, View()->Area().Width,
                                        View()->Area().Height, View()->Scroll());
    }

    TfrmOverview* Overview() const { return Window->Overview(); }
    TZorvinView* View() const { return Window->View(); }
    QAction* Act(const char* name) const { return Window->Actions()[name]; }

    std::unique_ptr<TfrmMain> Window;
    Qt::MouseButtons Buttons;
    ulong Clock = 1000;
};

QTEST_MAIN(OverviewTest)
#include "overview_qtest.moc"
