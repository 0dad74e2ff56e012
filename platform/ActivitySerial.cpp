#include "platform/ActivitySerial.h"

#include "platform/LinuxActivitySerial.h"

#include <atomic>

namespace {
std::atomic<ActivitySerial*> g_installedActivity { nullptr };
}

ActivitySerial& ActivitySerial::Instance()
{
    static LinuxActivitySerial linuxActivity;
    ActivitySerial* installed = g_installedActivity.load();
    return installed ? *installed : linuxActivity;
}

void ActivitySerial::Install(ActivitySerial* activity)
{
    g_installedActivity.store(activity);
}
