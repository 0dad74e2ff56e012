#include "app/devices/process/ProcessService.h"

#include "app/core/DataSingleton.h"

ProcessService::ProcessService() = default;

ProcessService::~ProcessService()
{
    ReleaseAll();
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
    if (handle && !m_children.Remove(HandleTable<ProcessPort>::FromPointer(handle)))
        Find(handle); // reports the refused handle
}

void ProcessService::ReleaseAll()
{
    m_children.TakeAll();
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
