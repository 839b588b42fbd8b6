// SPDX-License-Identifier: GPL-3.0-or-later
// Groups the occurrences of duplicated blocks by the checksum of the block's text.
#pragma once

#include "engine/IndexTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

struct TDupeInfo {
    std::string FileName;
    std::int32_t FirstLine = 0;
    std::int32_t LastLine = 0;
};

class TDupeNode {
public:
    std::uint32_t CheckSum = 0;

    // Appends without any check.
    void Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine);
    TDupeInfo Items(std::int32_t position) const { return items_[static_cast<std::size_t>(position)]; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Line count of the occurrence appended most recently; 0 while there is none.
    std::int32_t LineCount() const { return lineCount_; }

private:
    std::vector<TDupeInfo> items_;
    std::int32_t lineCount_ = 0;
};

class TDupeTree {
public:
    // Adds one occurrence under a checksum; an occurrence already in its group is ignored.
    void Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine, std::uint32_t checkSum);
    // Position of the group with this checksum, or -1.
    std::int32_t IndexOf(std::uint32_t checkSum) const;
    TDupeNode& Nodes(std::int32_t position) { return *nodes_[static_cast<std::size_t>(position)]; }
    const TDupeNode& Nodes(std::int32_t position) const { return *nodes_[static_cast<std::size_t>(position)]; }
    std::int32_t Count() const { return static_cast<std::int32_t>(nodes_.size()); }
    void Clear();
    // Makes room for this many occurrences in all, so that adding them rehashes nothing.
    void Reserve(std::size_t occurrences);

private:
    struct Occurrence {
        std::int32_t node;
        std::int32_t file;
        std::int32_t first;
        std::int32_t last;
        bool operator==(const Occurrence&) const = default;
    };

    std::vector<std::unique_ptr<TDupeNode>> nodes_;
    TIndexTable nodeByCheckSum_; // positions in nodes_
    // File names are compared byte for byte; each distinct name gets a number.
    std::vector<std::string> fileNames_;
    TIndexTable fileIds_; // positions in fileNames_
    std::vector<Occurrence> occurrenceList_;
    TIndexTable occurrences_; // positions in occurrenceList_
};

} // namespace tw
