// The options dialog behind the window menu, on the offscreen platform: what it shows
// and keeps, and how its settings reach a run and the settings file.
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "app/PathBox.h"
#include "app/StatusLabel.h"

#include "texts/Localizer.h"
#include "views/ResultGrid.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <optional>

namespace {

// Five lines of code without a marker line, as include files hold them.
QByteArray IncludeCode()
{
    QByteArray code;
    for (int k = 1; k <= 5; ++k)
        code += QByteArrayLiteral("  x") + QByteArray::number(k) + " := " + QByteArray::number(k) + ";\n";
    return code;
}

void WriteIn(const QTemporaryDir& dir, const QString& relative, const QByteArray& data)
{
    QDir(dir.path()).mkpath(QFileInfo(relative).path());
    WriteBytes(dir.filePath(relative), data);
}

QAction* MenuAction(TfrmAnalyse& window, const QString& name)
{
    for (QAction* action : window.WindowMenu()->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

} // namespace

class TOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { settings.emplace(); }
    void cleanup() { settings.reset(); }

    void optionsFromTheWindowMenuReachTheRunAndTheSettingsFile()
    {
        QTemporaryDir src;
        WriteIn(src, QStringLiteral("a.inc"), IncludeCode());
        WriteIn(src, QStringLiteral("sub/b.INC"), "{ header }\n" + IncludeCode());
        WriteIn(src, QStringLiteral("sub/__history/b.inc.~1~"), IncludeCode());
        WriteIn(src, QStringLiteral("sub/__history/c.inc"), IncludeCode());
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.RecurseBox()->setChecked(true);
        QVERIFY(SearchAndWait(window));
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Dateien gefunden")); // only .pas by default

        QAction* options = MenuAction(window, QStringLiteral("meOptions"));
        QVERIFY(options);
        QCOMPARE(options->text(), QStringLiteral("Optionen..."));
        QString shown;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->ExtensionsEdit()->text();
            dialog->ExtensionsEdit()->setText(QStringLiteral("pas, inc"));
            dialog->WholeFileBox()->setChecked(true);
            dialog->ExcludeEdit()->setText(QStringLiteral("**/__history/** ; backup/**"));
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        options->trigger();
        QCOMPARE(shown, QStringLiteral("pas"));
        QCOMPARE(window.Settings().Extensions, QStringLiteral("pas, inc"));
        QVERIFY(window.Settings().WholeFile);
        const QByteArray ini = ReadBytes(settings->Name());
        QVERIFY2(ini.contains("Extensions=pas, inc\n") && ini.contains("WholeFile=1\n")
                     && ini.contains("Exclude=**/__history/** ; backup/**\n"),
                 ini.constData());

        boxes.Calls.clear();
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        // The two include files, read from their first lines; the history copy left out.
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY2(window.StatusLabel()->text().startsWith(QStringLiteral("11 Zeilen aus 2 Dateien gelesen und 1 Duplikate")),
                 qPrintable(window.StatusLabel()->text()));

        // The next start brings the options back from the settings file.
        TfrmAnalyse next({QStringLiteral("twinwatch")});
        QCOMPARE(next.Settings().Extensions, QStringLiteral("pas, inc"));
        QVERIFY(next.Settings().WholeFile);
        QCOMPARE(next.Settings().Exclude, QStringLiteral("**/__history/** ; backup/**"));
    }

    void cancelKeepsTheSettings()
    {
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->WholeFileBox()->setChecked(true);
            dialog->Buttons()->button(QDialogButtonBox::Cancel)->click();
        });
        MenuAction(window, QStringLiteral("meOptions"))->trigger();
        QVERIFY(!window.Settings().WholeFile);
        QVERIFY(!QFile::exists(settings->Name()));
    }

    void extensionsThatNameNoEndingKeepTheDialogOpen()
    {
        TFakeMessageBoxes boxes;
        TfrmOptions dialog;
        TSettings values;
        dialog.SetOptions(values);
        dialog.show();
        for (const QString& typed :
             {QString(), QStringLiteral("pas,,pp"), QStringLiteral("src/*.pas"), QStringLiteral("pas pp")}) {
            dialog.ExtensionsEdit()->setText(typed);
            dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(boxes.Calls.last().Kind, QStringLiteral("Warning"));
            QCOMPARE(boxes.Calls.last().Text, QStringLiteral("Ungültige Dateiendungen \"%1\" (Beispiel: pas,pp,inc,lpr,dpr)").arg(typed));
        }
        dialog.ExtensionsEdit()->setText(QStringLiteral(" *.pas,.PP "));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.GetOptions(values);
        QCOMPARE(values.Extensions, QStringLiteral("*.pas,.PP"));
        QCOMPARE(boxes.Calls.size(), 4);
    }

    void englishTexts()
    {
        {
            TfrmAnalyse window({QStringLiteral("twinwatch"), QStringLiteral("/EN")});
            QCOMPARE(MenuAction(window, QStringLiteral("meOptions"))->text(), QStringLiteral("Options..."));
            TfrmOptions dialog(&window);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
            QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Read whole files (no start marker)"));
        }
        Localizer().Initialise();
        // A dialog that is open follows a switch of the language.
        TfrmOptions dialog;
        QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Ganze Dateien lesen (ohne Startmarke)"));
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Read whole files (no start marker)"));
        Localizer().Initialise();
    }

private:
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TOptionsTest)
#include "tst_options.moc"
