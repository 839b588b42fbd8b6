<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of Twinwatch. Maintained by hand: the build only runs lrelease on it.
     Source = German text, comment = control name (see FormTexts.h). -->
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>PrjConst</name>
    <message>
        <source>Analysiere Duplikate ... (noch %s)</source>
        <translation>Analyzing Duplicates ... (%s left)</translation>
    </message>
    <message>
        <source>%d Zeilen aus %d Dateien gelesen und %d Duplikate in %n s gefunden. %d Zeilen verglichen</source>
        <translation>Read %d lines in %d files and found %d duplicates in %n s. Compared %d lines</translation>
    </message>
    <message>
        <source>Erzeugte Datei %s anzeigen</source>
        <translation>Show file %s </translation>
    </message>
    <message>
        <source>Keine Dateien gefunden</source>
        <translation>No files found</translation>
    </message>
    <message>
        <source>Keine Duplikate gefunden</source>
        <translation>No Duplicates found</translation>
    </message>
    <message>
        <source>Lese: </source>
        <translation>Reading: </translation>
    </message>
    <message>
        <source>Suche Dateien...</source>
        <translation>Searching files...</translation>
    </message>
    <message>
        <source>Visualisiere...</source>
        <translation>Visualizing...</translation>
    </message>
    <message>
        <source>Spaltenfilter aufgehoben, damit das Duplikat in der Liste sichtbar ist: %s</source>
        <translation>Column filter removed so that the duplicate shows in the list: %s</translation>
    </message>
    <message>
        <source>Der Editor konnte nicht gestartet werden: %s</source>
        <translation>Unable to start the editor: %s</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht geöffnet werden.</source>
        <translation>Unable to open the file %s.</translation>
    </message>
    <message>
        <source>Der Editor wird im Abschnitt [Config], Schlüssel Editor, von %s eingestellt.</source>
        <translation>The editor is set in section [Config], key Editor, of %s.</translation>
    </message>
    <message>
        <source>Ungültige Dateiendungen &quot;%s&quot; (Beispiel: pas,pp,inc,lpr,dpr)</source>
        <translation>Invalid file extensions &quot;%s&quot; (example: pas,pp,inc,lpr,dpr)</translation>
    </message>
    <message>
        <source> … [Zeile gekürzt: %d Zeichen]</source>
        <translation> … [line cut: %d characters]</translation>
    </message>
    <message>
        <source>Suche abgebrochen</source>
        <translation>Search cancelled</translation>
    </message>
    <message>
        <source>Zeile %d der Dateiliste %s nennt keine Datei und keinen Ordner: %s</source>
        <translation>Line %d of the file list %s names no file or folder: %s</translation>
    </message>
    <message>
        <source>Die Startmarke &quot;%s&quot; enthält Leerzeichen oder Steuerzeichen (oder beginnt mit //); keine Zeile kann ihr gleichen</source>
        <translation>The start marker &quot;%s&quot; holds blanks or control characters (or starts with //); no line can ever match it</translation>
    </message>
    <message>
        <source>Die Datei %s kann nicht gelesen werden.</source>
        <translation>The file %s cannot be read.</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Suche.</source>
        <translation>Not enough memory for the search.</translation>
    </message>
    <message>
        <source>Bericht gespeichert: %s</source>
        <translation>Report saved: %s</translation>
    </message>
    <message>
        <source>Verweis ins Leere, übergangen: %s</source>
        <translation>Link to nothing, passed over: %s</translation>
    </message>
    <message>
        <source>%s (%s), ausgelassen</source>
        <translation>%s (%s), left out</translation>
    </message>
    <message>
        <source>... und %d weitere</source>
        <translation>... and %d more</translation>
    </message>
    <message>
        <source>Pfad nicht gefunden: %s</source>
        <translation>Path not found: %s</translation>
    </message>
    <message>
        <source>Die Datei %s enthält NUL-Bytes nahe am Anfang (binär?) und wurde bis zum ersten gelesen</source>
        <translation>The file %s holds NUL bytes near its start (binary?) and was read up to the first</translation>
    </message>
    <message>
        <source>Frühere Ergebnisse: Suche in %s vom %s</source>
        <translation>Earlier results: search in %s at %s</translation>
    </message>
    <message>
        <source>%d von %d angezeigt, gefiltert nach %s</source>
        <translation>%d of %d shown, filtered by %s</translation>
    </message>
    <message>
        <source>gleich</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>umbenannt</source>
        <translation>renamed</translation>
    </message>
    <message>
        <source>ähnlich</source>
        <translation>similar</translation>
    </message>
    <message>
        <source>%d %%</source>
        <translation>%d%%</translation>
    </message>
    <message>
        <source>Umbenannt: %s</source>
        <translation>Renamed: %s</translation>
    </message>
    <message>
        <source>%s %% dupliziert</source>
        <translation>%s %% duplicated</translation>
    </message>
    <message>
        <source>Bericht im Browser öffnen?</source>
        <translation>Open the report in the browser?</translation>
    </message>
    <message>
        <source>Datei %s</source>
        <translation>file %s</translation>
    </message>
    <message>
        <source>Projektdatei: %s</source>
        <translation>Project file: %s</translation>
    </message>
    <message>
        <source>Fehler in der Projektdatei %s, Zeile %d: %s</source>
        <translation>Error in the project file %s, line %d: %s</translation>
    </message>
    <message>
        <source>keine Zeile der Form [Abschnitt], Schlüssel = Wert oder ;Kommentar: "%s"</source>
        <translation>no [section], key = value or ;comment: "%s"</translation>
    </message>
    <message>
        <source>unbekannter Abschnitt [%s]; eine Projektdatei hat nur [Search]</source>
        <translation>unknown section [%s]; a project file holds [Search] only</translation>
    </message>
    <message>
        <source>Schlüssel "%s" steht vor [Search]</source>
        <translation>key "%s" stands before [Search]</translation>
    </message>
    <message>
        <source>unbekannter Schlüssel "%s"</source>
        <translation>unknown key "%s"</translation>
    </message>
    <message>
        <source>Schlüssel "%s" steht zweimal (zuerst in Zeile %d)</source>
        <translation>key "%s" is given twice (first on line %d)</translation>
    </message>
    <message>
        <source>Schlüssel "%s": "%s" ist kein gültiger Wert (erwartet: %s)</source>
        <translation>key "%s": "%s" is no valid value (expected %s)</translation>
    </message>
    <message>
        <source>0 oder 1</source>
        <translation>0 or 1</translation>
    </message>
    <message>
        <source>eine ganze Zahl von 0 bis 2147483647</source>
        <translation>a whole number from 0 to 2147483647</translation>
    </message>
    <message>
        <source>eine Zahl von 0 bis 100</source>
        <translation>a number from 0 to 100</translation>
    </message>
    <message>
        <source>einen Wert, der nicht leer ist</source>
        <translation>a value that is not empty</translation>
    </message>
    <message>
        <source>Dateiendungen durch Kommas getrennt, z. B. pas,pp,inc</source>
        <translation>file extensions separated by commas, e.g. pas,pp,inc</translation>
    </message>
    <message>
        <source>%d Blöcke als bekannt eingetragen in %s</source>
        <translation>Marked %d blocks as known in %s</translation>
    </message>
    <message>
        <source>%d bekannte Duplikate aus der Baseline</source>
        <translation>%d known duplicates from the baseline</translation>
    </message>
    <message>
        <source>Die Baseline kennt keines der %d gefundenen Duplikate: mit einer anderen Projektwurzel oder von einer anderen Art der Suche gemacht?</source>
        <translation>The baseline knows none of the %d duplicates found: was it made with another project root or by another kind of search?</translation>
    </message>
    <message>
        <source>Die Baseline-Datei %s stammt von einer Suche, die %s vergleicht; diese Suche vergleicht %s.</source>
        <translation>The baseline file %s was made by a search that compares %s; this search compares %s.</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>lines</translation>
    </message>
    <message>
        <source>Pascal-Token</source>
        <translation>Pascal tokens</translation>
    </message>
    <message>
        <source>Die Datei %s ist ein json-Bericht, keine Baseline-Datei: in sie wird nichts eingetragen.</source>
        <translation>The file %s is a json report, not a baseline file: nothing is entered into it.</translation>
    </message>
    <message>
        <source>Die Baseline-Datei ist nicht verwendbar: %s</source>
        <translation>The baseline file cannot be used: %s</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht geschrieben werden.</source>
        <translation>Unable to write the file %s.</translation>
    </message>
    <message>
        <source>Die Regeln von Git werden nicht angewandt, jede Datei wird durchsucht: %s</source>
        <translation>Git's ignore rules are not applied, every file is searched: %s</translation>
    </message>
    <message>
        <source>%d von Git ignorierte Dateien und Ordner ausgelassen</source>
        <translation>Left out %d files and folders that git ignores</translation>
    </message>
</context>
<context>
    <name>TfrmAnalyse</name>
    <message>
        <source>Sourcecode Vuvizavever</source>
        <comment>frmAnalyse</comment>
        <translation>Sourcecode Vuvizavever</translation>
    </message>
    <message>
        <source>Pfad:</source>
        <comment>lblPfad</comment>
        <translation>Path:</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>btnStart</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Unterverzeichnisse</source>
        <comment>chkRecurse</comment>
        <translation>Subdirectories</translation>
    </message>
    <message>
        <source>Dateiliste</source>
        <comment>chkFileList</comment>
        <translation>File list</translation>
    </message>
    <message>
        <source>Zuletzt durchsucht</source>
        <comment>lblHistory</comment>
        <translation>Recently searched</translation>
    </message>
    <message>
        <source>Persönlicher Ordner</source>
        <comment>btnHome</comment>
        <translation>Home folder</translation>
    </message>
    <message>
        <source>Optionen...</source>
        <comment>meOptions</comment>
        <translation>Options...</translation>
    </message>
    <message>
        <source>Liste</source>
        <comment>cgDupeLevelListe</comment>
        <translation>List</translation>
    </message>
    <message>
        <source>Hierarchisch</source>
        <comment>cgDupeLevelHierarchie</comment>
        <translation>Hierarchy</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <comment>cgDupeLevelUebersicht</comment>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Ordner / Datei</source>
        <comment>cgDupeTvOverviewName</comment>
        <translation>Folder / file</translation>
    </message>
    <message>
        <source>Dateien</source>
        <comment>cgDupeTvOverviewDateien</comment>
        <translation>Files</translation>
    </message>
    <message>
        <source>Codezeilen</source>
        <comment>cgDupeTvOverviewCodezeilen</comment>
        <translation>Code lines</translation>
    </message>
    <message>
        <source>Dupliziert</source>
        <comment>cgDupeTvOverviewDupliziert</comment>
        <translation>Duplicated</translation>
    </message>
    <message>
        <source>Anteil</source>
        <comment>cgDupeTvOverviewAnteil</comment>
        <translation>Share</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <comment>cgDupeTvMainAnzahl</comment>
        <translation>Occurences</translation>
    </message>
    <message>
        <source>Länge</source>
        <comment>cgDupeTvMainLaenge</comment>
        <translation>Length</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <comment>cgDupeTvDupeAnzahl</comment>
        <translation>Occurences</translation>
    </message>
    <message>
        <source>Quelle</source>
        <comment>cgDupeTvDupeQuelle</comment>
        <translation>Source</translation>
    </message>
    <message>
        <source>Ziel</source>
        <comment>cgDupeTvDupeZiel</comment>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Quelle von</source>
        <comment>cgDupeTvDupeQuelleVon</comment>
        <translation>Source from</translation>
    </message>
    <message>
        <source>Quelle bis</source>
        <comment>cgDupeTvDupeQuelleBis</comment>
        <translation>Source to</translation>
    </message>
    <message>
        <source>Ziel von</source>
        <comment>cgDupeTvDupeZielVon</comment>
        <translation>Destination from</translation>
    </message>
    <message>
        <source>Ziel bis</source>
        <comment>cgDupeTvDupeZielBis</comment>
        <translation>Destination to</translation>
    </message>
    <message>
        <source>Länge</source>
        <comment>cgDupeTvDupeLaenge</comment>
        <translation>Length</translation>
    </message>
    <message>
        <source>Art</source>
        <comment>cgDupeTvDupeArt</comment>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Ähnlichkeit</source>
        <comment>cgDupeTvDupeAehnlichkeit</comment>
        <translation>Similarity</translation>
    </message>
    <message>
        <source>Duplikate anzeigen</source>
        <comment>meShowDupes</comment>
        <translation>Show Duplicates</translation>
    </message>
    <message>
        <source>Hierarchie anzeigen</source>
        <comment>meSynch</comment>
        <translation>Show Hierarchy</translation>
    </message>
    <message>
        <source>Export nach Excel</source>
        <comment>meExportnachExcel</comment>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>Im Editor öffnen</source>
        <comment>meOpenInEditor</comment>
        <translation>Open in Editor</translation>
    </message>
    <message>
        <source>Spalte filtern...</source>
        <comment>meFilterColumn</comment>
        <translation>Filter Column...</translation>
    </message>
    <message>
        <source>Alle Filter entfernen</source>
        <comment>meClearFilters</comment>
        <translation>Clear All Filters</translation>
    </message>
    <message>
        <source>Aufklappen</source>
        <comment>meTreeExpand</comment>
        <translation>Expand</translation>
    </message>
    <message>
        <source>Zuklappen</source>
        <comment>meTreeCollapse</comment>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Duplikate anzeigen</source>
        <comment>meShowDupeSub</comment>
        <translation>Show Duplicates</translation>
    </message>
    <message>
        <source>Liste anzeigen</source>
        <comment>meShowList</comment>
        <translation>Show List</translation>
    </message>
    <message>
        <source>Im Editor öffnen</source>
        <comment>meOpenInEditorSub</comment>
        <translation>Open in Editor</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <comment>btnStartCancel</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bericht speichern...</source>
        <comment>meSaveReport</comment>
        <translation>Save Report...</translation>
    </message>
    <message>
        <source>Als bekannt markieren</source>
        <comment>meMarkKnown</comment>
        <translation>Mark as Known</translation>
    </message>
    <message>
        <source>Bekannte anzeigen</source>
        <comment>meShowKnown</comment>
        <translation>Show Known</translation>
    </message>
    <message>
        <source>Als bekannt markieren</source>
        <comment>meMarkKnownTree</comment>
        <translation>Mark as Known</translation>
    </message>
</context>
<context>
    <name>TfrmEdit</name>
    <message>
        <source>Duplikat anzeigen</source>
        <comment>frmEdit</comment>
        <translation>Show Duplicate</translation>
    </message>
    <message>
        <source>Im Editor öffnen</source>
        <comment>meOpenInEditor</comment>
        <translation>Open in Editor</translation>
    </message>
    <message>
        <source>Gemeinsam blättern</source>
        <comment>chkScrollTogether</comment>
        <translation>Scroll together</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Optionen</source>
        <comment>frmOptions</comment>
        <translation>Options</translation>
    </message>
    <message>
        <source>Dateiendungen:</source>
        <comment>lblExtensions</comment>
        <translation>File extensions:</translation>
    </message>
    <message>
        <source>Ganze Dateien lesen (ohne Startmarke)</source>
        <comment>chkWholeFile</comment>
        <translation>Read whole files (no start marker)</translation>
    </message>
    <message>
        <source>Ausschließen:</source>
        <comment>lblExclude</comment>
        <translation>Exclude:</translation>
    </message>
    <message>
        <source>Muster, durch ; getrennt: * im Namen, ** über Verzeichnisse</source>
        <comment>lblExcludeHint</comment>
        <translation>Patterns separated by ;: * within a name, ** across folders</translation>
    </message>
    <message>
        <source>Bearbeitete Kopien</source>
        <comment>grpEdited</comment>
        <translation>Edited copies</translation>
    </message>
    <message>
        <source>Nach Pascal-Token vergleichen (Kommentare überspringen)</source>
        <comment>chkSkipComments</comment>
        <translation>Compare by Pascal tokens (skip comments)</translation>
    </message>
    <message>
        <source>Umbenannte Bezeichner finden</source>
        <comment>chkIgnoreIdentifiers</comment>
        <translation>Find renamed identifiers</translation>
    </message>
    <message>
        <source>Geänderte Literale finden</source>
        <comment>chkIgnoreLiterals</comment>
        <translation>Find changed literals</translation>
    </message>
    <message>
        <source>Höchstens %d geänderte Zeilen überbrücken</source>
        <comment>lblMaxGapLines</comment>
        <translation>Join runs across at most %d changed lines</translation>
    </message>
    <message>
        <source>Mindestens %d Token</source>
        <comment>lblMinTokens</comment>
        <translation>At least %d tokens</translation>
    </message>
    <message>
        <source>Standard (%d)</source>
        <comment>spnMinTokensDefault</comment>
        <translation>default (%d)</translation>
    </message>
    <message>
        <source>Jeden maximalen Lauf melden</source>
        <comment>chkEveryRun</comment>
        <translation>Report every maximal run</translation>
    </message>
    <message>
        <source>Von Git ignorierte Dateien auslassen</source>
        <comment>chkGitignore</comment>
        <translation>Leave out files git ignores</translation>
    </message>
</context>
</TS>
