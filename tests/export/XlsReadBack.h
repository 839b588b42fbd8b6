// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an .xls file back with an independent reader: xlrd, through
// tests/xls/read_xls.py, which fails on any warning of xlrd.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TXlsSheet {
    bool Ok = false;
    QString Error;           // why reading failed
    int Sheets = 0;
    bool AllText = true;     // every cell is a text cell (xlrd XL_CELL_TEXT)
    QList<QStringList> Rows; // cell texts, row by row (numbers as their digits)
    QList<QList<bool>> Numbers; // whether each cell is a number cell (XL_CELL_NUMBER)
};

inline TXlsSheet ReadXlsBack(const QString& fileName)
{
    TXlsSheet sheet;
    QProcess reader;
    reader.start(QStringLiteral(TW_XLS_PYTHON), {QStringLiteral(TW_XLS_READER), fileName});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        sheet.Error = QStringLiteral("reader failed (%1): %2")
                          .arg(reader.exitCode())
                          .arg(QString::fromUtf8(reader.readAllStandardError()));
        return sheet;
    }
    const QList<QByteArray> lines = reader.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "sheets") {
            sheet.Sheets = words.value(1).toInt();
        } else if (words.value(0) == "row") {
            QStringList row;
            QList<bool> numbers;
            for (qsizetype i = 1; i < words.size(); ++i) {
                const qsizetype colon = words[i].indexOf(':');
                if (words[i].left(colon) != "1")
                    sheet.AllText = false;
                numbers.append(words[i].left(colon) == "2");
                row.append(QString::fromUtf8(QByteArray::fromHex(words[i].mid(colon + 1))));
            }
            sheet.Rows.append(row);
            sheet.Numbers.append(numbers);
        }
    }
    sheet.Ok = true;
    return sheet;
}
