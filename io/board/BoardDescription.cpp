#include "io/board/BoardDescription.h"

#include "io/board/BoardFrame.h"

namespace BoardDescription {

namespace {

struct Record
{
    int kind;
    int inputCount;
    int outputCount;
    int count;
};

Record ReadRecord(const uint8_t* at)
{
    return { at[0], ConvertByteArrayToInt(at + 1, 2), ConvertByteArrayToInt(at + 3, 2),
        ConvertByteArrayToInt(at + 5, 2) };
}

// Walks once without creating anything, so that a bad description leaves the node untouched.
bool Check(const uint8_t* records, int length, int depth, int& ios, std::string* error)
{
    if (depth > kMaxDepth) {
        *error = "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    int at = 0;
    while (at < length) {
        if (length - at < kRecordSize) {
            *error = "record cut short at byte " + std::to_string(at);
            return false;
        }
        const Record r = ReadRecord(records + at);
        at += kRecordSize;
        if (r.kind == kKindNode) {
            if (r.count > length - at) {
                *error = "nested length " + std::to_string(r.count) + " runs past the reply";
                return false;
            }
            if (!Check(records + at, r.count, depth + 1, ios, error))
                return false;
            at += r.count;
        } else if (r.kind == kKindEndpoint) {
            if (r.count > kMaxIosPerEndpoint) {
                *error = "endpoint with " + std::to_string(r.count) + " IOs";
                return false;
            }
            ios += r.count;
            if (ios > kMaxIosPerDevice) {
                *error = "more than " + std::to_string(kMaxIosPerDevice) + " IOs";
                return false;
            }
        } else {
            *error = "record of unknown kind " + std::to_string(r.kind);
            return false;
        }
    }
    return true;
}

void AddChild(GPIO_NODE_STRUCT* node, void* child, bool endpoint, const Record& r)
{
    node->children.push_back(child);
    node->child_is_endpoint.push_back(endpoint);
    node->child_input_counts.push_back(r.inputCount);
    node->child_output_counts.push_back(r.outputCount);
}

GPIO_ENDPOINT_STRUCT* NewEndpoint(GPIO_NODE_STRUCT* owner, int ioCount)
{
    auto* endpoint = new GPIO_ENDPOINT_STRUCT;
    endpoint->node = owner;
    endpoint->ios.reserve(size_t(ioCount));
    for (int i = 0; i < ioCount; ++i) {
        auto* io = new GPIO_IO_STRUCT;
        io->endpoint = endpoint;
        endpoint->ios.push_back(io);
    }
    return endpoint;
}

void BuildChecked(GPIO_NODE_STRUCT* node, const uint8_t* records, int length,
    std::vector<GPIO_ENDPOINT_STRUCT*>& endpoints)
{
    int at = 0;
    while (at < length) {
        const Record r = ReadRecord(records + at);
        at += kRecordSize;
        if (r.kind == kKindNode) {
            auto* sub = new GPIO_NODE_STRUCT;
            sub->parent = node;
            sub->transport_kind = node->transport_kind;
            AddChild(node, sub, false, r);
            BuildChecked(sub, records + at, r.count, endpoints);
            at += r.count;
        } else {
            GPIO_ENDPOINT_STRUCT* endpoint = NewEndpoint(node, r.count);
            AddChild(node, endpoint, true, r);
            endpoints.push_back(endpoint);
        }
    }
}

} // namespace

bool Build(GPIO_NODE_STRUCT* node, const uint8_t* records, int length,
    std::vector<GPIO_ENDPOINT_STRUCT*>& endpoints, std::string* error)
{
    std::string ignored;
    std::string* why = error ? error : &ignored;
    int ios = 0;
    if (length < 0 || !Check(records, length, 0, ios, why))
        return false;
    BuildChecked(node, records, length, endpoints);
    return true;
}

bool OuterRecord(const uint8_t* payload, int length, int* inputCount, int* outputCount,
    const uint8_t** nested, int* nestedLength, std::string* error)
{
    std::string ignored;
    std::string* why = error ? error : &ignored;
    if (length < kRecordSize) {
        *why = "description of " + std::to_string(length) + " bytes";
        return false;
    }
    const Record outer = ReadRecord(payload);
    if (outer.count > length - kRecordSize) {
        *why = "nested length " + std::to_string(outer.count) + " runs past the reply";
        return false;
    }
    *inputCount = outer.inputCount;
    *outputCount = outer.outputCount;
    *nested = payload + kRecordSize;
    *nestedLength = outer.count;
    return true;
}

void FreeEndpoint(GPIO_ENDPOINT_STRUCT* endpoint)
{
    if (!endpoint)
        return;
    for (GPIO_IO_STRUCT* io : endpoint->ios)
        delete io;
    delete endpoint;
}

void FreeChildren(GPIO_NODE_STRUCT* node)
{
    for (size_t i = 0; i < node->children.size(); ++i) {
        if (node->child_is_endpoint[i]) {
            FreeEndpoint(static_cast<GPIO_ENDPOINT_STRUCT*>(node->children[i]));
        } else {
            auto* sub = static_cast<GPIO_NODE_STRUCT*>(node->children[i]);
            FreeChildren(sub);
            for (GPIO_EP_QOS_STRUCT* q : sub->qos)
                delete q;
            delete sub;
        }
    }
    node->children.clear();
    node->child_is_endpoint.clear();
    node->child_input_counts.clear();
    node->child_output_counts.clear();
}

} // namespace BoardDescription
