// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the result list: the values of one duplicate pair.
//
// The list and every detail row of the hierarchy hold their own copy; the
// search result is discarded after the grid has been filled.

#include "reports/ListColumns.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

// Columns of the list, in item order (reports/ListColumns.h, shared with the
// reports). The hierarchy uses the same positions (its group rows fill "#",
// "Anzahl" and "Länge").
using TDupeColumn = tw::reports::TListColumn;
using enum tw::reports::TListColumn;

// The grid's columns after those it shares with the reports: what a search for edited
// copies tells of a pair. The grid shows them only for the results of such a search.
enum TDetailColumn : int {
    colArt = tw::reports::colCount, // kind: exact, renamed or similar
    colAehnlichkeit,                // similarity, as a percentage
    colGridCount                    // the columns of the grid's models
};

struct TDupeRow {
    QString CheckSum;
    int Anzahl = 0;
    QString Quelle;
    QString Ziel;
    int QuelleVon = 0;
    int QuelleBis = 0;
    int ZielVon = 0;
    int ZielBis = 0;
    int Laenge = 0;
    // The file names as the file system holds them. Quelle and Ziel are only their
    // display text: names that are not UTF-8 show with replacement characters there,
    // so two such names may look alike and neither could be opened by its text.
    QByteArray QuelleFile;
    QByteArray ZielFile;
    // What a search for edited copies tells of the pair; null for the line search's pairs.
    std::shared_ptr<const tw::TPairDetail> Detail{};
    // Whether the search compared the lines by their Pascal tokens.
    bool ByTokens{false};
    // A pair the search's baseline knows: hidden unless "Bekannte anzeigen", then greyed.
    bool Known{false};

    // True for "Anzahl" and "Quelle von" to "Länge".
    static bool IsIntegerColumn(int column);
    // The integer columns and "Ähnlichkeit": sorted by value, filtered by number ranges,
    // aligned right.
    static bool IsNumberColumn(int column);
    // The number a filter on a number column compares: the integer, or the percentage
    // shown (-1 without details).
    qint64 FilterNumber(int column) const;
    // The similarity as shown, in whole percent: rounded, yet below 100 while any line
    // differs. -1 without details.
    int Percent() const;
    // The integer of an integer column; `column` must be one.
    int Integer(int column) const;
    // The text of a text column; `column` must be one.
    const QString& Text(int column) const;
    // What the grid shows in a column.
    QString DisplayText(int column) const;
    // The value sorted by: an int for integer columns, the similarity as a double, the
    // kind in the order exact, renamed, similar (an int, -1 without details), else the text.
    QVariant SortValue(int column) const;
    // Whether the row sorts before Other in Column, as SortValue orders them; texts
    // without regard to letter case.
    bool SortsBefore(const TDupeRow& other, int column) const;
    // Whether Other is the very same pair: the same block checksum, both files (by their
    // bytes) and both line ranges. Two pairs of one group may start on the same line.
    bool SamePair(const TDupeRow& other) const;
};

// Integers show without decimals and, as the display format "0;0" has no
// sign in its negative section, without a minus sign.
QString IntegerText(int value);

// The text colour of the rows of pairs a baseline knows: that of disabled text.
QVariant KnownRowForeground();

// The caption of a list column in the current language.
QString ListColumnCaption(int column);

// A pair's kind in the current language: "gleich", "umbenannt", "ähnlich".
QString PairKindText(tw::TPairKind kind);
// A whole percentage in the window's language and number format: "89 %".
QString PercentText(int percent);
