/*
 * Turns item references into tree paths and reads back the reference an element carries.
 * FormatItemPath chooses the path's shape by kind and owner; GetItemRef copies the packed record
 * out of the value bytes.
 */
#include "capi/ItemPath.h"

#include "tree/Attribute.h"

#include <cstdio>
#include <cstring>

namespace Vexlink3 {

bool FormatItemPath(const CApiItemRef& item, const char* name, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    const bool named = name != nullptr && name[0] != '\0';
    const unsigned device = item.address.device;
    const unsigned virtualDevice = item.address.virtualDevice;
    // Printed as signed, so object 0xFFFFFFFF becomes "-1", matching the folder names
    // Vexlink3AddItem makes.
    const int object = static_cast<std::int32_t>(item.address.object);
    int written = -1;
    if (item.kind == CApiObject) {
        written = std::snprintf(buffer, size, "/%u/%u/%d/", device, virtualDevice, object);
    } else if (item.kind == CApiParameter) {
        // Parameter 7 of object 5 on device 1 gives "/1/0/5/7/", or "/1/0/5/Gain/" when named
        // Gain.
        written = named
            ? std::snprintf(buffer, size, "/%u/%u/%d/%s/", device, virtualDevice, object, name)
            : std::snprintf(buffer, size, "/%u/%u/%d/%u/", device, virtualDevice, object, unsigned(item.parameterId));
    } else if (item.kind == CApiAttribute && item.ownerKind == CApiParameter) {
        written = named ? std::snprintf(
                      buffer, size, "/%u/%u/%d/%s/%u/", device, virtualDevice, object, name, unsigned(item.attributeId))
                        : std::snprintf(buffer, size, "/%u/%u/%d/%u/%u/", device, virtualDevice, object,
                            unsigned(item.parameterId), unsigned(item.attributeId));
    } else if (item.kind == CApiAttribute) {
        written
            = std::snprintf(buffer, size, "/%u/%u/%d/%u/", device, virtualDevice, object, unsigned(item.attributeId));
    }
    // A cut path would name another element.
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        // snprintf returns the full length without the terminator, so a result equal to size has
        // already lost its last character.
        buffer[0] = '\0';
        return false;
    }
    return true;
}

bool GetItemRef(const Attribute& element, CApiItemRef& item)
{
    std::uint32_t length = 0;
    const std::uint8_t* bytes = element.GetValueData(length);
    // Longer data is accepted and its first 18 bytes are used; on false, item is left untouched.
    if (bytes == nullptr || length < sizeof(CApiItemRef))
        return false;
    std::memcpy(&item, bytes, sizeof(CApiItemRef));
    return true;
}

} // namespace Vexlink3
