#pragma once

#include "app/core/handover/HandleTable.h"
#include "app/devices/DeviceKind.h"
#include "app/devices/process/ProcessPort.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What model code passes to create a child process: texts as Latin-1 (null when not given),
// valid for the duration of the call.
struct ChildProcessRequest
{
    const char* program = nullptr;
    const char* workDir = nullptr;
    char separator = ';';
    const char* arguments = nullptr;
    const char* extraPaths = nullptr;
    bool useAsGiven = false;
};

// The child-process kind: the child processes that model code creates, uses and deletes through
// its six callbacks. The model holds each as a handle of this kind's handle table, never as a
// pointer: a handle that was deleted, is stale or was never given is refused (0, nothing done;
// the first such call is reported at level 2). The kind's factory is the creator, which makes
// the object of one request: a SimChildProcess with no parent, unless a test sets another.
// Deleting ends the program at once; the object itself is released on the GUI thread (at the
// next refresh, or at clean-up), so the model's call never waits for its worker.
//
// Threads: the creator is set on the GUI thread before the model thread starts; the callbacks run
// on the model thread; Refresh runs on the GUI thread; ReleaseAll runs on the GUI thread after
// the model thread has been joined (and in the destructor). The table and the callers holding a
// reference own the objects.
class ProcessService : public DeviceKind
{
public:
    using Creator = std::function<std::shared_ptr<ProcessPort>(const ChildProcessRequest&)>;

    // Child processes alive at one time; a request beyond gives no handle.
    static constexpr uint32_t kMaxChildren = 256;

    ProcessService();
    ~ProcessService() override;

    // Child processes come from no other block.
    void InstallFactories(OtherBlockTable&) override { }
    // Releases the objects the model deleted since the last refresh.
    void Refresh() override;

    void SetCreator(Creator creator);

    // Model thread: the callbacks. Init gives the new object's handle, or null.
    void* Init(const ChildProcessRequest& request);
    bool Start(void* handle, int timeoutMs, bool detached);
    int State(void* handle);
    int ReadStdout(void* handle, char* buffer, int length);
    int ReadStderr(void* handle, char* buffer, int length);
    // A null handle does nothing.
    void Delete(void* handle);

    // GUI thread, once the model thread has been joined: deletes what the model left.
    void ReleaseAll();
    uint32_t Count() const { return m_children.Size(); }
    // Deleted by the model, not released yet.
    size_t DeletedCount() const;

private:
    // The object of a live handle; null (reported once) for any other non-null handle.
    std::shared_ptr<ProcessPort> Find(void* handle);

    void ReleaseDeleted();

    HandleTable<ProcessPort> m_children { kMaxChildren };
    Creator m_creator;
    std::atomic<bool> m_refusalReported { false };
    mutable std::mutex m_deletedMutex; // held only to add to or swap the list
    std::vector<std::shared_ptr<ProcessPort>> m_deleted; // room for kMaxChildren, taken once
};
