#include "SourceReader.h"

#include "CheckSum.h"
#include "Suppression.h"

namespace tw {

std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records)
{
    buffer.Load(fileName);
    bool afterMarker = start.WholeFile;
    bool firstStored = true;
    TSuppressedRegions regions;
    std::int64_t lineNumber = 0;
    ForEachNormalLine(buffer.Text(), buffer.Scratch(), [&](std::string_view kept) {
        // Line numbers are 32-bit everywhere a pair is shown; a wrong number is worse
        // than none.
        if (++lineNumber > MaxLineNumber)
            throw TFileError("Cannot read file \"" + fileName + "\": it has more than "
                             + std::to_string(MaxLineNumber) + " lines");
        const bool empty = IsEmptyNormalForm(kept);
        if (!afterMarker) {
            afterMarker = empty ? start.StartLine.empty() : kept == start.StartLine;
            // A region may begin above the marker, to leave out a whole file.
            if (!afterMarker)
                regions.See(kept);
            return;
        }
        if (empty) {
            regions.See(kept);
        } else if (!regions.Suppressed()) {
            const bool boundary = regions.TakeBoundary() || firstStored;
            records.emplace_back(static_cast<std::int32_t>(lineNumber), StrCRC32(kept), boundary);
            firstStored = false;
        }
    });
    return lineNumber;
}

TSourceReader::TSourceReader(const std::vector<std::string>& files, TReadStart start, unsigned threads)
    : files_(files), start_(std::move(start)), slots_(files.size())
{
    if (threads == 0)
        threads = 1;
    if (threads > files.size())
        threads = static_cast<unsigned>(files.size());
    try {
        for (unsigned t = 0; t < threads; ++t)
            workers_.emplace_back([this] { Work(); });
    } catch (...) {
        stop_ = true;
        for (std::thread& worker : workers_)
            worker.join();
        throw;
    }
}

TSourceReader::~TSourceReader()
{
    stop_ = true;
    for (std::thread& worker : workers_)
        worker.join();
}

void TSourceReader::Work()
{
    TFileBuffer buffer;
    std::vector<TMemRecord> scratch;
    for (;;) {
        const std::size_t index = next_++;
        if (index >= files_.size() || stop_)
            return;
        FileLines lines;
        std::exception_ptr error;
        try {
            scratch.clear();
            lines.lineCount = ReadSourceLines(files_[index], start_, buffer, scratch);
            // Kept at its size until the search gathers all files: no room to spare.
            lines.records.assign(scratch.begin(), scratch.end());
        } catch (...) {
            error = std::current_exception();
        }
        bool awaited = false;
        {
            std::lock_guard lock(mutex_);
            slots_[index].lines = std::move(lines);
            slots_[index].error = error;
            slots_[index].ready = true;
            awaited = awaited_ == index;
        }
        // Waking the reader for every file would cost more than reading small files.
        if (awaited)
            readyChanged_.notify_all();
    }
}

TSourceReader::FileLines TSourceReader::Take(std::int32_t index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    std::unique_lock lock(mutex_);
    awaited_ = static_cast<std::size_t>(index);
    readyChanged_.wait(lock, [&] { return slot.ready; });
    if (slot.error)
        std::rethrow_exception(slot.error);
    return std::move(slot.lines);
}

} // namespace tw
