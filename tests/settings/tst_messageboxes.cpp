// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: what the real dialogs look like, and replacing them.

#include "tests/settings/FakeMessageBoxes.h"
#include "settings/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The parts of an answered box the tests compare. Buttons holds the button texts sorted, so the
// comparison does not hang on the order the platform's button layout gives them.
struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
};

// Once the modal box is up, records what it shows and presses `press`.
void AnswerNextBox(TSeenBox& seen, QMessageBox::StandardButton press)
{
    // With a zero delay the lambda runs from the event loop, which the modal dialog's own loop
    // keeps running, so it finds the box once it is shown. `seen` is captured by reference, and
    // each test reads it only after the modal call has returned.
    QTimer::singleShot(0, qApp, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(seen, press);  // not shown yet
            return;
        }
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.Buttons << button->text();
        // Sorted for the reason given at TSeenBox: Confirm's buttons compare as "&No", "&Yes"
        // whichever side each one sits on.
        seen.Buttons.sort();
        // The click ends the modal loop, and the pressed button becomes the result the wrapped
        // call returns.
        box->button(press)->click();
    });
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void warning()
    {
        TSeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        TQtMessageBoxes().Warning(nullptr, QStringLiteral("Keine Dateien gefunden"));
        QCOMPARE(seen.Title, QString("Warning"));
        QCOMPARE(seen.Text, QString("Keine Dateien gefunden"));
        QCOMPARE(seen.Icon, QMessageBox::Warning);
        QCOMPARE(seen.Buttons, QStringList{"OK"});
    }

    void confirm_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void confirm()
    {
        QFETCH(int, press);
        QFETCH(bool, expected);
        TSeenBox seen;
        // The button is stored as an int in the data table and turned back into a StandardButton
        // here.
        AnswerNextBox(seen, QMessageBox::StandardButton(press));
        QCOMPARE(TQtMessageBoxes().Confirm(nullptr, QStringLiteral("Show file x.xls ")), expected);
        QCOMPARE(seen.Title, QString("Confirm"));
        QCOMPARE(seen.Text, QString("Show file x.xls "));
        QCOMPARE(seen.Icon, QMessageBox::Question);
        QCOMPARE(seen.Buttons, (QStringList{"&No", "&Yes"}));
    }

    void error()
    {
        TSeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        TQtMessageBoxes().Error(nullptr, QStringLiteral("Localizer Error"), QStringLiteral("reason"));
        QCOMPARE(seen.Title, QString("Localizer Error"));
        QCOMPARE(seen.Text, QString("reason"));
        QCOMPARE(seen.Icon, QMessageBox::Critical);
        QCOMPARE(seen.Buttons, QStringList{"OK"});
    }

    void replacingTheBoxes()
    {
        // With no fake alive, MessageBoxes() hands out the real Qt implementation.
        QVERIFY(dynamic_cast<TQtMessageBoxes*>(&MessageBoxes()));
        {
            TFakeMessageBoxes outer;
            {
                // Fakes stack: the newest live one is what MessageBoxes() returns until it is
                // destroyed, and then the one before it comes back.
                TFakeMessageBoxes inner;
                inner.ConfirmAnswer = false;
                QCOMPARE(&MessageBoxes(), &inner);
                QCOMPARE(MessageBoxes().Confirm(nullptr, "q"), false);
                MessageBoxes().Warning(nullptr, "w");
                // Both calls are recorded in order: Confirm at index 0 and Warning at index 1,
                // with the title Warning gives its box.
                QCOMPARE(inner.Calls.size(), 2);
                QCOMPARE(inner.Calls[1].Title, QString("Warning"));
                QCOMPARE(inner.Calls[1].Text, QString("w"));
            }
            QCOMPARE(&MessageBoxes(), &outer);
            // Calls made while the inner fake was current reach only the inner one.
            QVERIFY(outer.Calls.isEmpty());
        }
        QVERIFY(dynamic_cast<TQtMessageBoxes*>(&MessageBoxes()));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
