// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a source file in the user's editor at a line.
//
// The command comes from the settings file, section Config, key Editor:
//   Editor=code -g %f:%l
//   Editor=lazarus %f
//   Editor="/opt/my editor/edit" +%l %f
// It is split into arguments here and never handed to a shell: blanks separate
// arguments, a part in double or single quotes stays one argument (without
// its quotes). In every argument after the program, %f becomes the file
// name, %l the line and %% a single %; a command without %f gets the file
// name as its last argument. A file name therefore always stays within its
// argument, whatever characters it holds, and never changes what runs.
// Without a command, the desktop opens the file with its default application.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

struct TEditorCall {
    QString Program;
    QStringList Arguments;
};

// The same as the bytes the program gets: the command's text in the file system's
// encoding, the file name exactly as the file system holds it.
struct TEditorCommandLine {
    QByteArray Program;
    QList<QByteArray> Arguments;
};

// The program and arguments `command` runs for `fileName` (its bytes) at `line`; an
// empty Program when the command holds no program.
TEditorCommandLine EditorCommandLine(const QString& command, const QByteArray& fileName, int line);
// EditorCommandLine as text, for a file name given as text.
TEditorCall EditorCall(const QString& command, const QString& fileName, int line);

// The editor could not be started, or the desktop could not open the file.
class TEditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the editor of `command` on `fileName` (its bytes, handed over unchanged even
// when they are not UTF-8) at `line`, or asks the desktop to open the file when
// `command` is empty. Throws TEditorError naming the command (or the file) and the
// settings file when that fails.
void OpenInEditor(const QString& command, const QByteArray& fileName, int line);
