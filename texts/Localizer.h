// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language service.
//
// The program is German; an English translation (twinwatch_en.ts, compiled
// into the resource :/i18n/twinwatch_en.qm) is built in. The service knows
// the two languages, starts in German and can switch to English once, when
// the command line asks for it. It neither remembers the choice nor switches
// back on its own.
//
// Switching installs a QTranslator on the application; from then on
// PrjConst.h and FormTexts.h deliver English, and Qt sends
// QEvent::LanguageChange to every open widget so that windows already built
// can set their captions again.
//
// This library shows no message boxes: a failed switch returns false and
// leaves the reason in LastError(). The desktop program shows it in the
// "Localizer Error" box (see app/Language.h).

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

class TLocalizer {
public:
    // Folder that holds the built-in translations (a Qt resource folder).
    static inline const QString DefaultTranslationFolder = QStringLiteral(":/i18n");

    // `translationFolder` is where twinwatch_<short name in lower case>.qm files
    // are looked up; tests point it elsewhere to simulate a missing translation.
    explicit TLocalizer(const QString& translationFolder = DefaultTranslationFolder);
    ~TLocalizer();
    TLocalizer(const TLocalizer&) = delete;
    TLocalizer& operator=(const TLocalizer&) = delete;

    // Makes German the current language (removes a translation this object
    // installed), Qt's and QScintilla's own texts included where the system has
    // their German translations.
    void Initialise();

    // Makes the language with the given short name ("EN", or "DE" for German)
    // the current one. Returns false, with the reason in LastError(), when the
    // name is unknown, its texts cannot be loaded or there is no application
    // object to install them on; the current language then stays as it was.
    bool SwitchTo(const QString& shortName);

    // Short name of the current language: "DE" or "EN".
    QString CurrentLanguage() const { return m_current; }
    // How the current language writes numbers, dates and times: Germany's or the
    // United States' form, whatever the system's locale.
    QLocale Locale() const;

    // Reason of the last failed SwitchTo(), empty after a successful one.
    QString LastError() const { return m_lastError; }

    // True when the first command-line argument (arguments[1], after the
    // program name) contains "/EN"; case-sensitive, other arguments are not
    // looked at. Pass the command line as the user gave it: QCoreApplication::arguments()
    // lacks the options Qt took for itself (twinwatch -reverse /EN stays German).
    static bool WantsEnglish(const QStringList& arguments);

private:
    void RemoveTranslators();

    QString m_folder;
    QString m_current;
    QString m_lastError;
    std::unique_ptr<QTranslator> m_translator;
    std::vector<std::unique_ptr<QTranslator>> m_platform; // Qt's and QScintilla's German
};

// The program's language service.
TLocalizer& Localizer();
