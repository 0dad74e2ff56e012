/*
 * Checks where the assets folder comes from, the environment variable or else the current folder,
 * and how paths with the "assets:" prefix are resolved against it.
 */
#include "platform/Assets.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AssetsFolder : public testing::Test
{
protected:
    // The variable belongs to the whole process and would otherwise reach later tests.
    void TearDown() override { qunsetenv(QorvPlatform::kAssetsEnv); }
};

TEST_F(AssetsFolder, comesFromTheEnvironmentElseTheCurrentFolder)
{
    QTemporaryDir dir;
    // The trailing slash must not show in the result.
    qputenv(QorvPlatform::kAssetsEnv, dir.path().toUtf8() + "/");
    EXPECT_EQ(QorvPlatform::AssetsFolder(), QDir(dir.path()).canonicalPath());

    qunsetenv(QorvPlatform::kAssetsEnv);
    EXPECT_EQ(QorvPlatform::AssetsFolder(), QDir::currentPath());
}

TEST_F(AssetsFolder, resolvesAssetsPathsOnly)
{
    qputenv(QorvPlatform::kAssetsEnv, "/tmp/project");
    EXPECT_EQ(QorvPlatform::ResolveAssetsPath("assets:"), "/tmp/project");
    EXPECT_EQ(QorvPlatform::ResolveAssetsPath("assets:/simpnl.cfg"), "/tmp/project/simpnl.cfg");
    EXPECT_EQ(QorvPlatform::ResolveAssetsPath("assets:Logs/a.txt"), "/tmp/project/Logs/a.txt");
    EXPECT_EQ(QorvPlatform::ResolveAssetsPath("/etc/x"), "/etc/x");
    // The prefix counts only at the very start; other paths come back unchanged.
    EXPECT_EQ(QorvPlatform::ResolveAssetsPath("relative/assets:"), "relative/assets:");
    EXPECT_TRUE(QorvPlatform::IsAssetsPath("assets:/x"));
    EXPECT_FALSE(QorvPlatform::IsAssetsPath("x/assets:"));
}

} // namespace
