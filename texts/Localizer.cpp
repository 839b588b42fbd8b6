// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>

namespace {

// One entry per language the service knows. ShortName is the only field matched, by FindLanguage,
// and EnglishName only appears in SwitchTo's error texts.
struct TLanguage {
    quint16 Locale;
    const char* EnglishName;
    const char* NativeName;
    const char* ShortName;
};

// German is the language the windows are designed in; the others are translations.
constexpr std::array<TLanguage, 2> Languages{{
    {0x0407, "German", "Deutsch", "DE"},
    {0x0009, "English", "English", "EN"},
}};
// The language the texts are written in. Switching to it needs no translation file: SwitchTo hands
// it to Initialise.
constexpr const char* NativeLanguage = "DE";

// A case-sensitive linear search, so "en" or "De" finds nothing. The pointer returned points into
// the constant array and stays valid for the whole run.
const TLanguage* FindLanguage(const QString& shortName)
{
    for (const TLanguage& language : Languages) {
        if (shortName == QLatin1String(language.ShortName))
            return &language;
    }
    return nullptr;
}

} // namespace

// Sets German as current but installs nothing. Qt's own German texts arrive only once Initialise
// is called.
TLocalizer::TLocalizer(const QString& translationFolder)
    : m_folder(translationFolder), m_current(QLatin1String(NativeLanguage))
{
}

TLocalizer::~TLocalizer()
{
    // Takes every translator off the application before the members that own them are destroyed.
    RemoveTranslators();
}

void TLocalizer::RemoveTranslators()
{
    // The instance checks let this run when no application object exists, for example before it is
    // made or after it is gone. The translators are still deleted then.
    if (m_translator) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    for (const std::unique_ptr<QTranslator>& translator : m_platform)
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator.get());
    m_platform.clear();
}

void TLocalizer::Initialise()
{
    // Clearing first keeps repeated calls from stacking a second copy of each German translator.
    RemoveTranslators();
    m_current = QLatin1String(NativeLanguage);
    // Qt's own texts (file dialogs, Yes and No, the editor's menu) in German too, where
    // the system has them (Debian's qt6-translations-l10n and libqscintilla2-qt6-l10n);
    // without them those texts stay Qt's English.
    if (!QCoreApplication::instance())
        return;
    // A translator is kept only when it both loads and installs. A failed one is deleted at the
    // end of its pass, so a missing system file just leaves that part in English.
    for (const char* name : {"qtbase_de", "qscintilla_de"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLatin1String(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(translator.get()))
            m_platform.push_back(std::move(translator));
    }
}

bool TLocalizer::SwitchTo(const QString& shortName)
{
    // Cleared up front so a successful call leaves LastError() empty.
    m_lastError.clear();
    const TLanguage* language = FindLanguage(shortName);
    if (!language) {
        m_lastError = QStringLiteral("Unknown language \"%1\"").arg(shortName);
        return false;
    }
    // "DE" always succeeds, even without an application object, because Initialise needs none to
    // reset the state.
    if (shortName == QLatin1String(NativeLanguage)) {
        Initialise();
        return true;
    }
    if (!QCoreApplication::instance()) {
        m_lastError = QStringLiteral("No application object to install the %1 texts on")
                          .arg(QLatin1String(language->EnglishName));
        return false;
    }

    // "EN" gives "twinwatch_en". QTranslator::load appends ".qm" when looking in m_folder.
    const QString baseName = QStringLiteral("twinwatch_") + shortName.toLower();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(baseName, m_folder)) {
        m_lastError = QStringLiteral("Unable to load the %1 texts from %2")
                          .arg(QLatin1String(language->EnglishName),
                               QDir(m_folder).filePath(baseName + QStringLiteral(".qm")));
        return false;
    }

    // The old translators go only after the new file has loaded, so an unknown name or a missing
    // file leaves the previous language in place. Qt's German texts are removed here too.
    RemoveTranslators();
    if (!QCoreApplication::installTranslator(translator.get())) {
        m_lastError = QStringLiteral("Unable to install the %1 texts")
                          .arg(QLatin1String(language->EnglishName));
        return false;
    }
    // The member takes ownership only after a successful install; on any earlier return the local
    // pointer deletes the translator.
    m_translator = std::move(translator);
    m_current = shortName;
    return true;
}

QLocale TLocalizer::Locale() const
{
    // Follows m_current only, never the system locale: anything other than "DE" gives the United
    // States' form.
    return m_current == QLatin1String(NativeLanguage) ? QLocale(QLocale::German, QLocale::Germany)
                                                      : QLocale(QLocale::English, QLocale::UnitedStates);
}

bool TLocalizer::WantsEnglish(const QStringList& arguments)
{
    // {"prog", "/EN"} and {"prog", "x/ENy"} give true. {"prog", "/en"}, {"prog"} and {"prog", "a",
    // "/EN"} give false.
    return arguments.size() > 1 && arguments.at(1).contains(QLatin1String("/EN"), Qt::CaseSensitive);
}

TLocalizer& Localizer()
{
    // Built on first call and destroyed at program exit, possibly after the application object.
    // RemoveTranslators allows for that.
    static TLocalizer localizer;
    return localizer;
}
