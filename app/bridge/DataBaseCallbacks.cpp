// The database callbacks of model code (9 and 10): lookups in the simulation database that the
// attached bridge context names. Model thread; no lock, since the records do not change while
// the model runs. Without a context, or without a matching record, they return 0.

#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimDataBaseRecord.h"

#include <algorithm>

namespace {

SIM_DATA_BASE_STRUCT* FindRecord(int64_t key1, int64_t key2, int32_t key3)
{
    const BridgeContext* context = BridgeContextSlot::Current();
    const QList<SIM_DATA_BASE_STRUCT*>* records = context ? context->dataBase : nullptr;
    if (!records)
        return nullptr;
    for (SIM_DATA_BASE_STRUCT* r : *records) {
        if (r->key1 == key1 && r->key2 == key2 && r->key3 == key3)
            return r;
    }
    return nullptr;
}

template <typename T>
void CopyElements(T* dest, const std::vector<T>& source, const SIM_DATA_BASE_STRUCT& r)
{
    if (!dest || r.count <= 0)
        return;
    // The caller's buffer holds the count it was told; the record may hold fewer elements.
    const size_t n = std::min(size_t(r.count), source.size());
    DataSingleton* messages = DataSingleton::Inst();
    if (source.size() != size_t(r.count) && messages)
        messages->AddToMsgWnd(2,
            QString("Database record %1/%2/%3: count %4 but %5 stored elements; copied %6")
                .arg(r.key1)
                .arg(r.key2)
                .arg(r.key3)
                .arg(r.count)
                .arg(source.size())
                .arg(n),
            0, 1);
    std::copy(source.begin(), source.begin() + n, dest);
}

} // namespace

int SimSetLoadFromElementDbCallBack(int64_t key1, int64_t key2, int32_t key3, int32_t** ints,
    int64_t** longs, float** floats, double** doubles)
{
    SIM_DATA_BASE_STRUCT* r = FindRecord(key1, key2, key3);
    if (!r)
        return 0;
    if (r->type >= 6 && r->type <= 8) {
        if (ints)
            *ints = r->int32_data.data();
        if (longs)
            *longs = r->int64_data.data();
        if (floats)
            *floats = r->float_data.data();
        if (doubles)
            *doubles = r->double_data.data();
    }
    return r->count;
}

int SimSetLoadFromArrayDbCallBack(int64_t key1, int64_t key2, int32_t key3, uint8_t* bytes,
    int32_t* ints, int64_t* longs, float* floats, double* doubles)
{
    SIM_DATA_BASE_STRUCT* r = FindRecord(key1, key2, key3);
    if (!r)
        return 0;
    switch (r->type) {
    case 0:
        CopyElements(bytes, r->uint8_data, *r);
        break;
    case 2:
        CopyElements(floats, r->float_data, *r);
        break;
    case 3:
        CopyElements(doubles, r->double_data, *r);
        break;
    case 4:
        CopyElements(ints, r->int32_data, *r);
        break;
    case 5:
        CopyElements(longs, r->int64_data, *r);
        break;
    default:
        break;
    }
    return r->count;
}
