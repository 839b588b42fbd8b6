// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "engine/Search.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QFile>

#include <algorithm>

namespace {

const QString Config = QStringLiteral("Config");
const QString Layout = QStringLiteral("Layout");
const QString FontNameKey = QStringLiteral("frmAnalyse.Font.Name");
const QString FontSizeKey = QStringLiteral("frmAnalyse.Font.Size");
const QString History = QStringLiteral("History");

// HistoryKey(3) gives "Path3"; the history uses keys Path1 to Path10.
QString HistoryKey(int n)
{
    return QStringLiteral("Path%1").arg(n);
}

} // namespace

void LoadSettings(TSettings& settings, const QString& defaultPath, const QString& defaultFontName,
                  int defaultFontSize)
{
    // Every default except those for the path and font comes from a default TSettings, so the
    // defaults live only in the struct.
    const TSettings defaults;
    // The file is opened once, and every value below is read from that one copy.
    const TIniFile ini(SettingsFileName());
    settings.Path = ini.ReadString(Config, QStringLiteral("Path"), defaultPath);
    // Upper-cased as the search compares lines (by the engine's byte table), so that the
    // file shows the marker as it is used.
    settings.StartLine = QFile::decodeName(QByteArray::fromStdString(tw::SearchMarker(
        QFile::encodeName(ini.ReadString(Config, QStringLiteral("StartLine"), defaults.StartLine)).toStdString())));
    // Values below 4 are raised to it, so MinLines=2 loads as 4.
    settings.MinLines = std::max(ini.ReadInteger(Config, QStringLiteral("MinLines"), defaults.MinLines), 4);
    settings.Indexed = ini.ReadBool(Config, QStringLiteral("Indexed"), defaults.Indexed);
    settings.Recurse = ini.ReadBool(Config, QStringLiteral("Recurse"), defaults.Recurse);
    settings.UiStyle = ini.ReadInteger(Config, QStringLiteral("UiStyle"), defaults.UiStyle);
    settings.NativeStyle = ini.ReadBool(Config, QStringLiteral("NativeStyle"), defaults.NativeStyle);
    settings.UseFileList = ini.ReadBool(Config, QStringLiteral("UseFileList"), defaults.UseFileList);
    settings.Extensions = ini.ReadString(Config, QStringLiteral("Extensions"), defaults.Extensions);
    settings.WholeFile = ini.ReadBool(Config, QStringLiteral("WholeFile"), defaults.WholeFile);
    settings.Exclude = ini.ReadString(Config, QStringLiteral("Exclude"), defaults.Exclude);
    settings.SkipComments = ini.ReadBool(Config, QStringLiteral("SkipComments"), defaults.SkipComments);
    settings.IgnoreIdentifiers = ini.ReadBool(Config, QStringLiteral("IgnoreIdentifiers"), defaults.IgnoreIdentifiers);
    settings.IgnoreLiterals = ini.ReadBool(Config, QStringLiteral("IgnoreLiterals"), defaults.IgnoreLiterals);
    // Negative gaps load as 0, so MaxGapLines=-3 gives 0.
    settings.MaxGapLines = std::max(ini.ReadInteger(Config, QStringLiteral("MaxGapLines"), defaults.MaxGapLines), 0);
    // Every negative count means the default; one spelling of it is written back.
    settings.MinTokens = std::max(ini.ReadInteger(Config, QStringLiteral("MinTokens"), defaults.MinTokens), -1);
    settings.EveryRun = ini.ReadBool(Config, QStringLiteral("EveryRun"), defaults.EveryRun);
    settings.Gitignore = ini.ReadBool(Config, QStringLiteral("Gitignore"), defaults.Gitignore);
    settings.ShowKnown = ini.ReadBool(Config, QStringLiteral("ShowKnown"), defaults.ShowKnown);
    settings.FontName = ini.ReadString(Layout, FontNameKey, defaultFontName);
    // Both font defaults are the caller's, so a file without them keeps the window's current font.
    settings.FontSize = ini.ReadInteger(Layout, FontSizeKey, defaultFontSize);
    // Read back to front, so that a path the file holds twice keeps its first place.
    settings.History.clear();
    // With Path1=a, Path2=b and Path3=a, this loop gives [a] at n=3, [b,a] at n=2 and [a,b] at
    // n=1. Empty keys are skipped, so gaps in the numbering close up.
    for (int n = MaxHistory; n >= 1; --n) {
        const QString path = ini.ReadString(History, HistoryKey(n), QString());
        if (!path.isEmpty())
            settings.History = AddToHistory(settings.History, path);
    }
}

