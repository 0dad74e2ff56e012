#pragma once

// Whether the platform lets this application see the location now: the fine or the coarse
// location permission is granted (platform/Permissions.h). Any thread.
namespace QorvPlatform {

bool LocationPermitted();

} // namespace QorvPlatform
