#pragma once

#include <cstdint>

// The 20 arrays of one 2-D scene update, in the order the model passes them: five groups (points,
// lines, circles, squares, wedges) of a float array, an int array and an int array of four
// counts; the texts as a float array, a byte array and an int array of four counts; then the
// tile records and the tile-colour output. Model memory, borrowed: the model keeps every array
// valid until its next update or until the run has ended.
struct Scene2DArrays
{
    float* pointData;
    int* pointInfo;
    int* pointCounts;
    float* lineData;
    int* lineInfo;
    int* lineCounts;
    float* circleData;
    int* circleInfo;
    int* circleCounts;
    float* squareData;
    int* squareInfo;
    int* squareCounts;
    float* wedgeData;
    int* wedgeInfo;
    int* wedgeCounts;
    float* textData;
    uint8_t* textChars;
    int* textCounts;
    uint8_t* tiles;
    uint8_t* tileColours;
};
