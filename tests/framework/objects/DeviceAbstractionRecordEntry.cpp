/*
 * Reads a record, runs each element through its text and value forms, then queries, resizes and
 * writes the object again, so that a record accepted on reading must also stand up to use.
 */
#include "DeviceAbstractionRecordEntry.h"

#include "objects/DeviceAbstraction.h"
#include "values/VexMemoryStream.h"

namespace FrameworkTest {

void readDeviceAbstractionRecord(const std::uint8_t* data, std::size_t size)
{
    TQ2::VexMemoryStream stream(0);
    stream.write(data, static_cast<unsigned>(size));
    TQ2::DeviceAbstraction da(nullptr);
    da.readFromStream(stream);
    for (const auto& entry : da.getParameters()) {
        TQ2::DAParameterBase& parameter = *entry.second;
        for (std::uint32_t i = 0; i < parameter.getElementCount(); ++i) {
            // Running x over the element count with y at 0 visits the elements of all rows by flat
            // position.
            const TQ2::DAParameterIndex element(i, 0);
            parameter.getValueAsString(element);
            parameter.setValue(parameter.getValue(element), element);
        }
    }
    da.isLocked();
    da.updateDimensions();
    TQ2::VexMemoryStream again;
    da.writeToStream(again);
}

} // namespace FrameworkTest
