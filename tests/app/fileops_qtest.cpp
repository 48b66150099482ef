// The file commands on a real window over real files: delete to a real trash
// (XDG_DATA_HOME in the sandbox), move and copy with their questions, the
// conflict dialog's choices, the shared last folder, failures that keep the
// entry current, and "元に戻す" after a delete and after a move. The boxes
// and dialogs are replaced by scripted answers.

#include <QtTest>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QRadioButton>
#include <QPushButton>
#include <QLabel>

#include <cerrno>

#include "TestFiles.h"
#include "TestMount.h"
#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "settings/uOption.h"
#include "shellops/ui/BrowseFolder.h"
#include "shellops/ui/uMoveDlg.h"

class FileOpsTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    // Runs after every test function so the next test builds a new window from the freshly written
    // Ini; the window's scripted callbacks capture this object.
    void cleanup() { window.reset(); }

    // Builds a fresh sandbox and clears every recording and scripted answer, because this one
    // object serves all test functions and would otherwise carry state from the previous test into
    // the next.
    void init()
    {
        QVERIFY(MakeSandbox());
        // Set before any window exists, so the trash is placed under the sandbox instead of the
        // user's data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir->filePath("data")));
        // The trash keeps the files under files/ and the matching .trashinfo records under info/,
        // which the tests below check separately.
        Trash = Dir->filePath("data/Trash");
        Dest = Dir->filePath("dest");
        QVERIFY(QDir().mkpath(Dest));
        // Three images give the current one a neighbour on each side, so deleting or moving has a
        // next or previous entry to show.
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            MakeBmp(Folder + name);
        Questions.clear();
        Errors.clear();
        Conflicts.clear();
        Answer = true;
        OnQuestion = nullptr;
        Prompts.clear();
        StartFolders.clear();
        ConflictFolders.clear();
        // 2 is the stop choice, so a conflict that a test does not expect leaves both files
        // untouched.
        ConflictChoice = 2;
        // By default the folder dialog answers with Dest; an empty value makes it act as
        // cancelled.
        ChosenFolder = Dest;
    }

    // Deleting the last entry shows the previous one, any other the next;
    // the file and its .trashinfo are in the trash.
    void deleteGoesToTheTrashAndShowsTheNeighbour_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("position");  // in the caption
        // Deleting a.bmp from a, b, c leaves b.bmp first of the two remaining entries, so the
        // caption shows [1/2]; deleting c.bmp shows the previous one, b.bmp, now second of two, so
        // [2/2].
        QTest::newRow("first") << "a.bmp" << "b.bmp" << "[1/2]";
        QTest::newRow("last") << "c.bmp" << "b.bmp" << "[2/2]";
    }

    void deleteGoesToTheTrashAndShowsTheNeighbour()
    {
        QFETCH(QString, start);
        QFETCH(QString, after);
        QFETCH(QString, position);
        QVERIFY(Open(start));
        Run(*window, "actDelete");
        // Exactly one question is asked, naming the full path.
        QCOMPARE(Questions, QStringList{Folder + start + " を削除しても良いですか？"});
        QTRY_COMPARE(window->View()->CurrentName(), after);
        QVERIFY(!QFileInfo::exists(Folder + start));
        QVERIFY(QFileInfo::exists(Trash + "/files/" + start));
        QVERIFY(QFileInfo::exists(Trash + "/info/" + start + ".trashinfo"));
        QCOMPARE(window->View()->ImageCount(), 2);
        // The title begins with the full path, two blanks and the position.
        QTRY_VERIFY2(window->windowTitle().startsWith(Folder + after + "  " + position), qPrintable(window->windowTitle()));
    }

    void deleteAnsweredNoOrWithoutConfirmation()
    {
        QVERIFY(Open("a.bmp"));
        Answer = false;
        Run(*window, "actDelete");
        QVERIFY(QFileInfo::exists(Folder + "a.bmp"));
        QCOMPARE(window->View()->CurrentName(), QStringLiteral("a.bmp"));

        // With confirmation off, AskYesNo is never called, so Questions stays empty while the file
        // still goes.
        window->Option().ConfirmDelete = false;
        Questions.clear();
        Run(*window, "actDelete");
        QVERIFY(Questions.isEmpty());
        QVERIFY(!QFileInfo::exists(Folder + "a.bmp"));
    }

    // The only image: the list empties and the view clears.
    void deletingTheOnlyImageClearsTheView()
    {
        QFile::remove(Folder + "b.bmp");
        QFile::remove(Folder + "c.bmp");
        QVERIFY(Open("a.bmp"));
        Run(*window, "actDelete");
        QTRY_VERIFY(!window->View()->HasImage());
        QVERIFY(QFileInfo::exists(Trash + "/files/a.bmp"));
    }

    // The box was answered for a.bmp, but b.bmp became current meanwhile.
    void aCommandActsOnlyOnTheFileConfirmed()
    {
        QVERIFY(Open("a.bmp"));
        // Runs while the box would be up: it steps to the next image and waits until the name has
        // changed, so the answer refers to a file that is no longer current.
        OnQuestion = [&] {
            const QString before = window->View()->CurrentName();
            window->View()->StepNext();
            QTRY_VERIFY(window->View()->CurrentName() != before);
        };
        Run(*window, "actDelete");
        Run(*window, "actMoveFile");
        // Answer is still true, yet nothing was deleted or moved, so each command drops its work
        // when the current entry differs from the one confirmed.
        for (const char* name : {"a.bmp", "b.bmp"})
            QVERIFY(QFileInfo::exists(Folder + name));
        QVERIFY(QDir(Dest).isEmpty());
    }

    // A file that cannot reach the trash stays, and so does its entry.
    void aFailedDeleteKeepsTheEntryCurrent()
    {
        TTestMount disk;
        // An empty reason means the mount succeeded; any other text is the reason the environment
        // cannot run this test.
        const QString why = disk.Mount(Dir->filePath("ro"), 1024);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString ro = Dir->filePath("ro") + "/";
        MakeBmp(ro + "x.bmp");
        MakeBmp(ro + "y.bmp");
        QVERIFY(disk.RemountReadOnly());
        // A local window because its start file lies on the mount; it is declared after disk, so
        // it is destroyed before the mount goes, and Script must be applied by hand.
        TfrmMain window(Ini);
        Script(window);
        window.Option().ConfirmDelete = false;
        window.SetStartPath(ro + "x.bmp");
        window.show();
        QTRY_COMPARE(window.View()->CurrentName(), QStringLiteral("x.bmp"));
        QTRY_VERIFY(window.View()->HasImage());
        Run(window, "actDelete");
        QCOMPARE(Errors.size(), 1);
        QVERIFY(Errors[0].startsWith(ro + "x.bmp"));
        // The error names the file first and then the system's text for a read-only file system.
        QVERIFY(Errors[0].contains(SystemReason(EROFS)));
        QCOMPARE(window.View()->CurrentName(), QStringLiteral("x.bmp"));
        QCOMPARE(window.View()->ImageCount(), 2);
        QVERIFY(QFileInfo::exists(ro + "x.bmp"));
        // The move fails on the same read-only file: a second error, the entry stays current and
        // Dest stays empty.
        Run(window, "actMoveFile");
        QCOMPARE(Errors.size(), 2);
        QCOMPARE(window.View()->CurrentName(), QStringLiteral("x.bmp"));
        QVERIFY(QDir(Dest).isEmpty());
    }

    void moveAndCopyAskWithTheirTexts_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("move") << false;
        QTest::newRow("copy") << true;
    }

    void moveAndCopyAskWithTheirTexts()
    {
        QFETCH(bool, copy);
        QVERIFY(Open("a.bmp"));
        Run(*window, copy ? "actCopyFile" : "actMoveFile");
        // Move and copy use different prompts for the folder dialog and different questions, both
        // joining source path, blank line and destination.
        QCOMPARE(Prompts, QStringList{copy ? "コピー先フォルダを選んでください" : "移動先のフォルダを選んでください"});
        QCOMPARE(Questions, QStringList{Folder + "a.bmp を\n\n" + Dest
                                        + (copy ? " にコピーしても良いですか？" : " に移動しても良いですか？")});
        QVERIFY(QFileInfo::exists(Dest + "/a.bmp"));
        QCOMPARE(QFileInfo::exists(Folder + "a.bmp"), copy);
        // After a copy the same image stays; after a move the neighbour shows.
        QTRY_COMPARE(window->View()->CurrentName(), copy ? QStringLiteral("a.bmp") : QStringLiteral("b.bmp"));
        // The chosen folder is stored in LastDirForCopy for a move as well as for a copy.
        QCOMPARE(window->Option().LastDirForCopy, Dest);
    }

    // Into another file system and back by undo: copy, flush, then remove.
    void moveAcrossFileSystemsAndBack()
    {
        TTestMount disk;
        const QString why = disk.Mount(Dir->filePath("disk"), 4096);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QByteArray picture = TestFiles::Read(Folder + "a.bmp");
        QVERIFY(Open("a.bmp"));
        // The destination is on the mounted file system, so the move cannot be a plain rename.
        ChosenFolder = Dir->filePath("disk");
        Run(*window, "actMoveFile");
        QCOMPARE(TestFiles::Read(ChosenFolder + "/a.bmp"), picture);
        QVERIFY(!QFileInfo::exists(Folder + "a.bmp"));
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        // The busy cursor must be restored once the move ends.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        Run(*window, "actUndo");
        QCOMPARE(TestFiles::Read(Folder + "a.bmp"), picture);
        QVERIFY(!QFileInfo::exists(ChosenFolder + "/a.bmp"));
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("a.bmp"));
        QVERIFY(Errors.isEmpty());
        // The member window would otherwise outlive the local disk, which is destroyed when this
        // function returns.
        window.reset();  // before the file system goes
    }

    // The conflict dialog: stop (the first choice), rename, replace.
    void conflictChoices_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("newName");      // where a.bmp's content went, empty: nowhere
        QTest::addColumn<bool>("oldKept");
        // ChooseConflict's answers: 0 replace, 1 rename, 2 stop, and -1 for a closed dialog,
        // handled like stop.
        QTest::newRow("stop") << 2 << QString() << true;
        QTest::newRow("closed") << -1 << QString() << true;
        // Renaming picks "a (2).bmp" next to the existing a.bmp.
        QTest::newRow("rename") << 1 << "a (2).bmp" << true;
        QTest::newRow("replace") << 0 << "a.bmp" << false;
    }

    void conflictChoices()
    {
        QFETCH(int, choice);
        QFETCH(QString, newName);
        QFETCH(bool, oldKept);
        TestFiles::Write(Dest + "/a.bmp", "old");
        const QByteArray picture = TestFiles::Read(Folder + "a.bmp");
        QVERIFY(Open("a.bmp"));
        ConflictChoice = choice;
        Run(*window, "actMoveFile");
        QCOMPARE(Conflicts, QStringList{"a.bmp"});
        // The old destination file survives except when the answer is replace.
        QCOMPARE(TestFiles::Read(Dest + "/a.bmp") == "old", oldKept);
        if (newName.isEmpty()) {
            QVERIFY(QFileInfo::exists(Folder + "a.bmp"));
            QCOMPARE(window->View()->CurrentName(), QStringLiteral("a.bmp"));
        } else {
            QCOMPARE(TestFiles::Read(Dest + "/" + newName), picture);
            QVERIFY(!QFileInfo::exists(Folder + "a.bmp"));
        }
        QVERIFY(Errors.isEmpty());
    }

    // A folder of the same name: only renaming or stopping resolve it.
    void aFolderOfTheSameNameIsAConflictReplaceCannotSolve()
    {
        // A folder, not a file, takes the name a.bmp in Dest.
        QVERIFY(QDir().mkpath(Dest + "/a.bmp"));
        QVERIFY(Open("a.bmp"));
        ConflictChoice = 0;  // not offered; taken as stopping
        Run(*window, "actCopyFile");
        // ChooseConflict was told the name belongs to a folder.
        QCOMPARE(ConflictFolders, QList<bool>{true});
        QVERIFY(QFileInfo(Dest + "/a.bmp").isDir());
        ConflictChoice = 1;
        Run(*window, "actCopyFile");
        QVERIFY(QFileInfo(Dest + "/a (2).bmp").isFile());

        TfrmMove dialog;
        dialog.SetFolderConflict(true);
        // With a folder conflict the dialog starts on stop and its first radio button, replace,
        // cannot be chosen.
        QCOMPARE(dialog.ItemIndex(), 2);
        QVERIFY(!dialog.findChildren<QRadioButton*>()[0]->isEnabled());
    }

    void theConflictDialogStartsOnStop()
    {
        TfrmMove dialog;
        dialog.SetFileName("a.bmp");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("処理の選択"));
        QCOMPARE(dialog.ItemIndex(), 2);
        QCOMPARE(dialog.findChild<QLabel*>("Label2")->text(), QStringLiteral("a.bmp"));
        // Fires only once exec() is running its event loop, pressing Button1 to accept with the
        // default choice unchanged.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("Button1")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.ItemIndex(), 2);
    }

    // Moving into the image's own folder: the file already is there.
    void movingIntoItsOwnFolderDoesNothing()
    {
        QVERIFY(Open("a.bmp"));
        // Folder ends with "/", so dropping it gives the image's own folder exactly as the folder
        // dialog returns it.
        ChosenFolder = Folder.chopped(1);
        // Replace is offered as the answer, yet it must not be applied to a file onto itself:
        // nothing changes and no undo entry is made.
        ConflictChoice = 0;
        Run(*window, "actMoveFile");
        QVERIFY(QFileInfo::exists(Folder + "a.bmp"));
        QCOMPARE(window->View()->CurrentName(), QStringLiteral("a.bmp"));
        QCOMPARE(window->View()->ImageCount(), 3);
        QVERIFY(Errors.isEmpty());
        QVERIFY(window->UndoList().IsEmpty());
    }

    // Cancelling the folder dialog keeps LastDirForCopy; answering No after
    // choosing a folder still stores it; move and copy share it.
    void lastDirForCopy()
    {
        QVERIFY(Open("a.bmp"));
        window->Option().LastDirForCopy = "/start";
        // An empty ChosenFolder makes ChooseFolder return false, as if the dialog were cancelled.
        ChosenFolder.clear();
        Run(*window, "actCopyFile");
        QCOMPARE(window->Option().LastDirForCopy, QStringLiteral("/start"));
        ChosenFolder = Dest;
        Answer = false;
        Run(*window, "actCopyFile");
        QCOMPARE(window->Option().LastDirForCopy, Dest);
        QVERIFY(QDir(Dest).isEmpty());
        Run(*window, "actMoveFile");
        // The move's folder dialog starts at the folder the refused copy stored.
        QCOMPARE(StartFolders.last(), Dest);
    }

    // "元に戻す" takes back a move and then a delete, newest first, and the
    // file is current again each time.
    void undoTakesBackMovesAndDeletes()
    {
        QVERIFY(Open("a.bmp"));
        window->Option().ConfirmDelete = false;
        window->Option().ConfirmMove = false;
        QAction* undo = window->Actions().Find("actUndo");
        QVERIFY(undo);
        // The same shortcut is pressed at the second undo below.
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        window->UpdateActions();
        // Undo is disabled while the undo list is empty.
        QVERIFY(!undo->isEnabled());
        Run(*window, "actDelete");                         // a.bmp to the trash
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        Run(*window, "actMoveFile");                       // b.bmp to Dest
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("c.bmp"));
        QCOMPARE(window->UndoList().Count(), 2);

        // The newest entry, the move of b.bmp, is taken back first.
        Run(*window, "actUndo");
        QVERIFY(QFileInfo::exists(Folder + "b.bmp"));
        QVERIFY(!QFileInfo::exists(Dest + "/b.bmp"));
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        QTRY_VERIFY(window->View()->HasImage());

        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(Folder + "a.bmp"));
        // Undoing a trashed file also removes its .trashinfo record.
        QVERIFY(!QFileInfo::exists(Trash + "/info/a.bmp.trashinfo"));
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("a.bmp"));
        QCOMPARE(window->View()->ImageCount(), 3);
        QVERIFY(window->UndoList().IsEmpty());
        QVERIFY(Errors.isEmpty());
    }

    // The folder dialog itself: a start folder that vanished is dropped;
    // a chosen folder comes back without its trailing "/".
    void browseFolder()
    {
        // A start folder that does not exist; rejecting the dialog returns false and clears it.
        QString folder = Dir->filePath("vanished");
        AnswerDialog([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(!BrowseFolder(nullptr, "フォルダの選択", QString(), folder));
        QVERIFY(folder.isEmpty());

        folder = Folder;
        AnswerDialog([&](QFileDialog* dialog) {
            // The dialog opens at the start folder; the comparison adds "/" because Folder ends
            // with one.
            QCOMPARE(QDir(dialog->directory()).absolutePath() + "/", Folder);
            dialog->setDirectory(Dest);
            static_cast<QDialog*>(dialog)->accept();  // its own accept(): the choice taken
        });
        QVERIFY(BrowseFolder(nullptr, "フォルダの選択", QString(), folder));
        // The chosen folder comes back without a trailing "/".
        QCOMPARE(folder, Dest);
    }

    // A file that took the name meanwhile is never overwritten: the undo
    // fails with a box and the trashed file stays in the trash.
    void undoNeverOverwrites()
    {
        QVERIFY(Open("a.bmp"));
        window->Option().ConfirmDelete = false;
        Run(*window, "actDelete");
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        // A different file now holds the deleted file's name.
        TestFiles::Write(Folder + "a.bmp", "newcomer");
        Run(*window, "actUndo");
        QCOMPARE(Errors.size(), 1);
        QVERIFY2(Errors[0].contains(Folder + "a.bmp"), qPrintable(Errors[0]));
        QCOMPARE(TestFiles::Read(Folder + "a.bmp"), QByteArray("newcomer"));
        QVERIFY(QFileInfo::exists(Trash + "/files/a.bmp"));
        QVERIFY(QFileInfo::exists(Trash + "/info/a.bmp.trashinfo"));
    }

    void browsedFolderPaths()
    {
        // The root keeps its only "/", which is both its whole path and its trailing slash.
        QCOMPARE(BrowsedFolderPath("/"), QStringLiteral("/"));
        QCOMPARE(BrowsedFolderPath("/tmp/x/"), QStringLiteral("/tmp/x"));
        QCOMPARE(BrowsedFolderPath("/tmp/x"), QStringLiteral("/tmp/x"));
    }

private:
    // Answers the next modal file dialog once it is up.
    void AnswerDialog(std::function<void(QFileDialog*)> answer)
    {
        // Polls every 10 ms because the dialog is modal: the caller is blocked inside its exec(),
        // so the answer must come from the event loop; call this before the code that opens the
        // dialog.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, answer] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // deleteLater is deferred, so the timer outlives this lambda; stop keeps it from
                // firing again before then.
                timer->deleteLater();
                timer->stop();
                answer(dialog);
            }
        });
        timer->start(10);
    }

    void MakeBmp(const QString& path)
    {
        QImage picture(QSize(32, 24), QImage::Format_RGB32);
        // The hue comes from the path's hash, 0 to 359, so the files usually differ in content.
        picture.fill(QColor::fromHsv(int(qHash(path) % 360), 200, 200));
        QVERIFY(picture.save(path, "BMP"));
    }

    void Script(TfrmMain& window)
    {
        // Replaces the window's boxes and dialogs: each call is recorded, questions run the
        // OnQuestion hook and answer with Answer, and the caption argument is ignored.
        window.AskYesNo = [this](const QString& text, const QString&) {
            Questions << text;
            if (OnQuestion)
                OnQuestion();
            return Answer;
        };
        window.ShowError = [this](const QString& text, const QString&) { Errors << text; };
        // folder is in and out: its start value is recorded, then overwritten with ChosenFolder
        // unless that is empty.
        window.ChooseFolder = [this](const QString& prompt, QString& folder) {
            Prompts << prompt;
            StartFolders << folder;
            if (ChosenFolder.isEmpty())
                return false;
            folder = ChosenFolder;
            return true;
        };
        window.ChooseConflict = [this](const QString& name, bool folder) {
            Conflicts << name;
            ConflictFolders << folder;
            return ConflictChoice;
        };
    }

    // A window showing Folder + name, with the scripted boxes.
    bool Open(const QString& name)
    {
        window = std::make_unique<TfrmMain>(Ini);
        Script(*window);
        window->SetStartPath(Folder + name);
        window->show();
        // Waits until the window is exposed and the view shows name with its image; false if
        // either wait times out.
        return QTest::qWaitForWindowExposed(window.get()) && QTest::qWaitFor([&] {
                   return window->View() && window->View()->HasImage() && window->View()->CurrentName() == name;
               });
    }

    static void Run(TfrmMain& window, const char* action)
    {
        // Refreshes the actions' enabled state first, since a disabled QAction ignores trigger().
        window.UpdateActions();
        window.Actions().Find(QString::fromLatin1(action))->trigger();
    }

    std::unique_ptr<TfrmMain> window;
    QString Trash;
    QString Dest;
    // Recordings of every call the scripted window made, in order, read by the checks.
    QStringList Questions;
    QStringList Errors;
    QStringList Prompts;
    QStringList StartFolders;
    QStringList Conflicts;
    QList<bool> ConflictFolders;
    // Optional hook run inside AskYesNo while the question is pending.
    std::function<void()> OnQuestion;
    // Scripted answers; init sets them back to these values before each test.
    bool Answer = true;
    int ConflictChoice = 2;
    QString ChosenFolder;
};

QTEST_MAIN(FileOpsTest)
#include "fileops_qtest.moc"
