// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SearchThread.h"

#include <chrono>

namespace {

constexpr auto StepInterval = std::chrono::milliseconds(25);

} // namespace

// Passes progress on to the window's thread: every start and end, and a step when the
// last one passed on is long enough ago. The comparison reports millions of steps, so
// the clock is read only every few hundred of them.
class TSearchThread::TObserver : public tw::TSearchObserver {
public:
    explicit TObserver(TSearchThread& owner) : owner_(owner) {}

    void Progress(tw::TSearchPhase phase, tw::TDupeProgressKind kind, std::int64_t value,
                  const std::string& file) override
    {
        if (kind == tw::TDupeProgressKind::dpStep) {
            if (phase == tw::TSearchPhase::Comparing && (++steps_ & 255) != 0)
                return;
            const auto now = std::chrono::steady_clock::now();
            if (now - last_ < StepInterval)
                return;
            last_ = now;
        }
        const QByteArray name = QByteArray::fromStdString(file);
        QMetaObject::invokeMethod(
            &owner_,
            [owner = &owner_, phase, kind, value, name] {
                emit owner->Progress(static_cast<int>(phase), static_cast<int>(kind), value, name);
            },
            Qt::QueuedConnection);
    }

    bool StopRequested() const override { return owner_.stop_.load(std::memory_order_relaxed); }

private:
    TSearchThread& owner_;
    std::uint32_t steps_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

TSearchThread::TSearchThread(QObject* parent) : QObject(parent) {}

TSearchThread::~TSearchThread()
{
    Stop();
    Wait();
}

void TSearchThread::Start(tw::TSearchOptions options)
{
    Wait();
    stop_.store(false);
    running_ = true;
    worker_ = std::jthread([this, options = std::move(options)] {
        TObserver observer(*this);
        auto result = std::make_shared<tw::TSearchResult>(tw::RunSearch(options, observer));
        {
            const std::lock_guard lock(resultMutex_);
            result_ = std::move(result);
        }
        // Queued: the window hears of the end on its own thread, after every progress call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Wait();
                running_ = false;
                emit Finished();
            },
            Qt::QueuedConnection);
    });
}

void TSearchThread::Stop()
{
    stop_.store(true, std::memory_order_relaxed);
}

void TSearchThread::Wait()
{
    if (worker_.joinable())
        worker_.join();
}

std::shared_ptr<tw::TSearchResult> TSearchThread::TakeResult()
{
    const std::lock_guard lock(resultMutex_);
    return std::move(result_);
}
