#pragma once
// Internal to the multimedia library: the edge of every exported function.

#include "common/ExportEdge.h"

namespace OlmoExportEdge {

using ExportEdge::Call;

} // namespace OlmoExportEdge
