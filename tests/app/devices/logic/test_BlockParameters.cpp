#include "app/core/ParaDlgData.h"
#include "app/devices/logic/BlockParameters.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Groups of entries as the panel reader builds them: (text, number) per entry.
class Tables
{
public:
    explicit Tables(const std::vector<std::vector<std::pair<const char*, int>>>& groups)
    {
        for (const auto& entries : groups) {
            m_groups.push_back(std::make_unique<PARA_ENTITY_GROUP>());
            for (const auto& [text, number] : entries) {
                m_entities.push_back(std::make_unique<PARA_ENTITY>());
                m_entities.back()->text = text;
                m_entities.back()->number = number;
                m_groups.back()->entities.append(m_entities.back().get());
            }
            m_data.groups.append(m_groups.back().get());
        }
    }
    const PARA_DLG_DATA& Data() const { return m_data; }

private:
    PARA_DLG_DATA m_data;
    std::vector<std::unique_ptr<PARA_ENTITY_GROUP>> m_groups;
    std::vector<std::unique_ptr<PARA_ENTITY>> m_entities;
};

TEST(BlockParameters, readsTextIntegerFloatAndNumberByPosition)
{
    const Tables tables(
        { { { "mic", 0 }, { " 16 ", 3 }, { "2.5", 0 }, { "x7", 9 } }, { { "-40", -40 } } });
    BlockParameters parameters(tables.Data());
    EXPECT_TRUE(parameters.Require(0, 3));
    EXPECT_TRUE(parameters.Require(1, 0));
    EXPECT_EQ(parameters.Text(0, 0), "mic");
    EXPECT_EQ(parameters.Int(0, 1), 16);
    EXPECT_EQ(parameters.Number(0, 1), 3);
    EXPECT_DOUBLE_EQ(parameters.Float(0, 2), 2.5);
    EXPECT_EQ(parameters.Int(0, 2), 0); // not a whole number
    EXPECT_EQ(parameters.Int(0, 3), 0); // not a number
    EXPECT_EQ(parameters.Number(0, 3), 9);
    EXPECT_EQ(parameters.Int(1, 0), -40);
    EXPECT_EQ(parameters.Missing(), QString());
}

TEST(BlockParameters, aMissingGroupOrEntryIsNamedAndReadsAsNothing)
{
    const Tables tables({ { { "a", 1 }, { "2", 2 } } });
    BlockParameters parameters(tables.Data());
    EXPECT_FALSE(parameters.Require(0, 4));
    EXPECT_EQ(parameters.Missing(), "group 0, entry 2");
    EXPECT_FALSE(parameters.Require(3, 0)); // the first missing position stays named
    EXPECT_EQ(parameters.Missing(), "group 0, entry 2");
    EXPECT_EQ(parameters.Text(0, 9), QString());
    EXPECT_EQ(parameters.Int(5, 0), 0);
    EXPECT_EQ(parameters.Number(-1, 0), 0);
    EXPECT_EQ(parameters.Float(0, -1), 0.0);
}

} // namespace
