#pragma once
// One row of the result list: the nine values of one duplicate pair.
//
// The list and every detail row of the hierarchy hold their own copy; the
// search result is discarded after the grid has been filled.

#include "reports/ListColumns.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Columns of the list, in item order (reports/ListColumns.h, shared with the
// reports). The hierarchy uses the same positions (its group rows fill "#",
// "Anzahl" and "Länge").
using TDupeColumn = tw::reports::TListColumn;
using enum tw::reports::TListColumn;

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

    // True for "Anzahl" and "Quelle von" to "Länge".
    static bool IsIntegerColumn(int column);
    // The integer of an integer column; `column` must be one.
    int Integer(int column) const;
    // The text of a text column; `column` must be one.
    const QString& Text(int column) const;
    // What the grid shows in a column.
    QString DisplayText(int column) const;
    // The value sorted by: an int for integer columns, else the text.
    QVariant SortValue(int column) const;
    // Whether Other is the very same pair: the same block checksum, both files (by their
    // bytes) and both line ranges. Two pairs of one group may start on the same line.
    bool SamePair(const TDupeRow& other) const;
};

// Integers show without decimals and, as the display format "0;0" has no
// sign in its negative section, without a minus sign.
QString IntegerText(int value);

// The caption of a list column in the current language.
QString ListColumnCaption(int column);
