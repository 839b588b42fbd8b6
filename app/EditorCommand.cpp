#include "app/EditorCommand.h"

#include "settings/SettingsFile.h"

#include "texts/PrjConst.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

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
QString ExpandArgument(const QString& argument, const QString& fileName, const QString& line, bool& usedFile)
{
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
        if (c == u'%' && next == u'f') {
            result += fileName;
            usedFile = true;
            ++i;
        } else if (c == u'%' && next == u'l') {
            result += line;
            ++i;
        } else if (c == u'%' && next == u'%') {
            result += u'%';
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString SettingsHint()
{
    return SubstituteArgs(SEditorEinstellung(), {SettingsFileName()});
}

} // namespace

TEditorCall EditorCall(const QString& command, const QString& fileName, int line)
{
    TEditorCall call;
    const QStringList parts = SplitCommand(command);
    if (parts.isEmpty())
        return call;
    call.Program = parts.first();
    bool usedFile = false;
    const QString lineText = QString::number(line);
    for (qsizetype i = 1; i < parts.size(); ++i)
        call.Arguments.append(ExpandArgument(parts.at(i), fileName, lineText, usedFile));
    if (!usedFile)
        call.Arguments.append(fileName);
    return call;
}

void OpenInEditor(const QString& command, const QString& fileName, int line)
{
    if (command.trimmed().isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
            throw TEditorError(
                (SubstituteArgs(SDateiNichtGeoeffnet(), {fileName}) + QLatin1Char('\n') + SettingsHint()).toStdString());
        return;
    }
    const TEditorCall call = EditorCall(command, fileName, line);
    if (call.Program.isEmpty() || !QProcess::startDetached(call.Program, call.Arguments))
        throw TEditorError(
            (SubstituteArgs(SEditorNichtGestartet(), {command}) + QLatin1Char('\n') + SettingsHint()).toStdString());
}
