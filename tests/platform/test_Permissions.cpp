/*
 * Checks that both permission calls answer true at first, false once the test answer is set to
 * refuse, and true after it is set back. The answer outlasts the call that sets it.
 */
#include "platform/Permissions.h"

#include <gtest/gtest.h>

namespace {

TEST(Permissions, grantedOnTheDesktopUnlessATestRefuses)
{
    EXPECT_TRUE(QorvPlatform::CheckPermission("android.permission.INTERNET"));
    EXPECT_TRUE(QorvPlatform::RequestPermission("android.permission.SEND_SMS", 10));
    QorvPlatform::SetPermissionAnswerForTests(false);
    EXPECT_FALSE(QorvPlatform::CheckPermission("android.permission.INTERNET"));
    EXPECT_FALSE(QorvPlatform::RequestPermission("android.permission.INTERNET", 10));
    QorvPlatform::SetPermissionAnswerForTests(true);
    EXPECT_TRUE(QorvPlatform::CheckPermission("android.permission.INTERNET"));
}

} // namespace
