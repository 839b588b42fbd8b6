// SPDX-License-Identifier: GPL-3.0-or-later
// The path box of the main window as a user meets it, on the offscreen platform: its
// drop-down tree and history, the "..." dialog, and files dropped on the window.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/PathCombo.h"
#include "app/PathDialog.h"
#include "app/PathPopup.h"
#include "views/ResultGrid.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QCompleter>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <optional>

namespace {

// Makes the file's folder, with any missing parents, before writing, so a name several folders
// deep such as sub/file.pas can be written into an empty temporary folder.
void WriteText(const QString& name, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    WriteBytes(name, text);
}

// The names of the rows below `parent` of a view's model.
QStringList ChildNames(const QAbstractItemModel* model, const QModelIndex& parent)
{
    QStringList names;
    // Counts only the rows the model holds at the moment of the call, so the callers that wait for
    // a folder still being read wrap it in QTRY_COMPARE or QTRY_VERIFY.
    for (int row = 0; row < model->rowCount(parent); ++row)
        names.append(model->index(row, 0, parent).data().toString());
    // Sorted so that a comparison holds whatever order the view shows; dialogListsFoldersFirst
    // reads its rows unsorted for that reason.
    names.sort();
    return names;
}

} // namespace

// Each test function builds its own window and temporary folders, and the scratch settings file
// made in init is shared by the window and by the checks that read it back.
class TPathBoxTest : public QObject {
    Q_OBJECT

private slots:
    // A new scratch settings file for each test function and each data row; cleanup destroys it
    // once the test is done.
    void init() { settings.emplace(); }
    void cleanup() { settings.reset(); }

