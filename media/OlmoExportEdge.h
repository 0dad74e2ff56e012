#pragma once
// Internal to the multimedia library: the edge of every exported function.

namespace OlmoExportEdge {

// Runs the body; any exception (OpenCV's cv::Exception, std::bad_alloc, ...) gives `failure`,
// so nothing thrown inside the library reaches model code.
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

} // namespace OlmoExportEdge
