#pragma once

// Marks the functions and data that the model runtime library exports; everything else stays
// hidden.
#define BRIVAK_EXPORT __attribute__((visibility("default")))
