// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SourceReader.h"

#include "engine/CheckSum.h"
#include "engine/Suppression.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

namespace tw {

namespace {

// Follows one file's lines through the lexer for the token search: which lines hold
// tokens and what they are.
class TTokenReading {
public:
    TTokenReading(const TTokenForm& form, TTokenSink& sink) : line_(form), sink_(sink), keepsTokens_(form.Tokens()) {}

    // Whether lines compare by their tokens (else by their text, tokens only counted).
    bool KeepsTokens() const { return keepsTokens_; }
    // Whether a line whose normal form is empty (blank, or a // comment) can hold a token:
    // only inside a comment begun earlier, which it may close.
    bool MayHoldTokens(std::string_view kept) const { return !kept.empty() && lexer_.InComment(); }
    // Lexes the line; the count of its tokens.
    std::uint32_t Lex(std::string_view raw)
    {
        identsBefore_ = sink_.Idents.size();
        line_.Begin(&sink_.Idents, sink_.Names);
        lexer_.Line(raw, [this](const TToken& token) { line_.Add(token); });
        return line_.Tokens();
    }
    // A line the search passes over although the line search would see it: a comment.
    void PassOver(std::string_view kept)
    {
        sink_.Idents.resize(identsBefore_);
        if (!kept.empty())
            afterComment_ = true;
    }
    // The token record of the line lexed last; its key for the line record.
    std::uint32_t Store(std::uint32_t classic)
    {
        TTokenRecord record;
        record.Classic = classic;
        record.Exact = keepsTokens_ ? line_.Exact() : classic;
        record.IdentStart = static_cast<std::uint32_t>(identsBefore_);
        record.IdentCount = static_cast<std::uint16_t>(std::min<std::size_t>(sink_.Idents.size() - identsBefore_, 0xFFFF));
        record.Tokens = static_cast<std::uint16_t>(std::min<std::uint32_t>(line_.Tokens(), 0x7FFF));
        record.AfterComment = afterComment_;
        afterComment_ = false;
        sink_.Idents.resize(identsBefore_ + record.IdentCount);
        sink_.Records.push_back(record);
        return keepsTokens_ ? line_.Shape() : classic;
    }

private:
    TPascalLexer lexer_;
    TTokenLine line_;
    TTokenSink& sink_;
    const bool keepsTokens_;
    std::size_t identsBefore_ = 0;
    bool afterComment_ = false;
};

} // namespace

std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records, TLineMarks* marks, TTokenSink* tokens, bool* markerMet)
{
    buffer.LoadSource(fileName);
    bool afterMarker = start.WholeFile;
    if (markerMet)
        *markerMet = start.WholeFile;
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
    std::optional<TTokenReading> reading;
    if (start.TokenRecords || start.Form.Tokens()) {
        if (!tokens)
            throw std::logic_error("a token read needs somewhere to put its tokens");
        reading.emplace(start.Form, *tokens);
    }
    const char* const end = text.data() + text.size();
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
            else if (markerMet)
                *markerMet = true;
            return;
        }
        const bool switchLine = regions.See(kept);
        std::uint32_t key = 0;
        if (reading) {
            // The token search lexes every line that can hold a token, suppressed or not,
            // to know where comments end.
            if (empty && !reading->MayHoldTokens(kept))
                return;
            const std::string_view raw(line, static_cast<std::size_t>(FindLineEnd(line, end) - line));
            const std::uint32_t count = reading->Lex(raw);
            if (switchLine || regions.Suppressed() || (reading->KeepsTokens() ? count == 0 : empty)) {
                reading->PassOver(empty ? std::string_view() : kept);
                return;
            }
            key = reading->Store(StrCRC32(kept));
        } else {
            if (empty || switchLine || regions.Suppressed())
                return;
            key = StrCRC32(kept);
        }
        const bool boundary = regions.TakeBoundary() || firstStored;
        records.emplace_back(static_cast<std::int32_t>(lineNumber), key, boundary);
        firstStored = false;
    });
    if (marks) {
        marks->Starts.push_back(static_cast<std::uint32_t>(textEnd - text.data()));
        marks->Lines = lineNumber;
        marks->Starts.shrink_to_fit();
    }
    return lineNumber;
}

template <class T>
TChunkStream<T>::~TChunkStream()
{
    for (T* chunk : chunks_)
        if (chunk)
            platform::FreePages(chunk, ChunkItems * sizeof(T));
}

