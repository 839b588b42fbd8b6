// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/DupeRow.h"

#include "texts/FormTexts.h"
#include "texts/Localizer.h"
#include "texts/PrjConst.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool TDupeRow::SamePair(const TDupeRow& other) const
{
    // Compares the file bytes, not the display names Quelle and Ziel, which can coincide for
    // different files. Anzahl, Laenge, Detail and the flags do not take part.
    return CheckSum == other.CheckSum && QuelleVon == other.QuelleVon && QuelleBis == other.QuelleBis
        && ZielVon == other.ZielVon && ZielBis == other.ZielBis && QuelleFile == other.QuelleFile
        && ZielFile == other.ZielFile;
}

QVariant KnownRowForeground()
{
    // Read from the application palette at each call, so rows painted after a palette change use
    // the new disabled colour.
    return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
}

bool TDupeRow::IsIntegerColumn(int column)
{
    return tw::reports::IsIntegerColumn(column);
}

bool TDupeRow::IsNumberColumn(int column)
{
    // colArt is not among them, although it sorts by an int.
    return IsIntegerColumn(column) || column == colAehnlichkeit;
}

int TDupeRow::Percent() const
{
    if (!Detail)
        return -1;
    const double similarity = Detail->Similarity();
    // lround rounds halves away from zero, and the cap then keeps an imperfect pair below 100:
    // 0.996 gives 100 and is shown as 99, 0.894 gives 89, and exactly 1.0 gives 100.
    const int percent = static_cast<int>(std::lround(similarity * 100.0));
    // A pair with a changed line is not shown as if it had none.
    return similarity < 1.0 ? std::min(percent, 99) : percent;
}

qint64 TDupeRow::FilterNumber(int column) const
{
    // The similarity filters by the rounded percent that is shown, so a range of 99 to 99 matches
    // a similarity of 0.996.
    return column == colAehnlichkeit ? Percent() : Integer(column);
}

int TDupeRow::Integer(int column) const
{
    switch (column) {
    case colAnzahl: return Anzahl;
    case colQuelleVon: return QuelleVon;
    case colQuelleBis: return QuelleBis;
    case colZielVon: return ZielVon;
    case colZielBis: return ZielBis;
    // colLaenge and every other column land here.
    default: return Laenge;
    }
}

const QString& TDupeRow::Text(int column) const
{
    switch (column) {
    case colCheckSum: return CheckSum;
    case colQuelle: return Quelle;
    default: return Ziel;
    }
}

QString TDupeRow::DisplayText(int column) const
{
    // colArt and colAehnlichkeit are tested before the range check because colArt equals colCount,
    // so the range check would otherwise give both an empty text.
    if (column == colArt)
        return Detail ? PairKindText(Detail->Kind) : QString();
    if (column == colAehnlichkeit)
        return Detail ? PercentText(Percent()) : QString();
    if (column < 0 || column >= colCount)
        return {};
    return IsIntegerColumn(column) ? IntegerText(Integer(column)) : Text(column);
}

QVariant TDupeRow::SortValue(int column) const
{
    if (column == colArt)
        return Detail ? static_cast<int>(Detail->Kind) : -1;
    if (column == colAehnlichkeit)
        return Detail ? Detail->Similarity() : -1.0;
    if (column < 0 || column >= colCount)
        return {};
    return IsIntegerColumn(column) ? QVariant(Integer(column)) : QVariant(Text(column));
}

bool TDupeRow::SortsBefore(const TDupeRow& other, int column) const
{
    // Integer columns compare directly, without building QVariants.
    if (IsIntegerColumn(column))
        return Integer(column) < other.Integer(column);
    if (column == colArt)
        return SortValue(column).toInt() < other.SortValue(column).toInt();
    // Compares the raw similarity, not the shown percent, so 0.994 sorts before 0.996 even though
    // both show as 99 %.
    if (column == colAehnlichkeit)
        return SortValue(column).toDouble() < other.SortValue(column).toDouble();
    // Any other column orders no row before another.
    if (column < 0 || column >= colCount)
        return false;
    return QString::compare(Text(column), other.Text(column), Qt::CaseInsensitive) < 0;
}

QString IntegerText(int value)
{
    // The value is widened before llabs because the absolute value of the lowest int does not fit
    // an int. For example, -5 gives "5".
    return QString::number(std::llabs(static_cast<long long>(value)));
}

QString ListColumnCaption(int column)
{
    switch (column) {
    case colCheckSum: return QString::fromLatin1(FixedTexts::ChecksumColumn);
    case colAnzahl: return FormTexts::cgDupeTvDupeAnzahl();
    case colQuelle: return FormTexts::cgDupeTvDupeQuelle();
    case colZiel: return FormTexts::cgDupeTvDupeZiel();
    case colQuelleVon: return FormTexts::cgDupeTvDupeQuelleVon();
    case colQuelleBis: return FormTexts::cgDupeTvDupeQuelleBis();
    case colZielVon: return FormTexts::cgDupeTvDupeZielVon();
    case colZielBis: return FormTexts::cgDupeTvDupeZielBis();
    case colLaenge: return FormTexts::cgDupeTvDupeLaenge();
    case colArt: return FormTexts::cgDupeTvDupeArt();
    case colAehnlichkeit: return FormTexts::cgDupeTvDupeAehnlichkeit();
    // colGridCount and anything beyond it get an empty caption.
    default: return {};
    }
}

QString PairKindText(tw::TPairKind kind)
{
    switch (kind) {
    case tw::TPairKind::Exact: return SArtGleich();
    case tw::TPairKind::Renamed: return SArtUmbenannt();
    case tw::TPairKind::Similar: return SArtAehnlich();
    }
    // Reached only for a value outside the three named kinds.
    return {};
}

QString PercentText(int percent)
{
    // The number is formatted by the window language's locale. The position of the sign and its
    // spacing come from the SProzent text.
    return SubstituteArgs(SProzent(), {Localizer().Locale().toString(percent)});
}
