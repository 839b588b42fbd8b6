// SPDX-License-Identifier: GPL-3.0-or-later
// The window layout store: lookup, file round trips, storing and restoring windows.

#include "tests/settings/TestFiles.h"

#include <optional>
#include "settings/IniFile.h"
#include "settings/LayoutClass.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <limits>
#include <memory>

namespace {

// A window "frmAnalyse" with a panel "pnlMemo" holding "pnlMemoTitle", and
// an unnamed child; no layout manager, so geometry is what we set.
struct TWindow {
    // The window owns its child widgets through Qt parenting, so Memo and MemoTitle are deleted
    // with it.
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    QWidget* Memo;
    QWidget* MemoTitle;

    // The name parameter lets a test build a window whose object name differs from the element
    // name it is stored under.
    explicit TWindow(const QString& name = QStringLiteral("frmAnalyse"))
    {
        Window->setObjectName(name);
        // These geometries are what storeForm expects back, and what a restore must leave alone
        // when an element is incomplete.
        Window->setGeometry(50, 60, 650, 531);
        Memo = new QWidget(Window.get());
        Memo->setObjectName(QStringLiteral("pnlMemo"));
        Memo->setGeometry(0, 294, 650, 204);
        MemoTitle = new QWidget(Memo);
        MemoTitle->setObjectName(QStringLiteral("pnlMemoTitle"));
        MemoTitle->setGeometry(1, 1, 648, 20);
        // An unnamed widget has an empty object name, so no element name can match it.
        new QWidget(Window.get());  // unnamed: never stored
    }
};

// An unset element, all four values -1, compares as QRect(-1, -1, -1, -1).
QRect Rect(const TLayoutElement* e)
{
    return QRect(e->Left, e->Top, e->Width, e->Height);
}

// Used for top-level windows, while child panels are compared through geometry().
QRect WindowRect(const QWidget* w)
{
    return QRect(w->x(), w->y(), w->width(), w->height());
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private:
    // init builds a fresh scratch settings file for each test function and cleanup drops it;
    // optional is needed because the object can be neither copied nor reassigned.
    std::optional<TScratchSettingsFile> m_settings;
    QString File() const { return m_settings->Name(); }

    // A window with the elements "frmAnalyse" and "frmAnalyse.pnlMemo" restored
    // from a settings file with this content.
    TWindow RestoredFrom(const QByteArray& settings)
    {
        WriteBytes(File(), settings);
        return Restored();
    }

    // The same from the settings file as it is.
    TWindow Restored()
    {
        // Only these two elements are known to the layout, so other keys in the file are not read.
        TLayout layout;
        layout.AddElement("frmAnalyse");
        layout.AddElement("frmAnalyse.pnlMemo");
        // LoadFromIni reads the program's settings file, which the scratch file has redirected to
        // the temporary folder.
        layout.LoadFromIni();
        TWindow w;
        layout.RestoreForm(w.Window.get());
        return w;
    }

private slots:
    void init() { m_settings.emplace(); }
    void cleanup() { m_settings.reset(); }

    // indexOfName adds five names; matching ignores case for ASCII letters only, so the "Ä" in
    // "frmÄnderung" must match exactly while the ASCII letters around it may differ in case.
    void indexOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << "frmAnalyse.pnlMemo" << 1;
        QTest::newRow("all capitals") << "FRMANALYSE.PNLMEMO" << 1;
        QTest::newRow("all small") << "frmanalyse" << 0;
        // frmEdit and FRMEDIT are equal when case is ignored, and the first added, index 2, wins.
        QTest::newRow("first of two equal names") << "frmEdit" << 2;
        QTest::newRow("non-ASCII exact") << "frmÄnderung" << 4;
        QTest::newRow("non-ASCII case differs") << "frmänderung" << -1;
        QTest::newRow("ASCII case differs beside non-ASCII") << "FRMÄNDERUNG" << 4;
        QTest::newRow("prefix only") << "frmAnalyse.pnl" << -1;
        QTest::newRow("missing") << "frmOther" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void indexOfName()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        TLayout layout;
        for (const char* n : {"frmAnalyse", "frmAnalyse.pnlMemo", "frmEdit", "FRMEDIT", "frmÄnderung"})
            layout.AddElement(QString::fromUtf8(n));
        QCOMPARE(layout.Elements().IndexOfName(name), expected);
        // FindElement returns a pointer into Elements() for the same index, or null when
        // IndexOfName gives -1.
        QCOMPARE(layout.FindElement(name), expected < 0 ? nullptr : &layout.Elements()[expected]);
    }