template <class T>
void TChunkStream<T>::Append(const T* items, std::size_t count)
{
    while (count > 0) {
        const std::size_t offset = size_ % ChunkItems;
        if (offset == 0) {
            void* chunk = platform::AllocatePages(ChunkItems * sizeof(T));
            if (!chunk)
                throw std::bad_alloc();
            chunks_.push_back(static_cast<T*>(chunk));
        }
        const std::size_t piece = std::min(count, ChunkItems - offset);
        std::copy(items, items + piece, chunks_.back() + offset);
        items += piece;
        count -= piece;
        size_ += piece;
    }
}

template <class T>
void TChunkStream<T>::MoveOut(std::size_t from, std::size_t count, std::vector<T>& to)
{
    const std::size_t end = from + count;
    for (std::size_t at = from; at < end;) {
        const T* chunk = chunks_[at / ChunkItems];
        const std::size_t offset = at % ChunkItems;
        const std::size_t piece = std::min(end - at, ChunkItems - offset);
        to.insert(to.end(), chunk + offset, chunk + offset + piece);
        at += piece;
    }
    for (std::size_t c = 0; c < chunks_.size() && (c + 1) * ChunkItems <= end; ++c)
        if (chunks_[c]) {
            platform::FreePages(chunks_[c], ChunkItems * sizeof(T));
            chunks_[c] = nullptr;
        }
}

template class TChunkStream<TMemRecord>;
template class TChunkStream<TTokenRecord>;
template class TChunkStream<std::uint32_t>;

TSourceReader::TSourceReader(const std::vector<std::string>& files, TReadStart start, unsigned threads)
    : files_(files), start_(std::move(start)), startedNs_(FileClockNowNs()), slots_(files.size())
{
    if (threads == 0)
        threads = 1;
    if (threads > files.size())
        threads = static_cast<unsigned>(files.size());
    streams_ = std::vector<TRecordStream>(threads);
    if (start_.TokenRecords || start_.Form.Tokens()) {
        tokenStreams_ = std::vector<TChunkStream<TTokenRecord>>(threads);
        identStreams_ = std::vector<TChunkStream<std::uint32_t>>(threads);
        names_.resize(start_.Form.IgnoreIdentifiers ? threads : 0);
    }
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
    const bool withTokens = !tokenStreams_.empty();
    TTokenSink tokens;
    tokens.Names = names_.empty() ? nullptr : &names_[thread];
    for (;;) {
        const std::size_t index = next_++;
        if (index >= files_.size() || stop_)
            return;
        Slot slot;
        slot.thread = thread;
        slot.start = stream.Size();
        try {
            records.clear();
            tokens.Records.clear();
            tokens.Idents.clear();
            if (tokens.Names)
                tokens.Names->SetOrder(static_cast<std::uint32_t>(index));
            slot.counts.lines = ReadSourceLines(files_[index], start_, buffer, records, &slot.marks,
                                                withTokens ? &tokens : nullptr, &slot.counts.markerMet);
            slot.counts.file = buffer.Stamp().Id();
            slot.counts.binary = buffer.Text().substr(0, BinaryProbeBytes).find('\0') != std::string_view::npos;
            if (!slot.marks.Stamp.Settled(startedNs_))
                slot.marks = TLineMarks();
            stream.Append(records.data(), records.size());
            slot.counts.records = records.size();
            if (withTokens) {
                tokenStreams_[thread].Append(tokens.Records.data(), tokens.Records.size());
                slot.identStart = identStreams_[thread].Size();
                slot.identCount = tokens.Idents.size();
                slot.counts.identifiers = tokens.Idents.size();
                identStreams_[thread].Append(tokens.Idents.data(), tokens.Idents.size());
            }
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

void TSourceReader::MoveTokens(std::int32_t index, std::vector<TTokenRecord>& to, std::vector<std::uint32_t>& idents)
{
    JoinWorkers();
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    const std::size_t first = to.size();
    tokenStreams_[slot.thread].MoveOut(slot.start, slot.counts.records, to);
    const auto base = static_cast<std::uint32_t>(idents.size());
    for (std::size_t k = first; k < to.size(); ++k)
        to[k].IdentStart += base;
    identStreams_[slot.thread].MoveOut(slot.identStart, slot.identCount, idents);
}

TIdentifierNames TSourceReader::TakeNames()
{
    JoinWorkers();
    TIdentifierNames all;
    for (const TIdentifierNames& names : names_)
        all.Merge(names);
    names_.clear();
    return all;
}

} // namespace tw
