// The overview window on its own, without a view: the marks and the opacity
// taken from the settings and given back when it goes, the presets, the
// base corner, the popup menu, and the translucency on a clock of the
// test's own.

#include <QtTest>

#include <QAction>
#include <QMenu>

#include "display/ui/uOverviewWin.h"
#include "settings/uOption.h"

class OverviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void marksFromTheSettingsAndBackAtTheEnd()
    {
        TOverViewOption o;
        o.Width = 276;
        o.Height = 211;
        o.X = 30;
        o.Y = 40;
        o.UseAlphaBlending = true;
        o.AlphaBlending = 256 + 76;  // only the low 8 bits are the opacity
        o.AutoFollow = false;
        o.FastShrink = true;
        o.BaseSpot = 2;
        o.LockPos = true;
        {
            TfrmOverview w(nullptr, nullptr, o, Host());
            QVERIFY(w.Action("actSize2")->isChecked());
            QVERIFY(!w.Action("actCustomSize")->isChecked());
            QVERIFY(w.Action("actShrinkFast")->isChecked());
            QVERIFY(!w.Action("actShrinkQuality")->isChecked());
            QVERIFY(!w.Action("actAutoFollow")->isChecked());
            QVERIFY(w.Action("actUseAlphaBlending")->isChecked());
            QVERIFY(w.Action("actLockPos")->isChecked());
            QVERIFY(w.Action("actRightTop")->isChecked());
            // 332 is no percentage's opacity: none is checked.
            for (int p : {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5})
                QVERIFY(!Percent(w, p)->isChecked());
            QCOMPARE(w.AlphaBlendValue(), 76);
            QCOMPARE(w.size(), QSize(276, 211));
            QCOMPARE(w.pos(), QPoint(1024 - 30 - 276, 40));

            w.Action("actAutoFollow")->trigger();
            w.Action("actShrinkQuality")->trigger();
            w.Action("actLockPos")->trigger();
            w.FormDestroy();
        }
        QCOMPARE(o.AlphaBlending, 76);
        QVERIFY(o.UseAlphaBlending);
        QVERIFY(o.AutoFollow);
        QVERIFY(!o.FastShrink);
        QVERIFY(!o.LockPos);
        QCOMPARE(o.X, 30);
        QCOMPARE(o.Y, 40);
    }

    // A preset sizes the window and the bounding box at once; a base
    // corner is stored and the window stays; a percentage sets the opacity.
    void menuCommands()
    {
        TOverViewOption o;
        o.Width = 120;
        o.Height = 90;
        o.AlphaBlending = 128;
        TfrmOverview w(nullptr, nullptr, o, Host());
        QVERIFY(w.Action("actCustomSize")->isChecked());
        QVERIFY(Percent(w, 50)->isChecked());

        w.Action("actSize3")->trigger();
        QCOMPARE(w.size(), QSize(369, 296));
        QCOMPARE(QSize(o.Width, o.Height), QSize(369, 296));
        QVERIFY(w.Action("actSize3")->isChecked());
        QVERIFY(!w.Action("actCustomSize")->isChecked());
        w.Action("actSize3")->trigger();  // again: stays checked
        QVERIFY(w.Action("actSize3")->isChecked());

        const QPoint at = w.pos();
        w.Action("actRightBottom")->trigger();
        QCOMPARE(o.BaseSpot, uint8_t(3));
        QCOMPARE(w.pos(), at);

        Percent(w, 10)->trigger();
        QCOMPARE(w.AlphaBlendValue(), 25);
        w.FormDestroy();
        QCOMPARE(o.AlphaBlending, 25);

        QStringList entries;
        for (QAction* a : w.PopupMenu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, QStringList({"大", "中", "小", "カスタム設定", "-", "位置基準", "マウスでの移動を禁止", "-",
                                       "速い縮小", "綺麗に縮小", "-", "元画像を自動スクロール",
                                       "不透明度(Win2k以降)", "-"}));
    }

    // Translucent two seconds after the start or the last mouse move over
    // the thumbnail, at the chosen opacity; opaque again on a move; off
    // makes it opaque for good.
    void translucentWhenTheMouseRests()
    {
        TOverViewOption o;
        o.UseAlphaBlending = true;
        o.AlphaBlending = 153;
        TfrmOverview w(nullptr, nullptr, o, Host());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Now += 1999;
        w.tmSetAlphaBlendingTimer();
        QVERIFY(!w.Translucent());
        QCOMPARE(w.windowOpacity(), 1.0);
        Now += 1;
        w.tmSetAlphaBlendingTimer();
        QVERIFY(w.Translucent());
        QCOMPARE(w.windowOpacity(), 153 / 255.0);

        QMouseEvent move(QEvent::MouseMove, QPointF(21, 21), w.Image()->mapToGlobal(QPointF(21, 21)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.Image(), &move);
        QVERIFY(!w.Translucent());
        QCOMPARE(w.windowOpacity(), 1.0);
        Now += 2000;
        w.tmSetAlphaBlendingTimer();
        QVERIFY(w.Translucent());

        w.Action("actUseAlphaBlending")->trigger();
        QVERIFY(!w.Translucent());
        QCOMPARE(w.windowOpacity(), 1.0);
        Now += 5000;
        w.tmSetAlphaBlendingTimer();
        QVERIFY(!w.Translucent());
    }

    // A box from a hand-edited file that no window could have gives one
    // that exists; the stored values stay.
    void absurdBoxGivesAUsableWindow()
    {
        TOverViewOption o;
        o.Width = 100000;
        o.Height = -5;
        TfrmOverview w(nullptr, nullptr, o, Host());
        QCOMPARE(w.size(), QSize(4096, 1));
        QVERIFY(w.Action("actCustomSize")->isChecked());
        w.FormDestroy();
        QCOMPARE(o.Width, 100000);
        QCOMPARE(o.Height, -5);
    }

    // Leaving the band above all windows neither hides nor moves it.
    void floatingChangesInPlace()
    {
        TOverViewOption o;
        o.X = 50;
        o.Y = 60;
        TfrmOverview w(nullptr, nullptr, o, Host());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.Floating());
        const QRect at = w.geometry();
        w.SetFloating(false);
        QVERIFY(!w.Floating());
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), at);
        w.SetFloating(true);
        QVERIFY(w.Floating());
        QVERIFY(w.isVisible());
    }

private:
    TfrmOverview::THost Host()
    {
        TfrmOverview::THost host;
        host.ScreenSize = [] { return QSize(1024, 768); };
        host.Clock = [this] { return Now; };
        return host;
    }

    static QAction* Percent(const TfrmOverview& w, int p)
    {
        return w.Action(QByteArray("Percent" + QByteArray::number(p)).constData());
    }

    int64_t Now = 5000;
};

QTEST_MAIN(OverviewWindowTest)
#include "overviewwin_qtest.moc"