    void newElementsAreUnset()
    {
        TLayout layout;
        const TLayoutElement* e = layout.AddElement("frmAnalyse");
        QCOMPARE(Rect(e), QRect(-1, -1, -1, -1));
        QVERIFY(!TLayout::IsComplete(*e));
        layout.Clear();
        QCOMPARE(layout.Elements().Count(), 0);
        QCOMPARE(layout.FindElement("frmAnalyse"), nullptr);
    }

    // Complete means none of the four values is negative; zero counts as set, and a left of -20
    // makes the element incomplete.
    void isComplete_data()
    {
        QTest::addColumn<QRect>("values");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all set") << QRect(0, 0, 0, 0) << true;
        QTest::newRow("left negative") << QRect(-20, 0, 10, 10) << false;
        QTest::newRow("top negative") << QRect(0, -1, 10, 10) << false;
        QTest::newRow("width unset") << QRect(0, 0, -1, 10) << false;
        QTest::newRow("height unset") << QRect(0, 0, 10, -1) << false;
    }

    void isComplete()
    {
        QFETCH(QRect, values);
        QFETCH(bool, complete);
        TLayoutElement e("x");
        e.Left = values.x();
        e.Top = values.y();
        e.Width = values.width();
        e.Height = values.height();
        QCOMPARE(TLayout::IsComplete(e), complete);
    }

    // Section and key names match without case, "$14" is read as 20, and "abc" leaves the height
    // unset at -1; keys missing from the file also give -1.
    void loadFromIni()
    {
        WriteBytes(File(), "[LAYOUT]\n"
                           "FRMANALYSE.LEFT=10\nfrmanalyse.top=$14\nfrmAnalyse.Width=600\nfrmAnalyse.Height=abc\n"
                           "frmEdit.Left=1\n");
        TLayout layout;
        layout.AddElement("frmAnalyse");
        layout.AddElement("frmEdit");
        layout.AddElement("frmEdit.pnlSource");
        // After LoadFromIni this width is -1, so loading replaces all four values even when the
        // file has no key for them.
        layout.Elements()[2].Width = 77;  // loading overwrites all four values
        layout.LoadFromIni();
        QCOMPARE(Rect(layout.FindElement("frmAnalyse")), QRect(10, 20, 600, -1));
        QCOMPARE(Rect(layout.FindElement("frmEdit")), QRect(1, -1, -1, -1));
        QCOMPARE(Rect(layout.FindElement("frmEdit.pnlSource")), QRect(-1, -1, -1, -1));
    }

    // SaveToIni writes only values that are not negative: Left -20 is skipped, so the existing
    // Left=100 stays, and frmEdit adds nothing; new keys go after the section's last line, before
    // the blank line, and the foreign Font.Name key survives.
    void saveToIniWritesOnlyValuesSet()
    {
        const QByteArray before = "[Layout]\n"
                                  "frmAnalyse.Font.Name=MS Sans Serif\n"
                                  "frmAnalyse.Left=100\n"
                                  "\n"
                                  "[Config]\n"
                                  "MinLines=4\n";
        WriteBytes(File(), before);
        TLayout layout;
        TLayoutElement* window = layout.AddElement("frmAnalyse");
        window->Left = -20;  // on a monitor left of the primary one
        window->Top = 5;
        window->Width = 640;
        window->Height = 480;
        TLayoutElement* column = layout.AddElement("frmAnalyse.lvDupe.Columns[0]");
        column->Width = 120;
        layout.AddElement("frmEdit");  // nothing set
        layout.SaveToIni();
        QCOMPARE(ReadBytes(File()), QByteArray("[Layout]\n"
                                               "frmAnalyse.Font.Name=MS Sans Serif\n"
                                               "frmAnalyse.Left=100\n"
                                               "frmAnalyse.Top=5\n"
                                               "frmAnalyse.Width=640\n"
                                               "frmAnalyse.Height=480\n"
                                               "frmAnalyse.lvDupe.Columns[0].Width=120\n"
                                               "\n"
                                               "[Config]\n"
                                               "MinLines=4\n"));
    }

