// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectOptions.h"

#include "reports/Baseline.h"
#include "texts/PrjConst.h"

#include <QFile>

#include <memory>

namespace {

QString FromEngineText(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QString ExpectedText(tw::TProjectValue expected)
{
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

QString ApplyProjectFile(tw::TSearchOptions& options)
{
    const std::optional<tw::TProjectSettings> project = tw::FindProjectSettings({options.Path}, options.UseFileList);
    if (!project)
        return {};
    tw::ApplyProjectSettings(*project, options);
    if (project->Baseline) {
        auto baseline = std::make_shared<tw::TBaseline>(tw::reports::LoadBaseline(*project->Baseline));
        tw::reports::CheckBaselineKind(*baseline, *project->Baseline, options.Form().Tokens());
        options.Baseline = std::move(baseline);
    }
    return FromEngineText(project->File);
}

QString ProjectFileErrorText(const tw::TProjectFileError& error)
{
    const QString key = FromEngineText(error.Key());
    const QString value = FromEngineText(error.Value());
    QString what;
    switch (error.Fault()) {
    case tw::TProjectFault::Malformed: what = SubstituteArgs(SProjektZeileUnlesbar(), {value}); break;
    case tw::TProjectFault::UnknownSection: what = SubstituteArgs(SProjektAbschnittUnbekannt(), {key}); break;
    case tw::TProjectFault::OutsideSection: what = SubstituteArgs(SProjektSchluesselVorAbschnitt(), {key}); break;
    case tw::TProjectFault::UnknownKey: what = SubstituteArgs(SProjektSchluesselUnbekannt(), {key}); break;
    case tw::TProjectFault::RepeatedKey:
        what = SubstituteArgs(SProjektSchluesselDoppelt(), {key, QString::number(error.FirstLine())});
        break;
    case tw::TProjectFault::BadValue:
        what = SubstituteArgs(SProjektWertFalsch(), {key, value, ExpectedText(error.Expected())});
        break;
    }
    return SubstituteArgs(SProjektdateiFehler(), {FromEngineText(error.File()), QString::number(error.Line()), what});
}
