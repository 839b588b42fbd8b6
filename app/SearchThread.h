// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one search at a time on a worker thread, so that the window stays responsive:
// progress and the end arrive on the window's thread through queued calls.
//
//   thread.Start(options);   // Progress(...) a few dozen times a second, then Finished()
//   thread.Stop();           // the search ends within a fraction of a second
//   auto result = thread.TakeResult();   // after Finished()

#include "engine/Search.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TSearchThread : public QObject {
    Q_OBJECT
public:
    explicit TSearchThread(QObject* parent = nullptr);
    // Stops a search still running and waits for it.
    ~TSearchThread() override;

    // Starts a search; one must not be running.
    void Start(tw::TSearchOptions options);
    // Asks the running search to stop; Finished follows as for any search.
    void Stop();
    // Blocks until the worker has ended (the window closes); Finished still follows.
    void Wait();
    bool Running() const { return running_; }
    // The result of the search that finished last, handed over once.
    std::shared_ptr<tw::TSearchResult> TakeResult();

signals:
    // Phase and kind as tw::TSearchPhase and tw::TDupeProgressKind; File names the file
    // being read, in the bytes the file system uses. Steps come a few dozen times a
    // second at most.
    void Progress(int phase, int kind, qint64 value, const QByteArray& file);
    void Finished();

private:
    class TObserver;

    std::jthread worker_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::mutex resultMutex_;
    std::shared_ptr<tw::TSearchResult> result_;
};
