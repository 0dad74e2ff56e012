#pragma once

// Marks the functions that the I/O runtime library exports; everything else stays hidden.
#define QUELT_EXPORT __attribute__((visibility("default")))