    // Elements nobody changes (such as the group view's columns) go back unchanged.
    void loadAndSaveKeepsTheFile()
    {
        // Columns[1] holds a hexadecimal value and Columns[2] an unset -1; after load and save
        // only the hexadecimal value changes, rewritten in decimal, while the -1 line stays
        // because an unset value is not written.
        const QByteArray content = "[Layout]\r\n"
                                   "frmAnalyse.tvDupe.Columns[0].Left=0\r\n"
                                   "frmAnalyse.tvDupe.Columns[0].Top=0\r\n"
                                   "frmAnalyse.tvDupe.Columns[0].Width=64\r\n"
                                   "frmAnalyse.tvDupe.Columns[0].Height=0\r\n"
                                   "frmAnalyse.tvDupe.Columns[1].Width=$40\r\n"
                                   "frmAnalyse.tvDupe.Columns[2].Width=-1\r\n";
        WriteBytes(File(), content);
        TLayout layout;
        for (int i = 0; i < 3; ++i)
            layout.AddElement(QStringLiteral("frmAnalyse.tvDupe.Columns[%1]").arg(i));
        layout.LoadFromIni();
        layout.SaveToIni();
        QCOMPARE(ReadBytes(File()), QByteArray(content).replace("=$40", "=64"));
    }

    void unwritableFileThrows()
    {
        TLayout layout;
        layout.AddElement("frmAnalyse")->Left = 1;
        // A folder that does not exist, so the write in SaveToIni has to fail; cleanup puts the
        // file name back.
        const QString name = QFileInfo(File()).absolutePath() + QStringLiteral("/missing/twinwatch.ini");
        SetSettingsFileNameForTesting(name);
        QString message;
        try {
            layout.SaveToIni();
        } catch (const TIniError& error) {
            message = QString::fromStdString(error.what());
        }
        QCOMPARE(message, QStringLiteral("Unable to write to ") + name);
    }

    // StoreForm finds components by object name anywhere below the window, so pnlMemoTitle inside
    // pnlMemo is found under "frmAnalyse.pnlMemoTitle"; an element with no matching widget stays
    // unset.
    void storeForm()
    {
        TWindow w;
        TLayout layout;
        layout.AddElement("frmAnalyse");
        layout.AddElement("frmAnalyse.pnlMemo");
        layout.AddElement("frmAnalyse.pnlMemoTitle");  // a nested component is owned by the window too
        layout.AddElement("frmAnalyse.lvDupe.Columns[0]");
        layout.StoreForm(w.Window.get());
        QCOMPARE(Rect(layout.FindElement("frmAnalyse")), QRect(50, 60, 650, 531));
        QCOMPARE(Rect(layout.FindElement("frmAnalyse.pnlMemo")), QRect(0, 294, 650, 204));
        QCOMPARE(Rect(layout.FindElement("frmAnalyse.pnlMemoTitle")), QRect(1, 1, 648, 20));
        QCOMPARE(Rect(layout.FindElement("frmAnalyse.lvDupe.Columns[0]")), QRect(-1, -1, -1, -1));
    }

    // Position and size come back together or not at all.
    void restoreFormAppliesOnlyCompleteElements()
    {
        // The window element has no Height, so the window keeps the geometry TWindow gave it,
        // while the complete panel element is applied.
        const TWindow w = RestoredFrom("[Layout]\n"
                                       "frmAnalyse.Left=10\nfrmAnalyse.Top=20\nfrmAnalyse.Width=300\n"
                                       "frmAnalyse.pnlMemo.Left=0\nfrmAnalyse.pnlMemo.Top=100\n"
                                       "frmAnalyse.pnlMemo.Width=300\nfrmAnalyse.pnlMemo.Height=50\n");
        QCOMPARE(WindowRect(w.Window.get()), QRect(50, 60, 650, 531));
        QCOMPARE(w.Memo->geometry(), QRect(0, 100, 300, 50));
    }

    // StoreForm keeps Left -20 in memory, but SaveToIni skips negative values, so the file keeps
    // its Left=30 and the restored window comes back at 30 with the other stored values.
    void storeSaveLoadRestore()
    {
        {
            TWindow w;
            w.Window->setGeometry(-20, 40, 500, 400);
            w.Memo->setGeometry(0, 200, 500, 150);
            TLayout layout;
            layout.AddElement("frmAnalyse");
            layout.AddElement("frmAnalyse.pnlMemo");
            WriteBytes(File(), "[Layout]\nfrmAnalyse.Left=30\n");
            layout.StoreForm(w.Window.get());
            QCOMPARE(layout.FindElement("frmAnalyse")->Left, -20);
            layout.SaveToIni();
        }
        const TWindow w = Restored();
        QCOMPARE(WindowRect(w.Window.get()), QRect(30, 40, 500, 400));  // the previous left
        QCOMPARE(w.Memo->geometry(), QRect(0, 200, 500, 150));
    }

