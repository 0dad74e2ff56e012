#pragma once

#include "app/core/handover/HandleTable.h"
#include "app/devices/DeviceKind.h"
#include "app/devices/process/ProcessPort.h"

#include <atomic>
#include <functional>
#include <memory>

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
// the object of one request; this build has none, so no process is created and the init
// callback gives no handle.
//
// Threads: the creator is set on the GUI thread before the model thread starts; the callbacks run
// on the model thread; ReleaseAll runs on the GUI thread after the model thread has been joined
// (and in the destructor). The table and the callers holding a reference own the objects.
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

private:
    // The object of a live handle; null (reported once) for any other non-null handle.
    std::shared_ptr<ProcessPort> Find(void* handle);

    HandleTable<ProcessPort> m_children { kMaxChildren };
    Creator m_creator;
    std::atomic<bool> m_refusalReported { false };
};
