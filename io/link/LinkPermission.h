#pragma once

// The network permission that every TCP facade and UDP endpoint makes sure of when it is
// created. Stateless; callable from any thread.
namespace LinkPermission {

// When the INTERNET permission is reported as denied, requests it and waits for the answer;
// when it is still not granted, writes `deniedLogText` to the debug log. The caller goes on
// either way.
void EnsureInternet(const char* deniedLogText);

} // namespace LinkPermission
