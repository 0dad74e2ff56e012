// The stand-in for the BLE helper program: started by the BLE client with the arguments
// mode;transport;address;port;cipher (split at ";") and the link's key text in QORV_BLE_KEY.
// See docs/ble-helper.md.
#include "tools/qorv_ble/StandInHelper.h"

#include <QCoreApplication>
#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // The helper ends with the application that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    StandInHelper helper(arguments, qEnvironmentVariable("QORV_BLE_KEY"),
        StandInFaults::Parse(qEnvironmentVariable("QORV_BLE_FAULT")),
        qEnvironmentVariable("QORV_BLE_RECORD"));
    return helper.Run();
}
