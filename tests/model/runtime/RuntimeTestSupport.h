#pragma once

#include "ModelBridgeHarness.h"
#include "TestModel.h"
#include "ThreadTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

// Run parameters as the launch items give them by default, with the factor and plot step
// chosen by the test (plot step in ns, before the time divisor).
inline SIM_PANEL_PARAM RunParameters(double factor, uint64_t plotStepNs = 1000)
{
    SIM_PANEL_PARAM para;
    para.real_time_factor = factor;
    para.plot_step = plotStepNs;
    return para;
}

// A model thread started through the harness, on the runtime linked into the test and the
// test model; ended with Sim_Exit whatever the test did.
class ModelThreadTest : public ::testing::Test
{
protected:
    void StartModel(double factor, uint64_t plotStepNs = 1000)
    {
        TestModel::Reset();
        m_harness = std::make_unique<ModelBridgeHarness>(SimApi::Resolve(RTLD_DEFAULT));
        ASSERT_TRUE(m_harness->Api().IsComplete());
        ASSERT_TRUE(m_harness->RegisterCallbacks(RTLD_DEFAULT));
        m_harness->Initialize(RunParameters(factor, plotStepNs), this, "deploy", "project");
    }

    void TearDown() override
    {
        Sim_Exit();
        if (m_harness)
            m_harness->UnregisterCallbacks(RTLD_DEFAULT);
        m_harness.reset();
    }

    int Steps() const { return m_harness->m_stepStartCalls.load(); }

    std::unique_ptr<ModelBridgeHarness> m_harness;
};
