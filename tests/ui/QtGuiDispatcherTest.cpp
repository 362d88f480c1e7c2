/*
 * Checks that jobs handed to the dispatcher from a worker thread run on the GUI thread, in order,
 * before InvokeBlocking returns, both when the GUI side runs the event loop and when it only calls
 * ProcessPending. A job that throws is shown as an error and the worker goes on.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/QtGuiDispatcher.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Runs the GUI side until the worker has ended, by the event loop or by the dispatcher alone.
void PumpUntil(const std::atomic<bool>& ended, TQtGuiDispatcher& dispatcher, bool eventLoop)
{
    while (!ended) {
        if (eventLoop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        else
            dispatcher.ProcessPending();
        // Yielding lets the worker thread run between polls of the busy loop.
        std::this_thread::yield();
    }
}

TEST(QtGuiDispatcher, WorkerCallsRunOnTheGuiThreadWhileTheWorkerWaits)
{
    UiTestSandbox sandbox;
    for (const bool eventLoop : {true, false}) {
        TQtGuiDispatcher dispatcher;
        std::atomic<bool> ended = false;
        std::vector<int> order;
        QThread* runOn = nullptr;
        std::thread worker([&] {
            dispatcher.InvokeBlocking([&] { order.push_back(1), runOn = QThread::currentThread(); });
            order.push_back(2);
            dispatcher.InvokeBlocking([] { throw tw::Error("lost job"); });
            dispatcher.InvokeBlocking([&] { order.push_back(3); });
            ended = true;
        });
        PumpUntil(ended, dispatcher, eventLoop);
        worker.join();
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "each call has run before the worker goes on";
        EXPECT_EQ(runOn, QThread::currentThread());
    }
    // One throwing job in each of the two passes gives two identical error calls.
    EXPECT_EQ(Recorder().Calls, QStringList({"error: lost job", "error: lost job"})) << "shown, and the worker went on";
}

TEST(QtGuiDispatcher, GuiThreadCallsRunAtOnce)
{
    TQtGuiDispatcher dispatcher;
    bool ran = false;
    // On the GUI thread itself the job runs before InvokeBlocking returns, with no pumping at all.
    dispatcher.InvokeBlocking([&] { ran = true; });
    EXPECT_TRUE(ran);
}

} // namespace