    // A second comparison window is named "frmEdit_1" but stored as "frmEdit":
    // its components are looked up as "frmEdit_1.*" when storing, "frmEdit.*" when restoring.
    void windowNamedOtherThanItsElement()
    {
        TLayout layout;
        TLayoutElement* window = layout.AddElement("frmEdit");
        TLayoutElement* memo = layout.AddElement("frmEdit.pnlMemo");
        memo->Left = 1;
        memo->Top = 2;
        memo->Width = 30;
        memo->Height = 40;

        TWindow second(QStringLiteral("frmEdit_1"));
        // Because components are looked up as "frmEdit_1.*" when storing, there is no element for
        // the panel, so the memo element keeps its values.
        layout.StoreForm(second.Window.get(), QStringLiteral("frmEdit"));
        QCOMPARE(Rect(window), QRect(50, 60, 650, 531));
        QCOMPARE(Rect(memo), QRect(1, 2, 30, 40));

        window->Left = 5;
        // Restoring looks up "frmEdit.pnlMemo", so the memo values now reach the panel of the
        // second window.
        layout.RestoreForm(second.Window.get(), QStringLiteral("frmEdit"));
        QCOMPARE(WindowRect(second.Window.get()), QRect(5, 60, 650, 531));
        QCOMPARE(second.Memo->geometry(), QRect(1, 2, 30, 40));
    }

    // The available part of a screen that does not start at 0,0 (a second screen,
    // a panel at the top).
    void fitToScreen_data()
    {
        // Every row is fitted into the area at 100,50 of size 1000x700, which ends at x 1100 and y
        // 750.
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside") << QRect(200, 100, 600, 400) << QRect(200, 100, 600, 400);
        // The window ends past both edges, but its position lies inside the area, so it is left
        // where it is.
        QTest::newRow("sticks out, title bar in reach") << QRect(900, 600, 600, 400) << QRect(900, 600, 600, 400);
        // The width is cut to the area's 1000, and the left moves to 100 so the window fits.
        QTest::newRow("too wide") << QRect(300, 100, 5000, 400) << QRect(100, 100, 1000, 400);
        QTest::newRow("too high") << QRect(300, 100, 600, 99999999) << QRect(300, 50, 600, 700);
        QTest::newRow("left of the screen") << QRect(0, 100, 600, 400) << QRect(100, 100, 600, 400);
        QTest::newRow("above the screen") << QRect(200, 0, 600, 400) << QRect(200, 50, 600, 400);
        // A top far below the area moves the window up so it ends at the bottom edge: 750 - 400
        // gives 350.
        QTest::newRow("far below") << QRect(200, 99999999, 600, 400) << QRect(200, 350, 600, 400);
        // The left moves in so the window ends at the right edge, 1100 - 600 gives 500, and a
        // height of 5000 is cut to 700 with the top moved to 50.
        QTest::newRow("far right, too high") << QRect(99999999, 60, 600, 5000) << QRect(500, 50, 600, 700);
    }
    void fitToScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        TLayoutElement element;
        element.Left = stored.x();
        element.Top = stored.y();
        element.Width = stored.width();
        element.Height = stored.height();
        const TLayoutElement placed = FitToScreen(element, QRect(100, 50, 1000, 700));
        QCOMPARE(Rect(&placed), fitted);
    }

    // The largest values the settings file can hold are no reason to overflow.
    void fitToScreenTakesTheLargestValues()
    {
        TLayoutElement element;
        // Left plus Width, or Top plus Height, would overflow int if added directly; the expected
        // result is the whole area.
        element.Left = element.Top = element.Width = element.Height = std::numeric_limits<int>::max();
        const TLayoutElement fitted = FitToScreen(element, QRect(100, 50, 1000, 700));
        QCOMPARE(Rect(&fitted), QRect(100, 50, 1000, 700));
    }

    // Only a window is fitted to the screen; a component's geometry is its parent's affair.
    void restoreFormFitsTheWindowToItsScreen()
    {
        // The stored window is far larger than any screen and must come back as exactly the
        // available area; the panel's width of 3000 is applied unchanged.
        const TWindow w = RestoredFrom("[Layout]\n"
                                       "frmAnalyse.Left=0\nfrmAnalyse.Top=0\n"
                                       "frmAnalyse.Width=99999999\nfrmAnalyse.Height=99999999\n"
                                       "frmAnalyse.pnlMemo.Left=0\nfrmAnalyse.pnlMemo.Top=100\n"
                                       "frmAnalyse.pnlMemo.Width=3000\nfrmAnalyse.pnlMemo.Height=50\n");
        // The available area depends on the machine running the test, so the expectation is read
        // from the window's screen at run time.
        const QRect available = w.Window->screen()->availableGeometry();
        QCOMPARE(WindowRect(w.Window.get()), available);
        QCOMPARE(w.Memo->geometry(), QRect(0, 100, 3000, 50));
    }
};

// QTEST_MAIN creates the QApplication these widget tests need.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
