#include "SourceReader.h"

#include "CheckSum.h"
#include "Suppression.h"

namespace tw {

std::int64_t ReadSourceLines(const std::string& fileName, std::int32_t fileId, const TReadStart& start,
                             TFileBuffer& buffer, std::vector<TMemRecord>& records)
{
    buffer.Load(fileName);
    bool afterMarker = start.WholeFile;
    TSuppressedRegions regions;
    std::int64_t lineNumber = 0;
    ForEachLine(buffer.Text(), [&](std::string_view line) {
        // Line numbers are 32-bit everywhere a pair is shown; a wrong number is worse
        // than none.
        if (++lineNumber > MaxLineNumber)
            throw TFileError("Cannot read file \"" + fileName + "\": it has more than "
                             + std::to_string(MaxLineNumber) + " lines");
        if (!afterMarker) {
            afterMarker = NormalFormEquals(line, start.StartLine);
            // A region may begin above the marker, to leave out a whole file.
            if (!afterMarker)
                regions.See(line);
            return;
        }
        TCheckSumBuilder sum;
        sum.Add(line);
        if (sum.Empty())
            regions.See(line);
        else if (!regions.Suppressed())
            records.emplace_back(fileId, static_cast<std::int32_t>(lineNumber), sum.Result(), regions.TakeBoundary());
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
    for (;;) {
        const std::size_t index = next_++;
        if (index >= files_.size() || stop_)
            return;
        FileLines lines;
        std::exception_ptr error;
        try {
            lines.lineCount = ReadSourceLines(files_[index], static_cast<std::int32_t>(index), start_, buffer,
                                              lines.records);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            slots_[index].lines = std::move(lines);
            slots_[index].error = error;
            slots_[index].ready = true;
        }
        readyChanged_.notify_all();
    }
}

TSourceReader::FileLines TSourceReader::Take(std::int32_t index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    std::unique_lock lock(mutex_);
    readyChanged_.wait(lock, [&] { return slot.ready; });
    if (slot.error)
        std::rethrow_exception(slot.error);
    return std::move(slot.lines);
}

} // namespace tw
