// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: a small fixture with one duplicate pair, and a window
// brought to the front so that its shortcuts work.

#include "tests/settings/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Two files in `folder` (made if need be) that share one block of five lines: one pair.
inline void WriteOnePair(const QString& folder)
{
    const QByteArray block = "unit u;\ninterface\nimplementation\n  x1 := 1;\n  x2 := 2;\n  x3 := 3;\n  x4 := 4;\n  x5 := 5;\n";
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/a.pas"), block);
    WriteBytes(folder + QStringLiteral("/b.pas"), block);
}

// A unit whose lines after the marker line are the given statements.
inline QByteArray MarkedUnit(const QByteArray& marker, const QList<QByteArray>& statements)
{
    QByteArray text = "unit u;\ninterface\n" + marker + "\n";
    for (const QByteArray& statement : statements)
        text += "  " + statement + ";\n";
    return text;
}

// The program's arguments, in German or with the switch to English.
inline QStringList WindowArguments(bool english)
{
    return english ? QStringList{QStringLiteral("twinwatch"), QStringLiteral("/EN")}
                   : QStringList{QStringLiteral("twinwatch")};
}

// Shown and active, so that its shortcuts work.
inline bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// Starts a search as the Start button does (a click, or Return in the path box) and waits
// until the window has shown its end.
template <class Window, class Start>
inline bool SearchAndWait(Window& window, Start&& start, int timeoutMs = 60000)
{
    QSignalSpy finished(&window, &Window::SearchFinished);
    start();
    return finished.count() > 0 || finished.wait(timeoutMs);
}

template <class Window>
inline bool SearchAndWait(Window& window, int timeoutMs = 60000)
{
    return SearchAndWait(window, [&] { window.btnStartClick(); }, timeoutMs);
}
