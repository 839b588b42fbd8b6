// SPDX-License-Identifier: GPL-3.0-or-later
// Reading source files into line records, ahead of the search on worker threads.
#pragma once

#include "engine/LineMarks.h"
#include "engine/MemData.h"
#include "engine/TextFile.h"
#include "engine/TokenLines.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tw {

inline constexpr std::int64_t MaxLineNumber = 0x7FFFFFFF;

// Where the lines to compare begin in each file.
struct TReadStart {
    TReadStart(std::string startLine, bool wholeFile, TTokenForm form = {}, bool tokenRecords = false)
        : StartLine(std::move(startLine)), WholeFile(wholeFile), Form(form), TokenRecords(tokenRecords)
    {
    }
    std::string StartLine; // marker in normal form: lines after the first line equal to it
    bool WholeFile = false; // from the first line, as if a marker stood before it
    // With Form.Tokens(), the lines kept are those that hold a token, and their records
    // carry the line's shape (TTokenLine) instead of its checksum.
    TTokenForm Form;
    // Whether token records are made beside the line records (the every-run search).
    bool TokenRecords = false;
};

// What a token read gives beside the line records: one token record per line record,
// and the identifiers they point into (from the first, per file).
struct TTokenSink {
    std::vector<TTokenRecord> Records;
    std::vector<std::uint32_t> Idents;
    TIdentifierNames* Names = nullptr; // spellings of identifiers, when wanted
};

// Reads one file: appends a record for every line after the marker line whose normal
// form is not empty (or, comparing tokens, that holds a token) and that lies in no
// suppressed region (Suppression.h), and returns the number of lines of the file. The
// first record of the file and the first after a region carry Boundary. Notes where the
// lines begin in Marks, if given (not for files of 4 GiB and more); appends the token
// records to Tokens when Start asks for them. Sets MarkerMet, if given, to whether the
// marker line was found (always true for a whole-file read). Throws TFileError.
std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records, TLineMarks* marks = nullptr,
                             TTokenSink* tokens = nullptr, bool* markerMet = nullptr);

// Items appended in chunks, each a mapping of its own, so that a chunk released gives
// its memory back to the system at once rather than to one thread's heap.
template <class T>
class TChunkStream {
public:
    TChunkStream() = default;
    ~TChunkStream();
    TChunkStream(const TChunkStream&) = delete;
    TChunkStream& operator=(const TChunkStream&) = delete;

    void Append(const T* items, std::size_t count);
    std::size_t Size() const { return size_; }
    // Appends items From..From + Count - 1 to To, then releases every chunk that holds
    // none at or after From + Count: items are moved out in the order they came in.
    void MoveOut(std::size_t from, std::size_t count, std::vector<T>& to);

private:
    static constexpr std::size_t ChunkItems = (std::size_t{1} << 20) / sizeof(T); // a megabyte

    std::vector<T*> chunks_; // null once released
    std::size_t size_ = 0;
};
using TRecordStream = TChunkStream<TMemRecord>;

// Reads a list of files on worker threads, in any order, and hands the results out in
// list order. The files are independent, so this only changes when the work is done,
// never what comes out or which error is reported first.
class TSourceReader {
public:
    struct FileCounts {
        std::size_t records = 0;
        std::size_t identifiers = 0; // kept by a token read
        std::int64_t lines = 0;
        // The file as the system knows it, whatever name led to it.
        TFileId file;
        // A NUL byte in its first BinaryProbeBytes: most likely no text; it is read up to
        // the first NUL all the same.
        bool binary = false;
        // Whether its marker line was found (always, reading whole files).
        bool markerMet = false;
    };
    static constexpr std::size_t BinaryProbeBytes = 4096;

    TSourceReader(const std::vector<std::string>& files, TReadStart start, unsigned threads);
    ~TSourceReader();
    TSourceReader(const TSourceReader&) = delete;
    TSourceReader& operator=(const TSourceReader&) = delete;

    // Waits for file Index and tells what it holds; rethrows the error it met.
    FileCounts Take(std::int32_t index);
    // Once file Index has been taken: where its lines began; empty when the file had
    // changed too shortly before it was read for its marks to be trusted later.
    TLineMarks TakeLineMarks(std::int32_t index);
    // Once every file has been taken, in list order: appends the records of file Index
    // to To and gives back their room.
    void MoveRecords(std::int32_t index, std::vector<TMemRecord>& to);
    // The same for the token records and identifiers of a read that makes them; the
    // records then point into Idents as it grows.
    void MoveTokens(std::int32_t index, std::vector<TTokenRecord>& to, std::vector<std::uint32_t>& idents);
    // The spellings of the identifiers met, from every reader; once every file is taken.
    TIdentifierNames TakeNames();

private:
    struct Slot {
        FileCounts counts;
        std::size_t thread = 0;
        std::size_t start = 0; // position of its first record in the thread's stream
        std::size_t identStart = 0; // of its first identifier, in the thread's identifiers
        std::size_t identCount = 0;
        std::exception_ptr error;
        TLineMarks marks;
        bool ready = false;
    };

    static constexpr std::size_t TakeBatch = 32;

    void Work(std::size_t thread);
    void JoinWorkers();

    const std::vector<std::string>& files_;
    const TReadStart start_;
    const long long startedNs_; // files changed since shortly before this get no marks
    std::vector<Slot> slots_;
    std::vector<TRecordStream> streams_; // one per worker
    // With token records: per worker, like the records.
    std::vector<TChunkStream<TTokenRecord>> tokenStreams_;
    std::vector<TChunkStream<std::uint32_t>> identStreams_;
    std::vector<TIdentifierNames> names_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::size_t awaited_ = SIZE_MAX; // the file Take waits for; guarded by mutex_
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::vector<std::thread> workers_;
};

} // namespace tw
