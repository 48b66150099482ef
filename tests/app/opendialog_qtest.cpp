// The Open dialog on a real window: it starts in the current picture's
// folder, or with none in the start folder the settings choose, offers the
// extensions of the plug-ins the window loaded besides the built-in ones,
// and the file chosen in it opens.

#include <QtTest>

#include <QAction>
#include <QImage>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "platform/TProfileFile.h"

// Each test replaces the window's ChooseOpenFile hook, so no real dialog opens; the hook records
// the folder and filters it was given and returns a scripted choice.
class OpenDialogTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // a.bmp sits in Folder and b.bmp in a sibling folder named other, so the two start folders
        // can be told apart.
        QVERIFY(picture.save(Folder + "a.bmp", "BMP"));
        Other = Dir->filePath("other") + QLatin1Char('/');
        QVERIFY(QDir().mkpath(Other));
        QVERIFY(picture.save(Other + "b.bmp", "BMP"));
        TProfileFile ini(Ini);
        // Points the plug-in folder at the build's plug-ins, whose extensions must appear in the
        // second filter; Flush puts it on disk before any window reads the file.
        ini.WriteString(QStringLiteral("Susie"), QStringLiteral("SPIDir"), QStringLiteral(ZORVIN_SPI_DIR));
        ini.Flush();
        // Both lists are members that outlive a test, so they are emptied here.
        Folders.clear();
        Filters.clear();
    }

    void startsInThePicturesFolderWithEveryReadableExtension()
    {
        TfrmMain window(Ini);
        Script(window, Other + "b.bmp");
        window.SetStartPath(Folder + "a.bmp");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits for the picture to load, so the dialog starts in its folder and not in one the
        // settings choose.
        QTRY_VERIFY(window.View()->HasImage());
        Run(window);
        QCOMPARE(Folders, QStringList{Folder});
        // Three filters in order: the built-in formats, every readable extension including the
        // plug-ins', and all files.
        QCOMPARE(Filters.size(), 3);
        QVERIFY2(Filters[0].startsWith("Image Files(JPEG,BMP,GIF,ICO,CUR) (*.JPG"), qPrintable(Filters[0]));
        // Each pattern must be followed by a space or a closing parenthesis, so a longer extension
        // that starts with it does not count; both cases of png are required.
        for (const char* pattern : {"*.jpg", "*.bmp", "*.cur", "*.png", "*.PNG", "*.tif"})
            QVERIFY2(Filters[1].contains(QLatin1String(pattern) + ' ') || Filters[1].contains(QLatin1String(pattern) + ')'),
                     qPrintable(pattern + (": " + Filters[1])));
        QCOMPARE(Filters[2], QStringLiteral("すべてのファイル (*)"));
        // The chosen file opens.
        QTRY_COMPARE(window.View()->CurrentName(), QStringLiteral("b.bmp"));
    }

    // Without a picture: the start folder that OpenLastFolder and
    // StartFolder choose.
    void withoutAPictureTheSettingsChooseTheStartFolder_data()
    {
        QTest::addColumn<bool>("openLastFolder");
        QTest::addColumn<QString>("expected");  // under the sandbox
        // Folder is expected to be the sandbox's pics folder, so true picks the last file's folder
        // and false the StartFolder.
        QTest::newRow("the last file's folder") << true << "pics/";
        QTest::newRow("the start folder") << false << "other/";
    }

    void withoutAPictureTheSettingsChooseTheStartFolder()
    {
        QFETCH(bool, openLastFolder);
        QFETCH(QString, expected);
        TProfileFile ini(Ini);
        ini.WriteBool(QStringLiteral("Option"), QStringLiteral("OpenLastFolder"), openLastFolder);
        ini.WriteString(QStringLiteral("Option"), QStringLiteral("LastFile"), Folder + "a.bmp");
        ini.WriteString(QStringLiteral("Option"), QStringLiteral("StartFolder"), Other);
        ini.Flush();
        TfrmMain window(Ini);
        // An empty choice acts as a cancelled dialog, so no picture opens afterwards.
        Script(window, QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Run(window);
        QCOMPARE(Folders, QStringList{Dir->filePath(expected)});
        QVERIFY(!window.View()->HasImage());
    }

private:
    void Script(TfrmMain& window, const QString& chosen)
    {
        window.ChooseOpenFile = [this, chosen](const QString& folder, const QStringList& filters) {
            Folders << folder;
            Filters = filters;
            return chosen;
        };
    }

    static void Run(TfrmMain& window)
    {
        // A disabled QAction ignores trigger, so the action states are refreshed before it.
        window.UpdateActions();
        window.Actions()["actOpen"]->trigger();
    }

    QString Other;
    QStringList Folders;
    QStringList Filters;
};

QTEST_MAIN(OpenDialogTest)
#include "opendialog_qtest.moc"
