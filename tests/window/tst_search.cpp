// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's search on its worker thread, on the offscreen platform: the same
// pairs and reports as twinwatch-cli, cancelling with the button and with Esc, and the
// window's events while a long search runs.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/StatusLabel.h"
#include "views/ResultGrid.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <optional>

namespace {

const QByteArray Marker = "\xC3\xA4nderung";

// What differs between two runs of the same search: the time it took.
QByteArray WithoutTimes(QByteArray report)
{
    QString text = QString::fromUtf8(report);
    text.replace(QRegularExpression(QStringLiteral("\"elapsed_ms\": \\d+")), QStringLiteral("\"elapsed_ms\": 0"));
    text.replace(QRegularExpression(QStringLiteral(" in [\\d.,]+ s\\. ")), QStringLiteral(" in 0 s. "));
    return text.toUtf8();
}

// Many different lines: compared without the index, every line against every other, this
// takes minutes.
void WriteLargeTree(const QString& folder)
{
    QDir().mkpath(folder);
    for (int f = 0; f < 60; ++f) {
        QByteArray text = "unit u;\nimplementation\n";
        for (int k = 0; k < 2000; ++k)
            text += "  v" + QByteArray::number(f) + "_" + QByteArray::number(k) + " := " + QByteArray::number(k) + ";\n";
        WriteBytes(folder + QStringLiteral("/f%1.pas").arg(f), text);
    }
}

} // namespace

class TSearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { settings.emplace(); }
    void cleanup() { settings.reset(); }

    // One tree through the window and through twinwatch-cli, from the same folder with the
    // same options: the marker "änderung" in the settings file and on the command line.
    void theWindowAndTheCliGiveTheSameReports()
    {
        QTemporaryDir src;
        const QList<QByteArray> shared{"s1 := 1", "s2 := 2", "s3 := 3", "s4 := 4", "s5 := 5"};
        WriteBytes(src.filePath(QStringLiteral("a.pas")), MarkedUnit(Marker, shared));
        WriteBytes(src.filePath(QStringLiteral("b.pas")), MarkedUnit(Marker, QList<QByteArray>{"b0 := 0"} + shared));
        WriteBytes(src.filePath(QStringLiteral("c.pas")), MarkedUnit(Marker, shared.mid(0, 4) + QList<QByteArray>{"c9"}));
        WriteBytes(settings->Name(), "[Config]\nStartLine=\xC3\xA4nderung\n");
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 2);

        QTemporaryDir out;
        for (const QString& format : {QStringLiteral("json"), QStringLiteral("sarif"), QStringLiteral("csv")}) {
            const QString desktop = out.filePath(QStringLiteral("desktop.") + format);
            const QString cli = out.filePath(QStringLiteral("cli.") + format);
            window.SaveReport(desktop);
            QProcess run;
            run.setWorkingDirectory(QDir::currentPath());
            run.start(QStringLiteral(TWINWATCH_CLI), {QStringLiteral("-q"), QStringLiteral("-s"),
                                                      QString::fromUtf8("\xC3\xA4nderung"), QStringLiteral("-f"), format,
                                                      QStringLiteral("-o"), cli, src.path()});
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            const QByteArray fromWindow = WithoutTimes(ReadBytes(desktop));
            QVERIFY2(fromWindow.contains("a.pas") && fromWindow.contains("c.pas"), fromWindow.constData());
            QCOMPARE(fromWindow, WithoutTimes(ReadBytes(cli)));
        }
    }

    // In a project (a git work tree with a project file that names a baseline and a
    // threshold), searched by its absolute path from another folder: the reports for CI
    // services name files from the root, the summary gives the threshold's verdict, and the
    // pairs the baseline knows, which the window keeps, are left out as twinwatch-cli
    // leaves them out.
    void theWindowAndTheCliGiveTheSameReportsInAProject()
    {
        QTemporaryDir root;
        QDir().mkpath(root.filePath(QStringLiteral(".git")));
        QDir().mkpath(root.filePath(QStringLiteral("ci")));
        WriteBytes(root.filePath(QStringLiteral(".twinwatch.ini")), "[Search]\nbaseline = ci/base.json\nthreshold = 5\n");
        const QString src = root.filePath(QStringLiteral("src"));
        WriteOnePair(src);
        const auto cli = [&](const QStringList& arguments) {
            QProcess run;
            run.setWorkingDirectory(QDir::currentPath());
            run.start(QStringLiteral(TWINWATCH_CLI), QStringList{QStringLiteral("-q")} + arguments + QStringList{src});
            return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        };
        // The baseline knows the pair of a.pas and b.pas; c.pas brings a new one.
        QCOMPARE(cli({QStringLiteral("--update-baseline"), QStringLiteral("-f"), QStringLiteral("json")}), 1);
        WriteBytes(src + QStringLiteral("/c.pas"), MarkedUnit("implementation", {"c1 := 1", "x1 := 1", "x2 := 2", "x3 := 3", "x4 := 4"}));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src);
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        QVERIFY(window.LastResult()->BaselineKnown.value_or(0) > 0);

        QTemporaryDir out;
        for (const QString& format : {QStringLiteral("sarif"), QStringLiteral("codeclimate"), QStringLiteral("cpd"),
                                      QStringLiteral("text"), QStringLiteral("markdown"), QStringLiteral("json")}) {
            const QString desktop = out.filePath(QStringLiteral("desktop.") + format);
            const QString fromCli = out.filePath(QStringLiteral("cli.") + format);
            window.SaveReport(desktop, tw::reports::ReportFormatNamed(format.toStdString()));
            QVERIFY(cli({QStringLiteral("-f"), format, QStringLiteral("-o"), fromCli}) >= 0);
            const QByteArray fromWindow = WithoutTimes(ReadBytes(desktop));
            QCOMPARE(fromWindow, WithoutTimes(ReadBytes(fromCli)));
            if (format == QStringLiteral("sarif"))
                QVERIFY2(fromWindow.contains("\"uri\": \"src/c.pas\""), fromWindow.constData());
            if (format == QStringLiteral("text"))
                QVERIFY2(fromWindow.contains("threshold 5.00 %: failed"), fromWindow.constData());
        }
    }

    void aLongSearchIsCancelledAndTheResultsStay_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("the button") << false;
    }
    void aLongSearchIsCancelledAndTheResultsStay()
    {
        QFETCH(bool, byEscape);
        QTemporaryDir src;
        WriteOnePair(src.filePath(QStringLiteral("small")));
        WriteLargeTree(src.filePath(QStringLiteral("large")));
        WriteBytes(settings->Name(), "[Config]\nIndexed=0\n");
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.filePath(QStringLiteral("small")));
        QVERIFY(SearchAndWait(window));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);

        window.PathBox()->SetValue(src.filePath(QStringLiteral("large")));
        QSignalSpy finished(&window, &TfrmAnalyse::SearchFinished);
        window.btnStartClick();
        QVERIFY(window.Running());
        QCOMPARE(window.StartButton()->text(), QStringLiteral("Abbrechen"));
        // The window goes on handling its events: the progress reaches the comparison.
        QTRY_VERIFY_WITH_TIMEOUT(window.StatusLabel()->text().startsWith(QStringLiteral("Analysiere Duplikate")), 20000);
        QVERIFY(window.Running());
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        if (byEscape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        // Well within this; the README gives the time measured.
        QVERIFY(finished.wait(10000));
        qInfo("idle %lld ms after the cancel", static_cast<long long>(sinceCancel.elapsed()));
        QVERIFY(!window.Running());
        QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Suche abgebrochen"));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        // The rows kept are those of the search before, and say so.
        QVERIFY(window.StaleLabel()->isVisible() && window.Grid()->Stale());
        QVERIFY(boxes.Calls.isEmpty());
        // Esc does nothing once no search runs.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
    }

    // Start, F5 or Return pressed again while a search runs leave it running; only the
    // button (now "Abbrechen") and Esc cancel it.
    void f5WhileASearchRunsDoesNotCancelIt()
    {
        QTemporaryDir src;
        WriteOnePair(src.filePath(QStringLiteral("pair")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.filePath(QStringLiteral("pair")));
        QVERIFY(SearchAndWait(window, [&] {
            QTest::keyClick(&window, Qt::Key_F5);
            QTest::keyClick(&window, Qt::Key_F5);
        }));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY(window.StatusLabel()->text().contains(QStringLiteral("1 Duplikate")));
    }

private:
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TSearchWindowTest)
#include "tst_search.moc"
