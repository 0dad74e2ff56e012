#pragma once
// The edge of every exported flat function of the libraries: no exception leaves a library. Each
// library keeps its own failure codes and passes the one that fits as `failure`.

namespace ExportEdge {

// Runs the body; any exception (OpenCV's cv::Exception, std::bad_alloc, ...) gives `failure`,
// so nothing thrown inside a library reaches model code.
template <typename Result, typename Body> Result Call(Result failure, Body body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Body> void Call(Body body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

} // namespace ExportEdge
