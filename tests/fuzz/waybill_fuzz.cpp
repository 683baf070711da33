// Fuzz target for the courier run's file readers: a job file read back (as
// the test mode and the bridge read it) and a result file read into keys and
// numbers. Whatever the bytes, the readers must not crash, keys stay within
// their 16 characters and a parsed job encodes again.

#include "courier/service/WaybillFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace qb::courier;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const WaybillResultLine& l : WaybillResultFile::parse(bytes))
        if (l.key.size() > kWaybillKeyWidth || l.number.isEmpty()) std::abort();

    const WaybillJobFile::Lines lines = WaybillJobFile::parse(bytes);
    if (lines.header.size() > WaybillJobFile::HeaderLines) std::abort();
    WaybillJobFile job;
    for (qsizetype i = 0; i < lines.header.size(); ++i)
        job.header[size_t(i)] = lines.header[i];
    for (const QString& p : lines.parcels) {
        WaybillParcel parcel;
        parcel.key = p.left(kWaybillKeyWidth);
        parcel.record.setAt(1, p.mid(kWaybillKeyWidth));
        job.parcels << parcel;
    }
    // Whatever a field held, the written job has its ten header lines, one
    // line per parcel and the end line.
    const WaybillJobFile::Lines again = WaybillJobFile::parse(job.encode());
    if (again.header.size() != WaybillJobFile::HeaderLines) std::abort();
    if (again.parcels.size() > job.parcels.size()) std::abort();
    return 0;
}
