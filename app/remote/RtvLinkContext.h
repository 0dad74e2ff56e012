#pragma once
// Internal to the remote-view server's sources: the state a link task keeps for itself.

#include "app/remote/RtvClientServer.h"
#include "io/link/QorvNet.h"

#include <memory>

struct RtvClientServer::LinkContext
{
    int index = 0;
    QWidget* widget = nullptr;
    std::unique_ptr<QorvNet> link;
    int64_t lastPassMs = 0; // start of the previous pass that reached its link
    bool wasConnected = false; // server over TCP: a client was connected at the last pass
    bool awaiting = false; // client: a request is out and its reply has not come
    int64_t lastSentMs = 0; // client: the last request
    int64_t lastReplyMs = 0; // client: the last reply (or request that started a wait)
};
