#include "app/devices/process/ProcessService.h"

#include "app/core/DataSingleton.h"
#include "app/devices/process/SimChildProcess.h"

ProcessService::ProcessService()
{
    m_deleted.reserve(kMaxChildren);
    SetCreator([](const ChildProcessRequest& request) {
        // Not make_shared: its type tag is a unique symbol that the library would export.
        return std::shared_ptr<ProcessPort>(new SimChildProcess(request.program, request.workDir,
            request.separator, request.arguments, request.extraPaths, request.useAsGiven));
    });
}

ProcessService::~ProcessService()
{
    ReleaseAll();
}

void ProcessService::Refresh()
{
    ReleaseDeleted();
}

void ProcessService::SetCreator(Creator creator)
{
    m_creator = std::move(creator);
}

void* ProcessService::Init(const ChildProcessRequest& request)
{
    if (!m_creator)
        return nullptr;
    const HandleTable<ProcessPort>::Handle handle = m_children.Insert(m_creator(request));
    return HandleTable<ProcessPort>::ToPointer(handle);
}

bool ProcessService::Start(void* handle, int timeoutMs, bool detached)
{
    const std::shared_ptr<ProcessPort> child = Find(handle);
    return child && child->Restart(timeoutMs, detached, false) != 0;
}

int ProcessService::State(void* handle)
{
    const std::shared_ptr<ProcessPort> child = Find(handle);
    return child ? child->State(false) : 0;
}

int ProcessService::ReadStdout(void* handle, char* buffer, int length)
{
    const std::shared_ptr<ProcessPort> child = Find(handle);
    return child ? child->ReadStdOutputs(buffer, length) : 0;
}

int ProcessService::ReadStderr(void* handle, char* buffer, int length)
{
    const std::shared_ptr<ProcessPort> child = Find(handle);
    return child ? child->ReadStdErrors(buffer, length) : 0;
}

void ProcessService::Delete(void* handle)
{
    if (!handle)
        return;
    std::shared_ptr<ProcessPort> child
        = m_children.Remove(HandleTable<ProcessPort>::FromPointer(handle));
    if (!child) {
        Find(handle); // reports the refused handle
        return;
    }
    child->EndProgram();
    std::lock_guard<std::mutex> lock(m_deletedMutex);
    m_deleted.push_back(std::move(child));
}

void ProcessService::ReleaseAll()
{
    m_children.TakeAll();
    ReleaseDeleted();
}

size_t ProcessService::DeletedCount() const
{
    std::lock_guard<std::mutex> lock(m_deletedMutex);
    return m_deleted.size();
}

// The objects are let go outside the lock: each joins its worker.
void ProcessService::ReleaseDeleted()
{
    std::vector<std::shared_ptr<ProcessPort>> released;
    released.reserve(kMaxChildren);
    {
        std::lock_guard<std::mutex> lock(m_deletedMutex);
        released.swap(m_deleted);
    }
    released.clear();
}

std::shared_ptr<ProcessPort> ProcessService::Find(void* handle)
{
    if (!handle)
        return nullptr;
    std::shared_ptr<ProcessPort> child
        = m_children.Find(HandleTable<ProcessPort>::FromPointer(handle));
    if (!child && !m_refusalReported.exchange(true))
        DataSingleton::PostMessage(
            2, "A child-process call with an unknown or deleted handle was refused");
    return child;
}
