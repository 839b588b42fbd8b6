// Reading source files into line records, ahead of the search on worker threads.
#pragma once

#include "MemData.h"
#include "TextFile.h"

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
// region carry Boundary. Throws TFileError.
std::int64_t ReadSourceLines(const std::string& fileName, const TReadStart& start, TFileBuffer& buffer,
                             std::vector<TMemRecord>& records);

// Reads a list of files on worker threads, in any order, and hands the results out in
// list order. The files are independent, so this only changes when the work is done,
// never what comes out or which error is reported first.
class TSourceReader {
public:
    struct FileLines {
        std::vector<TMemRecord> records;
        std::int64_t lineCount = 0;
    };

    TSourceReader(const std::vector<std::string>& files, TReadStart start, unsigned threads);
    ~TSourceReader();
    TSourceReader(const TSourceReader&) = delete;
    TSourceReader& operator=(const TSourceReader&) = delete;

    // Waits for file Index and hands over its lines; rethrows the error it met.
    FileLines Take(std::int32_t index);

private:
    struct Slot {
        FileLines lines;
        std::exception_ptr error;
        bool ready = false;
    };

    void Work();

    const std::vector<std::string>& files_;
    const TReadStart start_;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::size_t awaited_ = SIZE_MAX; // the file Take waits for; guarded by mutex_
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::vector<std::thread> workers_;
};

} // namespace tw
