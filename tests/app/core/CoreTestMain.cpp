#include "CoreTestSupport.h"

// One QApplication for every test of the executable (gtest_main runs the tests).
static ::testing::Environment* const g_qtEnvironment
    = ::testing::AddGlobalTestEnvironment(new CoreTest::QtAppEnvironment);
