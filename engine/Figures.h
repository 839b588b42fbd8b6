// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a search's code is duplicated: for the whole search, every file and every
// folder below the folder searched.
//
// Code lines are the lines a search compares: after the marker, not blank and not a //
// comment in the line search; holding a token in a search by tokens. Duplicated lines are
// code lines inside at least one pair's range on either side, each counted once (the gap
// lines of a similar pair lie inside its range, so they count). Every pair of the search
// counts, also those a baseline leaves out of its report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct TLineFigures {
    std::int64_t CodeLines = 0;
    std::int64_t DuplicatedLines = 0;
    // Duplicated lines over code lines, in per cent; 0 without code lines.
    double Share() const { return CodeLines > 0 ? 100.0 * static_cast<double>(DuplicatedLines) / static_cast<double>(CodeLines) : 0.0; }
    TLineFigures& operator+=(const TLineFigures& other)
    {
        CodeLines += other.CodeLines;
        DuplicatedLines += other.DuplicatedLines;
        return *this;
    }
};

struct TFileFigures {
    std::string Name;     // as the search names the file
    std::int32_t Folder = 0; // the folder it lies in directly, in TDuplicationFigures::Folders
    TLineFigures Lines;
};

struct TFolderFigures {
    // Relative to the root, '/' between names; "." for the root itself.
    std::string Name;
    std::int32_t Parent = -1; // in TDuplicationFigures::Folders; -1 for the root
    std::int32_t Files = 0;   // source files in it and its subfolders
    TLineFigures Lines;       // summed over its files, subfolders included
};

struct TPairKindCounts {
    std::int32_t Exact = 0;
    std::int32_t Renamed = 0;
    std::int32_t Similar = 0;
    std::int32_t Total() const { return Exact + Renamed + Similar; }
};

struct TDuplicationFigures {
    // The folder searched; for a list file or a single file, the deepest folder all the
    // files share. As the file names spell it ("" when they share none).
    std::string Root;
    TLineFigures Total;
    std::vector<TFileFigures> Files;     // every file read, in search order
    std::vector<TFolderFigures> Folders; // the root first, then by name; parents before children
    TPairKindCounts Pairs;               // every pair of the search, by kind
};

// Fills Root, Folders and each file's Folder from Files: Root is FolderSearched when it
// is not empty, else the deepest folder the files' names share. Total is the sum of Files.
void AddFolderFigures(TDuplicationFigures& figures, const std::string& folderSearched);

// A share as reports write it: two decimals, "." as decimal mark.
std::string ShareText(double percent);

} // namespace tw
