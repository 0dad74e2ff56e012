// Linked into the tests that call OpenCV. OpenCV's loops run on a TBB pool whose hand-overs
// ThreadSanitizer cannot see (neither library is instrumented), so it would report OpenCV's own
// work as races. In such builds OpenCV runs its loops on the calling thread; the tests' own
// threads are still checked.
#if defined(__SANITIZE_THREAD__)
#include <opencv2/core.hpp>

namespace {
const bool g_openCvSerial = (cv::setNumThreads(0), true);
}
#endif
