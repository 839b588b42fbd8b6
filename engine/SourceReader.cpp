#include "engine/SourceReader.h"

#include "engine/CheckSum.h"
#include "engine/Suppression.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

namespace tw {

std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records, TLineMarks* marks)
{
    buffer.LoadSource(fileName);
    bool afterMarker = start.WholeFile;
    bool firstStored = true;
    TSuppressedRegions regions;
    std::int64_t lineNumber = 0;
    const std::string_view text = buffer.Text();
    // Offsets are 32-bit: files of 4 GiB and more get no marks. Nor does a file read as
    // UTF-16, whose text has other offsets than the file.
    if (text.size() > UINT32_MAX || buffer.Converted())
        marks = nullptr;
    if (marks) {
        marks->Stamp = buffer.Stamp();
        marks->Starts.clear();
    }
    const char* const textEnd = ForEachNormalLine(text, buffer.Scratch(), [&](std::string_view kept, const char* line) {
        // Line numbers are 32-bit everywhere a pair is shown; a wrong number is worse
        // than none.
        if (++lineNumber > MaxLineNumber)
            throw TFileError(fileName, "Cannot read file \"" + fileName + "\": it has more than "
                             + std::to_string(MaxLineNumber) + " lines");
        if (marks && TLineMarks::Marked(lineNumber))
            marks->Starts.push_back(static_cast<std::uint32_t>(line - text.data()));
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
    if (marks) {
        marks->Starts.push_back(static_cast<std::uint32_t>(textEnd - text.data()));
        marks->Lines = lineNumber;
        marks->Starts.shrink_to_fit();
    }
    return lineNumber;
}

TRecordStream::~TRecordStream()
{
    for (TMemRecord* chunk : chunks_)
        if (chunk)
            ::munmap(chunk, ChunkRecords * sizeof(TMemRecord));
}

void TRecordStream::Append(const TMemRecord* records, std::size_t count)
{
    while (count > 0) {
        const std::size_t offset = size_ % ChunkRecords;
        if (offset == 0) {
            void* chunk = ::mmap(nullptr, ChunkRecords * sizeof(TMemRecord), PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (chunk == MAP_FAILED)
                throw std::bad_alloc();
            chunks_.push_back(static_cast<TMemRecord*>(chunk));
        }
        const std::size_t piece = std::min(count, ChunkRecords - offset);
        std::copy(records, records + piece, chunks_.back() + offset);
        records += piece;
        count -= piece;
        size_ += piece;
    }
}

void TRecordStream::MoveOut(std::size_t from, std::size_t count, std::vector<TMemRecord>& to)
{
    const std::size_t end = from + count;
    for (std::size_t at = from; at < end;) {
        const TMemRecord* chunk = chunks_[at / ChunkRecords];
        const std::size_t offset = at % ChunkRecords;
        const std::size_t piece = std::min(end - at, ChunkRecords - offset);
        to.insert(to.end(), chunk + offset, chunk + offset + piece);
        at += piece;
    }
    for (std::size_t c = 0; c < chunks_.size() && (c + 1) * ChunkRecords <= end; ++c)
        if (chunks_[c]) {
            ::munmap(chunks_[c], ChunkRecords * sizeof(TMemRecord));
            chunks_[c] = nullptr;
        }
}

TSourceReader::TSourceReader(const std::vector<std::string>& files, TReadStart start, unsigned threads)
    : files_(files), start_(std::move(start)), startedNs_(FileClockNowNs()), slots_(files.size())
{
    if (threads == 0)
        threads = 1;
    if (threads > files.size())
        threads = static_cast<unsigned>(files.size());
    streams_ = std::vector<TRecordStream>(threads);
    try {
        for (std::size_t t = 0; t < threads; ++t)
            workers_.emplace_back([this, t] { Work(t); });
    } catch (...) {
        JoinWorkers();
        throw;
    }
}

TSourceReader::~TSourceReader()
{
    JoinWorkers();
}

void TSourceReader::JoinWorkers()
{
    stop_ = true;
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
}

void TSourceReader::Work(std::size_t thread)
{
    TFileBuffer buffer;
    std::vector<TMemRecord> records;
    TRecordStream& stream = streams_[thread];
    for (;;) {
        const std::size_t index = next_++;
        if (index >= files_.size() || stop_)
            return;
        Slot slot;
        slot.thread = thread;
        slot.start = stream.Size();
        try {
            records.clear();
            slot.counts.lines = ReadSourceLines(files_[index], start_, buffer, records, &slot.marks);
            slot.counts.file = buffer.Stamp().Id();
            slot.counts.binary = buffer.Text().substr(0, BinaryProbeBytes).find('\0') != std::string_view::npos;
            if (!slot.marks.Stamp.Settled(startedNs_))
                slot.marks = TLineMarks();
            stream.Append(records.data(), records.size());
            slot.counts.records = records.size();
        } catch (...) {
            slot.error = std::current_exception();
        }
        bool awaited = false;
        {
            std::lock_guard lock(mutex_);
            slot.ready = true;
            slots_[index] = std::move(slot);
            awaited = awaited_ == index;
        }
        // Waking the reader for every file would cost more than reading small files.
        if (awaited)
            readyChanged_.notify_all();
    }
}

TSourceReader::FileCounts TSourceReader::Take(std::int32_t index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    std::unique_lock lock(mutex_);
    if (!slot.ready) {
        // Waking for every file costs the readers more than the files take to read:
        // sleep until a few dozen more are read (or the last one is), then take them.
        const std::size_t batchEnd = std::min(static_cast<std::size_t>(index) + TakeBatch, slots_.size()) - 1;
        awaited_ = batchEnd;
        readyChanged_.wait(lock, [&] { return slots_[batchEnd].ready; });
    }
    awaited_ = static_cast<std::size_t>(index);
    readyChanged_.wait(lock, [&] { return slot.ready; });
    if (slot.error)
        std::rethrow_exception(slot.error);
    return slot.counts;
}

TLineMarks TSourceReader::TakeLineMarks(std::int32_t index)
{
    return std::move(slots_[static_cast<std::size_t>(index)].marks);
}

void TSourceReader::MoveRecords(std::int32_t index, std::vector<TMemRecord>& to)
{
    // Every file has been read: the streams are no longer written to.
    JoinWorkers();
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    streams_[slot.thread].MoveOut(slot.start, slot.counts.records, to);
}

} // namespace tw
