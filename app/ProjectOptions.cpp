// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectOptions.h"

#include "app/ProjectBaseline.h"
#include "texts/PrjConst.h"

#include <QFile>

#include <filesystem>

namespace {

QString FromEngineText(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QString ExpectedText(tw::TProjectValue expected)
{
    // The switch names every value; the empty text after it only covers a value outside them.
    switch (expected) {
    case tw::TProjectValue::Switch: return SErwartetSchalter();
    case tw::TProjectValue::Count: return SErwartetAnzahl();
    case tw::TProjectValue::Percent: return SErwartetProzent();
    case tw::TProjectValue::Text: return SErwartetText();
    case tw::TProjectValue::Extensions: return SErwartetEndungen();
    }
    return {};
}

} // namespace

TRunProject ApplyProjectFile(tw::TSearchOptions& options)
{
    // This reads the project file now, and its exceptions reach the caller unchanged.
    const TSearchProject search = SearchProject(options);
    const std::optional<tw::TProjectSettings>& project = search.Settings;
    TRunProject run;
    run.Root = search.Root;
    if (project) {
        // Without a project file, File stays empty and Threshold and Gitignore stay unset, so the
        // caller keeps its own values.
        tw::ApplyProjectSettings(*project, options);
        run.File = FromEngineText(project->File);
        run.Threshold = project->Threshold;
        run.Gitignore = project->Gitignore;
    }
    // A baseline file still to be made ("Als bekannt markieren" makes it) knows nothing yet.
    std::error_code error;
    // The project settings were applied first, so Form() reports the kind of search the project
    // asks for, and that is the kind the baseline must match.
    if (std::filesystem::exists(search.BaselineFile, error))
        options.Baseline = LoadProjectBaseline(search.BaselineFile, options.Form().Tokens(), run.Root);
    return run;
}

QString ProjectFileErrorText(const tw::TProjectFileError& error)
{
    const QString key = FromEngineText(error.Key());
    const QString value = FromEngineText(error.Value());
    QString what;
    switch (error.Fault()) {
    // A section or key fault quotes the key, while an unreadable line quotes the line itself
    // through Value().
    case tw::TProjectFault::Malformed: what = SubstituteArgs(SProjektZeileUnlesbar(), {value}); break;
    case tw::TProjectFault::UnknownSection: what = SubstituteArgs(SProjektAbschnittUnbekannt(), {key}); break;
    case tw::TProjectFault::OutsideSection: what = SubstituteArgs(SProjektSchluesselVorAbschnitt(), {key}); break;
    case tw::TProjectFault::UnknownKey: what = SubstituteArgs(SProjektSchluesselUnbekannt(), {key}); break;
    case tw::TProjectFault::RepeatedKey:
        // For a repeated key, the message names the line of its first appearance; Line() gives the
        // repetition.
        what = SubstituteArgs(SProjektSchluesselDoppelt(), {key, QString::number(error.FirstLine())});
        break;
    case tw::TProjectFault::BadValue:
        what = SubstituteArgs(SProjektWertFalsch(), {key, value, ExpectedText(error.Expected())});
        break;
    }
    // The fault's own text is wrapped in the general message with the file and its line number.
    return SubstituteArgs(SProjektdateiFehler(), {FromEngineText(error.File()), QString::number(error.Line()), what});
}
