// Without an X display (here the offscreen platform, as under Wayland) the
// display announces no profile: the monitor is taken as sRGB, and following
// a window changes nothing.

#include <QtTest>

#include "platform/ui/DisplayProfile.h"

class DisplayProfileTest : public QObject {
    Q_OBJECT

private slots:
    void WithoutXTheProfileIsEmpty()
    {
        TDisplayProfile profile;
        int changes = 0;
        profile.OnChanged = [&changes] { ++changes; };
        QWindow window;
        window.show();
        profile.Follow(&window);
        QVERIFY(profile.Profile().isEmpty());
        QCOMPARE(changes, 0);
    }
};

QTEST_MAIN(DisplayProfileTest)
#include "displayprofile_qtest.moc"
