// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorCommand.h"

#include "settings/SettingsFile.h"

#include "texts/PrjConst.h"

#include "engine/Utf8.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QStringList SplitCommand(const QString& command)
{
    QStringList parts;
    QString part;
    bool inPart = false;
    QChar quote;
    for (const QChar c : command) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                part += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            inPart = true;
        } else if (c.isSpace()) {
            if (inPart)
                parts.append(part);
            part.clear();
            inPart = false;
        } else {
            part += c;
            inPart = true;
        }
    }
    if (inPart)
        parts.append(part);
    return parts;
}

// One pass over the argument, so that a "%l" inside the substituted file name stays as it is.
QByteArray ExpandArgument(const QString& argument, const QByteArray& fileName, const QByteArray& line, bool& usedFile)
{
    QByteArray result;
    QString text; // the command's own characters since the last placeholder
    const auto flush = [&] {
        result += QFile::encodeName(text);
        text.clear();
    };
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
        if (c == u'%' && next == u'f') {
            flush();
            result += fileName;
            usedFile = true;
            ++i;
        } else if (c == u'%' && next == u'l') {
            flush();
            result += line;
            ++i;
        } else if (c == u'%' && next == u'%') {
            text += u'%';
            ++i;
        } else {
            text += c;
        }
    }
    flush();
    return result;
}

// Starts Arguments[0] with the arguments as they are, searched on PATH, in a process of
// its own that the program does not wait for (the middle one of two forks ends at once).
// False, with errno set, when it could not be started.
bool StartDetached(const QList<QByteArray>& arguments)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    // The grandchild tells a failed exec through a pipe that closes on a good one.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = error;
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv.data());
            const int error = errno;
            const ssize_t written = ::write(report[1], &error, sizeof error);
            (void)written;
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            const ssize_t written = ::write(report[1], &error, sizeof error);
            (void)written;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == sizeof error) {
        errno = error;
        return false;
    }
    return true;
}

// A file name for a message: valid UTF-8 as it is, other bytes as \xHH.
QString DisplayName(const QByteArray& fileName)
{
    return QString::fromStdString(tw::EscapedName(fileName.toStdString()));
}

QString SettingsHint()
{
    return SubstituteArgs(SEditorEinstellung(), {SettingsFileName()});
}

} // namespace

TEditorCommandLine EditorCommandLine(const QString& command, const QByteArray& fileName, int line)
{
    TEditorCommandLine call;
    const QStringList parts = SplitCommand(command);
    if (parts.isEmpty())
        return call;
    call.Program = QFile::encodeName(parts.first());
    bool usedFile = false;
    const QByteArray lineText = QByteArray::number(line);
    for (qsizetype i = 1; i < parts.size(); ++i)
        call.Arguments.append(ExpandArgument(parts.at(i), fileName, lineText, usedFile));
    if (!usedFile)
        call.Arguments.append(fileName);
    return call;
}

TEditorCall EditorCall(const QString& command, const QString& fileName, int line)
{
    const TEditorCommandLine bytes = EditorCommandLine(command, QFile::encodeName(fileName), line);
    TEditorCall call;
    call.Program = QFile::decodeName(bytes.Program);
    for (const QByteArray& argument : bytes.Arguments)
        call.Arguments.append(QFile::decodeName(argument));
    return call;
}

void OpenInEditor(const QString& command, const QByteArray& fileName, int line)
{
    if (command.trimmed().isEmpty()) {
        // A name that is not UTF-8 has no URL that keeps its bytes: the desktop's opener
        // gets it as it is.
        const bool opened = fileName.isValidUtf8()
            ? QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(fileName)))
            : StartDetached({QByteArrayLiteral("xdg-open"), fileName});
        if (!opened)
            throw TEditorError((SubstituteArgs(SDateiNichtGeoeffnet(), {DisplayName(fileName)}) + QLatin1Char('\n')
                                + SettingsHint())
                                   .toStdString());
        return;
    }
    const TEditorCommandLine call = EditorCommandLine(command, fileName, line);
    QList<QByteArray> arguments{call.Program};
    arguments.append(call.Arguments);
    if (call.Program.isEmpty() || !StartDetached(arguments))
        throw TEditorError(
            (SubstituteArgs(SEditorNichtGestartet(), {command}) + QLatin1Char('\n') + SettingsHint()).toStdString());
}
