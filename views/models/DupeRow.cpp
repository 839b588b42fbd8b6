#include "views/models/DupeRow.h"

#include "texts/FormTexts.h"

#include <cstdlib>

bool TDupeRow::SamePair(const TDupeRow& other) const
{
    return CheckSum == other.CheckSum && QuelleVon == other.QuelleVon && QuelleBis == other.QuelleBis
        && ZielVon == other.ZielVon && ZielBis == other.ZielBis && QuelleFile == other.QuelleFile
        && ZielFile == other.ZielFile;
}

bool TDupeRow::IsIntegerColumn(int column)
{
    return tw::reports::IsIntegerColumn(column);
}

int TDupeRow::Integer(int column) const
{
    switch (column) {
    case colAnzahl: return Anzahl;
    case colQuelleVon: return QuelleVon;
    case colQuelleBis: return QuelleBis;
    case colZielVon: return ZielVon;
    case colZielBis: return ZielBis;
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
    if (column < 0 || column >= colCount)
        return {};
    return IsIntegerColumn(column) ? IntegerText(Integer(column)) : Text(column);
}

QVariant TDupeRow::SortValue(int column) const
{
    if (column < 0 || column >= colCount)
        return {};
    return IsIntegerColumn(column) ? QVariant(Integer(column)) : QVariant(Text(column));
}

QString IntegerText(int value)
{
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
    default: return {};
    }
}
