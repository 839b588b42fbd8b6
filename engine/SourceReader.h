// Reading source files into line records, ahead of the search on worker threads.
#pragma once

#include "engine/LineMarks.h"
#include "engine/MemData.h"
#include "engine/TextFile.h"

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
    std::string StartLine; // marker in normal form: lines after the first line equal to it
    bool WholeFile = false; // from the first line, as if a marker stood before it
};

// Reads one file: appends a record for every line after the marker line whose normal
// form is not empty and that lies in no suppressed region (Suppression.h), and returns
// the number of lines of the file. The first record of the file and the first after a
// region carry Boundary. Notes where the lines begin in Marks, if given (not for files
// of 4 GiB and more). Throws TFileError.
std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records, TLineMarks* marks = nullptr);

// Records appended in chunks, each a mapping of its own, so that a chunk released gives
// its memory back to the system at once rather than to one thread's heap.
class TRecordStream {
public:
    TRecordStream() = default;
    ~TRecordStream();
    TRecordStream(const TRecordStream&) = delete;
    TRecordStream& operator=(const TRecordStream&) = delete;

    void Append(const TMemRecord* records, std::size_t count);
    std::size_t Size() const { return size_; }
    // Appends records From..From + Count - 1 to To, then releases every chunk that holds
    // none at or after From + Count: records are moved out in the order they came in.
    void MoveOut(std::size_t from, std::size_t count, std::vector<TMemRecord>& to);

private:
    static constexpr std::size_t ChunkRecords = std::size_t{1} << 17; // a megabyte

    std::vector<TMemRecord*> chunks_; // null once released
    std::size_t size_ = 0;
};

// Reads a list of files on worker threads, in any order, and hands the results out in
// list order. The files are independent, so this only changes when the work is done,
// never what comes out or which error is reported first.
class TSourceReader {
public:
    struct FileCounts {
        std::size_t records = 0;
        std::int64_t lines = 0;
        // The file as the system knows it, whatever name led to it.
        TFileId file;
        // A NUL byte in its first BinaryProbeBytes: most likely no text; it is read up to
        // the first NUL all the same.
        bool binary = false;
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

private:
    struct Slot {
        FileCounts counts;
        std::size_t thread = 0;
        std::size_t start = 0; // position of its first record in the thread's stream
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
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::size_t awaited_ = SIZE_MAX; // the file Take waits for; guarded by mutex_
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::vector<std::thread> workers_;
};

} // namespace tw
