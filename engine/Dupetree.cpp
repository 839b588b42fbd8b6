#include "Dupetree.h"

namespace tw {

void TDupeNode::Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine)
{
    items_.push_back(TDupeInfo{fileName, firstLine, lastLine});
    lineCount_ = lastLine - firstLine + 1;
}

std::size_t TDupeTree::OccurrenceHash::operator()(const Occurrence& o) const
{
    std::uint64_t h = static_cast<std::uint32_t>(o.node);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(o.file);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(o.first);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(o.last);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void TDupeTree::Add(const std::string& fileName, std::int32_t firstLine, std::int32_t lastLine,
                    std::uint32_t checkSum)
{
    auto [nodeIt, newNode] = nodeByCheckSum_.try_emplace(checkSum, Count());
    if (newNode) {
        nodes_.push_back(std::make_unique<TDupeNode>());
        nodes_.back()->CheckSum = checkSum;
    }
    auto [fileIt, newFile] = fileIds_.try_emplace(fileName, static_cast<std::int32_t>(fileIds_.size()));
    (void)newFile;
    if (!occurrences_.insert(Occurrence{nodeIt->second, fileIt->second, firstLine, lastLine}).second)
        return;
    Nodes(nodeIt->second).Add(fileName, firstLine, lastLine);
}

std::int32_t TDupeTree::IndexOf(std::uint32_t checkSum) const
{
    auto it = nodeByCheckSum_.find(checkSum);
    return it == nodeByCheckSum_.end() ? -1 : it->second;
}

void TDupeTree::Reserve(std::size_t occurrences)
{
    occurrences_.reserve(occurrences);
    nodeByCheckSum_.reserve(occurrences / 2);
}

void TDupeTree::Clear()
{
    nodes_.clear();
    nodeByCheckSum_.clear();
    fileIds_.clear();
    occurrences_.clear();
}

} // namespace tw