    // The tree opens at a file rather than a folder, and is then driven by mouse clicks alone: the
    // arrow, the home button, an expand button and a folder's name.
    void dropDownIsATreeFromTheRootOpenedAtThePath()
    {
        QTemporaryDir dir;
        WriteText(dir.filePath(QStringLiteral("sub/file.pas")), "x");
        // The empty folder inner gives sub exactly two children, one file and one folder, for the
        // comparison below.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sub/inner"))));
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(dir.filePath(QStringLiteral("sub/file.pas")));

        // The box's own arrow.
        TPathCombo* combo = window.PathBox()->ComboBox();
        // The point lies 6 pixels inside the right edge and half way down; for a box 200 by 24
        // pixels that is (194, 12).
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        TPathPopup* popup = window.PathBox()->Popup();
        QTRY_VERIFY(popup->isVisible());
        QTreeView* tree = popup->Tree();
        const QAbstractItemModel* model = tree->model();

        // From the computer's root, opened at the path, folders and files alike.
        QCOMPARE(model->rowCount(tree->rootIndex()), 1);
        // Persistent: the model sorts folders while they are read.
        const QPersistentModelIndex root = model->index(0, 0, tree->rootIndex());
        QCOMPARE(popup->PathAt(root), QStringLiteral("/"));
        QCOMPARE(popup->PathAt(tree->currentIndex()), dir.filePath(QStringLiteral("sub/file.pas")));
        // The folder holding the file, expected to be opened on the way to it.
        const QPersistentModelIndex sub = tree->currentIndex().parent();
        QVERIFY(tree->isExpanded(sub));
        QTRY_COMPARE(ChildNames(model, sub), QStringList({"file.pas", "inner"}));
        // The current row's centre lies inside the viewport, so the tree was scrolled to it and
        // not only selected.
        QVERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()).center()));

        // The folder filter is asked about every folder: none of the kernel's.
        QTRY_VERIFY(ChildNames(model, root).contains(QStringLiteral("usr")));
        // The QTRY on usr first waits until the root is read, so these absences are not checked
        // against a folder that is still empty.
        for (const char* virtualFolder : {"proc", "sys", "dev"})
            QVERIFY2(!ChildNames(model, root).contains(QLatin1String(virtualFolder)), virtualFolder);

        // The home folder at hand.
        QTest::mouseClick(popup->HomeButton(), Qt::LeftButton);
        // The home button moves the current row to the home folder and leaves the popup open.
        QCOMPARE(popup->PathAt(tree->currentIndex()), QDir::homePath());
        QVERIFY(popup->isVisible());

        // A click on a folder's expand button opens it, a click on its name chooses it.
        popup->ShowInTree(dir.filePath(QStringLiteral("sub")));
        const QPersistentModelIndex folder = tree->currentIndex();
        // Collapsed first, so the click below has to be what opens it.
        tree->collapse(folder);
        const QRect cell = tree->visualRect(folder);
        // The expand button sits in the indentation left of the cell: with cell.left() 60 and an
        // indentation of 20 the click lands at x 50.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() - tree->indentation() / 2, cell.center().y()));
        QVERIFY(tree->isExpanded(folder));
        QVERIFY(popup->isVisible());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!popup->isVisible());
        // A folder chosen in the tree ends in a slash.
        QCOMPARE(window.PathBox()->Text(), dir.filePath(QStringLiteral("sub")) + QLatin1Char('/'));
    }

    // Typed, a suggestion taken with Down and Return: the search runs on it and the box
    // keeps it (once left showing "/", which the next F5 would have searched).
    void aCompletionTakenByKeyboardStaysInTheBox()
    {
        QTemporaryDir dir;
        WriteOnePair(dir.filePath(QStringLiteral("lcl")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        // "/" first in the history is the value that must not come back into the box once the
        // suggestion is taken.
        window.PathBox()->SetHistory({QStringLiteral("/"), dir.filePath(QStringLiteral("other/"))});
        QLineEdit* edit = window.PathBox()->ComboBox()->lineEdit();
        edit->setFocus();
        // Empty, so the typed text is the whole path and not appended to the value already shown.
        edit->clear();
        QCompleter* completer = window.PathBox()->ComboBox()->completer();
        // Only a prefix of the folder lcl, so the suggestion offered is that folder.
        QTest::keyClicks(edit, dir.filePath(QStringLiteral("lc")));
        // The file system model reads folders as they are asked for, on a thread of its
        // own: the suggestion shows once the folder is read (as it would on the next key).
        QTRY_VERIFY_WITH_TIMEOUT((completer->complete(), completer->popup()->isVisible() && completer->completionCount() > 0),
                                 30000);
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        // Return on the suggestion is the action SearchAndWait runs, so the test expects it both
        // to take the text and to start the search.
        QVERIFY(SearchAndWait(window, [&] { QTest::keyClick(completer->popup(), Qt::Key_Return); }));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QTRY_COMPARE(window.PathBox()->Text(), dir.filePath(QStringLiteral("lcl")));
        // Events still queued after the search must not replace the text, so it is checked again
        // once they are handled.
        QCoreApplication::processEvents();
        QCOMPARE(window.PathBox()->Text(), dir.filePath(QStringLiteral("lcl")));
        // The history keeps the folder with a trailing slash although the box shows it without
        // one.
        QCOMPARE(window.PathBox()->History().first(), dir.filePath(QStringLiteral("lcl/")));
    }

    void lastTenSearchesAreOfferedAndKept()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        WriteOnePair(first);
        WriteOnePair(second);
        TFakeMessageBoxes boxes;
        {
            // The window lives in its own block, so it is destroyed before the settings file is
            // read: the history is expected on disk by then.
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            // Four searches of two folders: repeated entries are merged, so the history holds two,
            // the latest first.
            for (const QString& folder : {first, second, first, second}) {
                window.PathBox()->SetValue(folder);
                QVERIFY(SearchAndWait(window));
            }
            const QStringList expected = {second + u'/', first + u'/'};
            QCOMPARE(window.PathBox()->History(), expected);
            TPathCombo* combo = window.PathBox()->ComboBox();
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(0), expected[0]);
            // The items leave the typed text alone.
            QCOMPARE(window.PathBox()->Text(), second);
        }
        // No message box came up during any of the four searches.
        QVERIFY(boxes.Calls.isEmpty());
        // A section of its own, read back by another parser.
        QSettings file(settings->Name(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("History/Path1")).toString(), second + u'/');
        QCOMPARE(file.value(QStringLiteral("History/Path2")).toString(), first + u'/');
        // Two different folders make two entries and no third one.
        QVERIFY(!file.contains(QStringLiteral("History/Path3")));

        // The next start offers them on top of the drop-down.
        TfrmAnalyse again({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(again));
        again.PathBox()->ShowPopup();
        QListWidget* history = again.PathBox()->Popup()->HistoryList();
        QVERIFY(history->isVisible());
        QCOMPARE(history->count(), 2);
        // Row 0 is the newer search, second; row 1 the older one, first.
        QCOMPARE(history->item(1)->text(), first + u'/');
        QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, history->visualItemRect(history->item(1)).center());
        // A click on a history row closes the popup and puts that row's text into the box, slash
        // included.
        QVERIFY(!again.PathBox()->Popup()->isVisible());
        QCOMPARE(again.PathBox()->Text(), first + u'/');
    }

    // chosen is appended to the dialog's folder: a folder ends in a slash and a file does not;
    // with nothing selected or typed it is the folder shown, dir.path() + "/".
    void dialogTakesAFolderOrAFile_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("nothing selected: the folder shown") << "" << "" << "/";
        QTest::newRow("a folder selected: that folder") << "inner" << "" << "/inner/";
        QTest::newRow("a file selected: that file") << "file.pas" << "" << "/file.pas";
        QTest::newRow("a file typed") << "" << "file.pas" << "/file.pas";
        QTest::newRow("a folder typed") << "" << "inner" << "/inner/";
    }
    void dialogTakesAFolderOrAFile()
    {
        QFETCH(QString, select);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        WriteText(dir.filePath(QStringLiteral("file.pas")), "x");
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("inner"))));
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(dir.path());
        QTest::mouseClick(window.PathBox()->BrowseButton(), Qt::LeftButton);
        TPathDialog* dialog = window.PathBox()->Dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // The dialog's list and its name edit are looked up by object name, listView and
        // fileNameEdit.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list);
        QTRY_COMPARE(ChildNames(list->model(), list->rootIndex()), QStringList({"file.pas", "inner"}));
        // Clicks the one row whose text equals select, after the QTRY above has waited for the
        // rows to be read.
        if (!select.isEmpty()) {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                if (index.data().toString() == select)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            }
        }
        if (!typed.isEmpty())
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), typed);
        QVERIFY(dialog->OpenButton()->isEnabled());
        QTest::mouseClick(dialog->OpenButton(), Qt::LeftButton);
        // Dialog() is expected to return null once the dialog has closed.
        QTRY_VERIFY(!window.PathBox()->Dialog());
        // For the row "a folder selected" this is dir.path() + "/inner/".
        QCOMPARE(window.PathBox()->Text(), dir.path() + chosen);
    }

    void dialogOffersNoVirtualFolders()
    {
        // Opened at "/" with no parent window.
        TPathDialog dialog(QStringLiteral("/"), nullptr);
        dialog.show();
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QTRY_VERIFY(ChildNames(list->model(), list->rootIndex()).contains(QStringLiteral("usr")));
        for (const char* virtualFolder : {"proc", "sys", "dev"})
            QVERIFY2(!ChildNames(list->model(), list->rootIndex()).contains(QLatin1String(virtualFolder)), virtualFolder);
        // The folder shown can be taken as it is, although nothing is typed.
        QVERIFY(dialog.OpenButton()->isEnabled());
    }

    // Mixed case in both groups: folders come before files, and within a group b sorts before Z
    // and a.pas before B.pas, regardless of case.
    void dialogListsFoldersFirst()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.pas", "B.pas", "c.pas"})
            WriteBytes(dir.filePath(QLatin1String(name)), "x");
        for (const char* name : {"b", "Z"})
            QVERIFY(QDir(dir.path()).mkdir(QLatin1String(name)));
        TPathDialog dialog(dir.path(), nullptr);
        dialog.show();
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // Reads the rows in the order shown, unlike ChildNames, since that order is what is
        // tested.
        const auto shown = [list] {
            QStringList names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                names.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
            return names;
        };
        QTRY_COMPARE(shown(), QStringList({"b", "Z", "a.pas", "B.pas", "c.pas"}));
    }

    // taken says whether the drag is accepted and the box takes the path; a file that does not
    // exist and a web address are refused.
    void droppedFileOrFolderBecomesThePath_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("file") << "folder/a.pas" << true;
        QTest::newRow("missing file") << "folder/gone.pas" << false;
        QTest::newRow("web address") << "https://example.org/a.pas" << false;
    }
    void droppedFileOrFolderBecomesThePath()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        WriteOnePair(dir.filePath(QStringLiteral("folder")));
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        // A known value, to show that a refused drop leaves the box as it was.
        window.PathBox()->SetValue(QStringLiteral("/before"));
        // A web address stays as given; every other row becomes a local file URL inside the
        // temporary folder.
        const QUrl url = dropped.startsWith(QStringLiteral("https:")) ? QUrl(dropped) : QUrl::fromLocalFile(dir.filePath(dropped));
        QMimeData data;
        data.setUrls({url});
        data.setText(url.toString());
        const QPoint where = window.Grid()->geometry().center();

        QDragEnterEvent enter(where, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        // Acceptance of the drag is decided at the enter event.
        QCOMPARE(enter.isAccepted(), taken);
        QDropEvent drop(QPointF(where), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
        // The drop is sent even when the enter was refused, so a refused row also shows that the
        // drop alone does not change the box.
        QApplication::sendEvent(&window, &drop);
        // A dropped folder ends in a slash, a dropped file does not.
        const QString expected = dropped == QStringLiteral("folder") ? dir.filePath(dropped) + u'/' : dir.filePath(dropped);
        QCOMPARE(window.PathBox()->Text(), taken ? expected : QStringLiteral("/before"));
    }

private:
    // Optional so that it can be made in init and destroyed in cleanup instead of living as long
    // as the test object.
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TPathBoxTest)
#include "tst_pathbox.moc"
