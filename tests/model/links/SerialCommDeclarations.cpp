// Compiled only: the serial port object's own declarations of the I/O runtime's serial exports
// must agree with the exports themselves, or this file does not build.
#include "io/transport/SimSerialComm.h"
#include "model/links/SimSerialCommApi.h"
