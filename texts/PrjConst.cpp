// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/PrjConst.h"

#include <QCoreApplication>

namespace {

// Looks the German literal up, as source text, in the "PrjConst" context of the installed
// translators; with none that knows it, the German comes back unchanged. Because each text
// function calls this anew, a text fetched after SwitchTo is already in the new language.
QString Tr(const char* german)
{
    return QCoreApplication::translate("PrjConst", german);
}

} // namespace

QString SAnalysiereDuplikate() { return Tr("Analysiere Duplikate ... (noch %s)"); }
QString SDZeilenGelesenUn()
{
    // The fourth placeholder, %n, takes the seconds that FormatSummary has already formatted.
    // Translations must keep all five in this order, because SubstituteArgs fills them strictly
    // left to right.
    return Tr("%d Zeilen aus %d Dateien gelesen und %d Duplikate in %n s gefunden. %d Zeilen verglichen");
}
QString SErzeugteDateiSAnzeigen() { return Tr("Erzeugte Datei %s anzeigen"); }
QString SKeineDateienGefund() { return Tr("Keine Dateien gefunden"); }
QString SKeineDuplikateGefund() { return Tr("Keine Duplikate gefunden"); }
QString SLese() { return Tr("Lese: "); }
QString SSucheDateien() { return Tr("Suche Dateien..."); }
QString SVisualisiere() { return Tr("Visualisiere..."); }
QString SSpaltenfilterAufgehoben()
{
    return Tr("Spaltenfilter aufgehoben, damit das Duplikat in der Liste sichtbar ist: %s");
}

QString SEditorNichtGestartet() { return Tr("Der Editor konnte nicht gestartet werden: %s"); }
QString SDateiNichtGeoeffnet() { return Tr("Die Datei %s konnte nicht geöffnet werden."); }
QString SEditorEinstellung() { return Tr("Der Editor wird im Abschnitt [Config], Schlüssel Editor, von %s eingestellt."); }
QString SUngueltigeEndungen() { return Tr("Ungültige Dateiendungen \"%s\" (Beispiel: pas,pp,inc,lpr,dpr)"); }
// Starts with a space because it is appended directly after the cut line.
QString SZeileGekuerzt() { return Tr(" … [Zeile gekürzt: %d Zeichen]"); }
QString SSucheAbgebrochen() { return Tr("Suche abgebrochen"); }
QString SDateilisteZeileNennt() { return Tr("Zeile %d der Dateiliste %s nennt keine Datei und keinen Ordner: %s"); }
QString SStartmarkePasstNie() { return Tr("Die Startmarke \"%s\" enthält Leerzeichen oder Steuerzeichen (oder beginnt mit //); keine Zeile kann ihr gleichen"); }
QString SDateiNichtLesbar() { return Tr("Die Datei %s kann nicht gelesen werden."); }
QString SZuWenigSpeicher() { return Tr("Nicht genug Speicher für die Suche."); }
QString SBerichtGespeichert() { return Tr("Bericht gespeichert: %s"); }
QString SVerweisInsLeere() { return Tr("Verweis ins Leere, übergangen: %s"); }
// Both placeholders are %s, so the order of name and reason rests on the order of the arguments
// alone.
QString SAusgelassen() { return Tr("%s (%s), ausgelassen"); }
QString SUndWeitere() { return Tr("... und %d weitere"); }
QString SPfadNichtGefunden() { return Tr("Pfad nicht gefunden: %s"); }
QString SBinaerDatei() { return Tr("Die Datei %s enthält NUL-Bytes nahe am Anfang (binär?) und wurde bis zum ersten gelesen"); }
QString SFruehereErgebnisse() { return Tr("Frühere Ergebnisse: Suche in %s vom %s"); }
QString SAngezeigt() { return Tr("%d von %d angezeigt, gefiltert nach %s"); }
QString SArtGleich() { return Tr("gleich"); }
QString SArtUmbenannt() { return Tr("umbenannt"); }
QString SArtAehnlich() { return Tr("ähnlich"); }
// After SubstituteArgs with {"42"} this becomes "42 %": the %% turns into a single %.
QString SProzent() { return Tr("%d %%"); }
QString SUmbenannt() { return Tr("Umbenannt: %s"); }
// With {"12,34"} this gives "12,34 % dupliziert".
QString SDupliziert() { return Tr("%s %% dupliziert"); }
QString SBerichtImBrowserOeffnen() { return Tr("Bericht im Browser öffnen?"); }
QString SDateiFilter() { return Tr("Datei %s"); }
QString SProjektdatei() { return Tr("Projektdatei: %s"); }
QString SProjektdateiFehler() { return Tr("Fehler in der Projektdatei %s, Zeile %d: %s"); }
QString SProjektZeileUnlesbar() { return Tr("keine Zeile der Form [Abschnitt], Schlüssel = Wert oder ;Kommentar: \"%s\""); }
QString SProjektAbschnittUnbekannt() { return Tr("unbekannter Abschnitt [%s]; eine Projektdatei hat nur [Search]"); }
QString SProjektSchluesselVorAbschnitt() { return Tr("Schlüssel \"%s\" steht vor [Search]"); }
QString SProjektSchluesselUnbekannt() { return Tr("unbekannter Schlüssel \"%s\""); }
QString SProjektSchluesselDoppelt() { return Tr("Schlüssel \"%s\" steht zweimal (zuerst in Zeile %d)"); }
QString SProjektWertFalsch() { return Tr("Schlüssel \"%s\": \"%s\" ist kein gültiger Wert (erwartet: %s)"); }
QString SErwartetSchalter() { return Tr("0 oder 1"); }
QString SErwartetAnzahl() { return Tr("eine ganze Zahl von 0 bis 2147483647"); }
QString SErwartetProzent() { return Tr("eine Zahl von 0 bis 100"); }
QString SErwartetText() { return Tr("einen Wert, der nicht leer ist"); }
QString SErwartetEndungen() { return Tr("Dateiendungen durch Kommas getrennt, z. B. pas,pp,inc"); }

