#pragma once

#include <cstdint>
#include <vector>

// One record of the simulation database "sim_db.dat". The main window's list owns the records;
// they are filled before the model starts and freed after it ends, and model code reads (types
// 6 to 8: also writes) their arrays through the two database callbacks in between.
struct SIM_DATA_BASE_STRUCT
{
    int64_t key2 = 0;
    int64_t key1 = 0;
    int32_t type = 0; // 0 uint8, 2 float, 3 double, 4 int32, 5 int64; 6, 7, 8 handed out by pointer
    int32_t key3 = 0;
    int32_t count = 0; // element count reported to model code
    std::vector<uint8_t> uint8_data;
    std::vector<int32_t> int32_data;
    std::vector<int64_t> int64_data;
    std::vector<float> float_data;
    std::vector<double> double_data;
};
