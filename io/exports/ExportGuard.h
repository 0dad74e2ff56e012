#pragma once

#include "common/ExportEdge.h"

#include <QString>

// Edge helpers of the exported flat functions: no exception leaves the library, and text
// results are copied into caller buffers the same way everywhere.
namespace ExportGuard {

// Runs the body; any exception gives `failure` (or nothing, for a body without a result).
using ExportEdge::Call;

// At most capacity - 1 characters, one byte each (characters above 255 become 0), then a 0
// byte; nothing for a capacity below 1 or a null buffer.
void CopyText(const QString& text, char* buffer, int capacity);

// A caller's NUL-terminated UTF-8 text; null stays null (an absent address).
QByteArray AddressText(const char* text);

} // namespace ExportGuard