QString SAlsBekanntEingetragen() { return Tr("%d Blöcke als bekannt eingetragen in %s"); }
QString SBekannteDuplikate() { return Tr("%d bekannte Duplikate aus der Baseline"); }
QString SBaselineKenntKeines() { return Tr("Die Baseline kennt keines der %d gefundenen Duplikate: mit einer anderen Projektwurzel oder von einer anderen Art der Suche gemacht?"); }
QString SBaselineArtFalsch() { return Tr("Die Baseline-Datei %s stammt von einer Suche, die %s vergleicht; diese Suche vergleicht %s."); }
QString SVergleichtZeilen() { return Tr("Zeilen"); }
QString SVergleichtToken() { return Tr("Pascal-Token"); }
QString SBaselineIstBericht() { return Tr("Die Datei %s ist ein json-Bericht, keine Baseline-Datei: in sie wird nichts eingetragen."); }
QString SBaselineUnbrauchbar() { return Tr("Die Baseline-Datei ist nicht verwendbar: %s"); }
QString SDateiNichtGeschrieben() { return Tr("Die Datei %s konnte nicht geschrieben werden."); }
QString SGitNichtGelesen() { return Tr("Die Regeln von Git werden nicht angewandt, jede Datei wird durchsucht: %s"); }
QString SGitIgnoriert() { return Tr("%d von Git ignorierte Dateien und Ordner ausgelassen"); }

// One left-to-right pass over the format, copying characters and consuming args in order. No
// argument's own text is rescanned, so a "%s" inside an argument stays literal.
QString SubstituteArgs(const QString& format, const QStringList& args)
{
    QString result;
    // Only a capacity guess of about 16 characters per argument; the result grows past it if
    // needed.
    result.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A "%" as the last character has no kind after it and is copied as it stands.
        if (c != u'%' || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        const QChar kind = format.at(i + 1);
        // Skipping the second "%" keeps "%%s" from becoming an argument: "%%s" gives "%s".
        if (kind == u'%') {
            result += u'%';
            ++i;
        } else if ((kind == u's' || kind == u'd' || kind == u'n') && next < args.size()) {
            result += args.at(next++);
            ++i;
        } else {
            // An unknown kind such as "%x", or a placeholder with no argument left, keeps its "%".
            // The following letter is copied on the next pass.
            result += c;
        }
    }
    return result;
}

QString FormatSummary(const QLocale& locale, qint64 linesRead, int filesRead, int count,
                      qint64 elapsedMs, qint64 linesCompared)
{
    QLocale withGroups = locale;
    // Clears only OmitGroupSeparator and keeps the locale's other number options, so group
    // separators appear even when the caller's locale suppresses them.
    withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // 1500 ms becomes 1.5 and then "1,50" in German or "1.50" in English. Two decimals always,
    // with rounding left to QLocale.
    const QString seconds = withGroups.toString(static_cast<double>(elapsedMs) / 1000.0, 'f', 2);
    // The list order fixes which number lands in which placeholder of SDZeilenGelesenUn.
    return SubstituteArgs(SDZeilenGelesenUn(),
                          {withGroups.toString(linesRead), withGroups.toString(filesRead), withGroups.toString(count),
                           seconds, withGroups.toString(linesCompared)});
}