QStringList AddToHistory(const QStringList& history, const QString& path)
{
    // For history [b,a,c] and path a, the result is [a,b,c]. Every earlier copy of the path is
    // dropped, and the list stops at MaxHistory entries.
    QStringList result{path};
    for (const QString& earlier : history)
        if (earlier != path && result.size() < MaxHistory)
            result.append(earlier);
    return result;
}

void SaveSettings(const TSettings& settings)
{
    // The writes below change the copy held by TIniFile; only UpdateFile puts them on disk, all at
    // once.
    TIniFile ini(SettingsFileName());
    ini.WriteString(Config, QStringLiteral("Path"), settings.Path);
    ini.WriteString(Config, QStringLiteral("StartLine"), settings.StartLine);
    ini.WriteInteger(Config, QStringLiteral("MinLines"), settings.MinLines);
    ini.WriteBool(Config, QStringLiteral("Indexed"), settings.Indexed);
    ini.WriteBool(Config, QStringLiteral("Recurse"), settings.Recurse);
    ini.WriteBool(Config, QStringLiteral("UseFileList"), settings.UseFileList);
    ini.WriteString(Config, QStringLiteral("Extensions"), settings.Extensions);
    ini.WriteBool(Config, QStringLiteral("WholeFile"), settings.WholeFile);
    ini.WriteString(Config, QStringLiteral("Exclude"), settings.Exclude);
    ini.WriteBool(Config, QStringLiteral("SkipComments"), settings.SkipComments);
    ini.WriteBool(Config, QStringLiteral("IgnoreIdentifiers"), settings.IgnoreIdentifiers);
    ini.WriteBool(Config, QStringLiteral("IgnoreLiterals"), settings.IgnoreLiterals);
    ini.WriteInteger(Config, QStringLiteral("MaxGapLines"), settings.MaxGapLines);
    ini.WriteInteger(Config, QStringLiteral("MinTokens"), settings.MinTokens);
    ini.WriteBool(Config, QStringLiteral("EveryRun"), settings.EveryRun);
    ini.WriteBool(Config, QStringLiteral("Gitignore"), settings.Gitignore);
    ini.WriteBool(Config, QStringLiteral("ShowKnown"), settings.ShowKnown);
    ini.WriteString(Layout, FontNameKey, settings.FontName);
    ini.WriteInteger(Layout, FontSizeKey, settings.FontSize);
    // The file keeps every key once written: places the history no longer fills are emptied.
    for (int n = 1; n <= MaxHistory; ++n) {
        // Places past the history's length are emptied only if the file already has them, so a
        // file that never held Path7 does not gain an empty one.
        if (n <= settings.History.size())
            ini.WriteString(History, HistoryKey(n), settings.History.at(n - 1));
        else if (ini.ValueExists(History, HistoryKey(n)))
            ini.WriteString(History, HistoryKey(n), QString());
    }
    // This is the single write of the file, and where TIniError can come from.
    ini.UpdateFile();
}

QString LoadEditorCommand()
{
    // A new TIniFile is opened on each call, so the current contents of the file are read every
    // time.
    return TIniFile(SettingsFileName()).ReadString(Config, QStringLiteral("Editor"), QString());
}
