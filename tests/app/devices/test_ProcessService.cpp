// Child processes reach the model only as handles of the process kind's table: a handle that was
// deleted, is stale or was never given is refused and never reaches an object.
#include "CoreTestSupport.h"
#include "DevicePortDoubles.h"
#include "app/core/DataSingleton.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/process/ProcessService.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace DeviceTest;

namespace {

// Replaces the creator of child processes with one that hands out test children, so no real
// program is started. Each child writes its calls to m_log, and m_gone turns true once a child is
// destroyed.
class ChildProcesses : public testing::Test
{
protected:
    ChildProcesses()
    {
        CoreTest::MainWindow();
        // The message store is shared by the whole process, so what earlier tests left there is
        // dropped first.
        DataSingleton::Inst()->Messages().TakeAll();
        m_hub.Processes().SetCreator([this](const ChildProcessRequest& request) {
            m_requests.push_back(std::string(request.program) + " " + request.separator
                + (request.useAsGiven ? " as given" : ""));
            return std::make_shared<TestChild>(m_log, request.program, &m_gone);
        });
    }
    // Taking the messages also empties the store, so each call returns only what was said since
    // the last one. Each text is led by its level, as in "2 A child-process call ...".
    static QStringList Messages()
    {
        QStringList texts;
        for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
            texts << QString::number(message.level) + " " + message.text;
        return texts;
    }

    QWidget m_window;
    DeviceServices m_hub { &m_window };
    Log m_log;
    std::vector<std::string> m_requests;
    bool m_gone = false;
};

TEST_F(ChildProcesses, aGivenHandleReachesItsObject)
{
    void* handle = m_hub.ServeChildProcInit("tool", nullptr, ',', "a,b", nullptr, true);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(m_requests, std::vector<std::string> { "tool , as given" });
    EXPECT_TRUE(m_hub.ServeChildProcStart(handle, 500, true));
    EXPECT_EQ(m_hub.ServeChildProcState(handle), 1);
    char buffer[8];
    // The two reads use different sizes, 8 and 7, and get different answers, 3 and 4, so swapped
    // streams would show.
    EXPECT_EQ(m_hub.ServeChildProcReadStdout(handle, buffer, 8), 3);
    EXPECT_EQ(m_hub.ServeChildProcReadStderr(handle, buffer, 7), 4);
    EXPECT_EQ(m_log,
        (Log { "tool restart 500 detached", "tool state", "tool stdout 8", "tool stderr 7" }));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ChildProcesses, deletedAndNeverGivenHandlesAreRefused)
{
    void* handle = m_hub.ServeChildProcInit("tool", nullptr, ';', nullptr, nullptr, false);
    m_hub.ServeChildProcDelete(handle);
    // Deleting only marks the child for release; the refresh destroys it, so from here on the
    // handle has no object behind it. Clearing the log then drops the child's own "end" entry.
    m_hub.Refresh();
    EXPECT_TRUE(m_gone);
    m_log.clear();
    char buffer[4];
    int object = 0; // a real address, as model code might pass by mistake
    for (void* refused : { handle, static_cast<void*>(&object), reinterpret_cast<void*>(0x1001) }) {
        EXPECT_FALSE(m_hub.ServeChildProcStart(refused, 10, false));
        EXPECT_EQ(m_hub.ServeChildProcState(refused), 0);
        EXPECT_EQ(m_hub.ServeChildProcReadStdout(refused, buffer, 4), 0);
        EXPECT_EQ(m_hub.ServeChildProcReadStderr(refused, buffer, 4), 0);
        m_hub.ServeChildProcDelete(refused);
    }
    EXPECT_TRUE(m_log.empty()) << "a refused handle reached an object";
    // Three handles with five calls each make 15 refusals, yet the message is given once, so a
    // model that repeats the mistake at every step does not flood the list.
    EXPECT_EQ(Messages(),
        QStringList { "2 A child-process call with an unknown or deleted handle was refused" });
    // A null handle is the model's "no process": nothing happens and nothing is said.
    m_hub.ServeChildProcDelete(nullptr);
    EXPECT_EQ(m_hub.ServeChildProcState(nullptr), 0);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ChildProcesses, aNewObjectInTheSameSlotLeavesTheOldHandleStale)
{
    void* first = m_hub.ServeChildProcInit("one", nullptr, ';', nullptr, nullptr, false);
    m_hub.ServeChildProcDelete(first);
    std::vector<void*> later;
    // Filling the whole table guarantees that one of the new children takes the slot of the first,
    // whichever slot the table picks next. That all of them fit without a refresh shows that a
    // deleted child gives up its slot at once.
    for (uint32_t i = 0; i < ProcessService::kMaxChildren; ++i)
        later.push_back(m_hub.ServeChildProcInit("two", nullptr, ';', nullptr, nullptr, false));
    for (void* handle : later)
        ASSERT_NE(handle, first);
    // The slot is in use again, but the old handle must not reach its new owner: it answers 0,
    // while the newest handle answers 1.
    EXPECT_EQ(m_hub.ServeChildProcState(first), 0);
    EXPECT_EQ(m_hub.ServeChildProcState(later.back()), 1);
    // The table is full: the next request gets no handle.
    EXPECT_EQ(m_hub.ServeChildProcInit("three", nullptr, ';', nullptr, nullptr, false), nullptr);
}

// Deletion has two steps: the program is ended inside the model's call, and the object is kept on
// a list until the next refresh releases it.
TEST_F(ChildProcesses, aDeletedObjectEndsItsProgramAtOnceAndGoesAtTheNextRefresh)
{
    void* handle = m_hub.ServeChildProcInit("tool", nullptr, ';', nullptr, nullptr, false);
    m_hub.ServeChildProcDelete(handle);
    EXPECT_EQ(m_log, (Log { "tool end" }));
    EXPECT_FALSE(m_gone) << "released inside the model's call";
    EXPECT_EQ(m_hub.Processes().DeletedCount(), 1u);
    m_hub.Refresh();
    EXPECT_TRUE(m_gone);
    EXPECT_EQ(m_hub.Processes().DeletedCount(), 0u);
}

TEST_F(ChildProcesses, leftoversAreDeletedWhenTheModelHasEnded)
{
    void* handle = m_hub.ServeChildProcInit("left", nullptr, ';', nullptr, nullptr, false);
    ASSERT_NE(handle, nullptr);
    // Unlike a single delete, this releases the children at once: no refresh is needed before
    // m_gone is true and the table is empty.
    m_hub.ReleaseModelObjects();
    EXPECT_TRUE(m_gone);
    EXPECT_EQ(m_hub.Processes().Count(), 0u);
    EXPECT_EQ(m_hub.ServeChildProcState(handle), 0);
}

TEST(ChildProcessesWithoutCreator, giveNoHandle)
{
    QWidget window;
    DeviceServices hub(&window);
    // Takes away the creator the hub may have, so the request has nothing to make a child with.
    // The model then gets a null handle, which the other calls accept as "no process".
    hub.Processes().SetCreator(nullptr);
    EXPECT_EQ(hub.ServeChildProcInit("ls", nullptr, ';', nullptr, nullptr, false), nullptr);
}

} // namespace
