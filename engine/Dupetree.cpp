// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Dupetree.h"

namespace tw {

void TDupeNode::Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine)
{
    items_.push_back(TDupeInfo{fileName, firstLine, lastLine});
    lineCount_ = lastLine - firstLine + 1;
}

namespace {

// Every bit of H spread over every bit of the result (the last step of MurmurHash3).
std::uint64_t Scramble(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::uint32_t HashOf(std::uint32_t checkSum)
{
    return static_cast<std::uint32_t>(Scramble(checkSum));
}

std::uint32_t HashOf(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    auto pair = [](std::int32_t high, std::int32_t low) {
        // The casts to uint32 keep a negative low value from sign-extending over the high half.
        return std::uint64_t{static_cast<std::uint32_t>(high)} << 32 | static_cast<std::uint32_t>(low);
    };
    // The second pair is scrambled before the XOR, so (a, b, c, d) and (c, d, a, b) generally hash
    // differently.
    return static_cast<std::uint32_t>(Scramble(pair(a, b) ^ Scramble(pair(c, d))));
}

} // namespace

void TDupeTree::Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine,
                    std::uint32_t checkSum)
{
    // FindOrAdd is handed Count() as the position of a new group, and the node is pushed just
    // below, so the stored position is that node's index in nodes_.
    const std::int32_t node = nodeByCheckSum_.FindOrAdd(HashOf(checkSum), Count(), [&](std::int32_t n) {
        return Nodes(n).CheckSum == checkSum;
    });
    if (node == Count()) {
        nodes_.push_back(std::make_unique<TDupeNode>());
        nodes_.back()->CheckSum = checkSum;
    }
    const auto nextFile = static_cast<std::int32_t>(fileNames_.size());
    // File names are numbered here so occurrences compare four integers rather than strings.
    const std::int32_t file = fileIds_.FindOrAdd(
        static_cast<std::uint32_t>(std::hash<std::string>()(fileName)), nextFile,
        [&](std::int32_t f) { return fileNames_[static_cast<std::size_t>(f)] == fileName; });
    if (file == nextFile)
        fileNames_.push_back(fileName);
    const Occurrence occurrence{node, file, firstLine, lastLine};
    const auto nextOccurrence = static_cast<std::int32_t>(occurrenceList_.size());
    // An occurrence already recorded (same group, file, first and last line) returns here, so a
    // node never lists the same block twice.
    if (occurrences_.FindOrAdd(HashOf(node, file, firstLine, lastLine), nextOccurrence, [&](std::int32_t o) {
            return occurrenceList_[static_cast<std::size_t>(o)] == occurrence;
        }) != nextOccurrence)
        return;
    occurrenceList_.push_back(occurrence);
    Nodes(node).Add(fileName, firstLine, lastLine);
}

std::int32_t TDupeTree::IndexOf(std::uint32_t checkSum) const
{
    return nodeByCheckSum_.Find(HashOf(checkSum), [&](std::int32_t n) { return Nodes(n).CheckSum == checkSum; });
}

void TDupeTree::Reserve(std::size_t occurrences)
{
    occurrences_.Reserve(occurrences);
    occurrenceList_.reserve(occurrences);
    nodeByCheckSum_.Reserve(occurrences / 2);
}

void TDupeTree::Clear()
{
    // Each table holds positions into its vector, so all six are emptied together or later lookups
    // would point at missing entries.
    nodes_.clear();
    nodeByCheckSum_.Clear();
    fileNames_.clear();
    fileIds_.Clear();
    occurrenceList_.clear();
    occurrences_.Clear();
}

} // namespace tw
