#pragma once

#include <cstddef>
#include <cstdint>

namespace Vexlink3 {

// Records of the plain-function interface. They are exchanged in memory with
// programs built elsewhere, so their layout is fixed: packed, fixed-width,
// little-endian as on this platform.
#pragma pack(push, 1)

struct CApiAddress
{
    std::uint16_t device = 0;
    std::uint8_t virtualDevice = 0;
    std::uint8_t reserved = 0; // 0 whenever an address is copied
    std::uint32_t object = 0;
};

enum CApiItemKind : std::uint16_t
{
    CApiAttribute = 1,
    CApiParameter = 2,
    CApiObject = 3
};

struct CApiItemRef
{
    CApiAddress address;
    std::uint16_t parameterId = 0;
    std::uint16_t attributeId = 0;
    std::uint16_t kind = 0;
    std::uint8_t sensor = 0;
    std::uint8_t logic = 0;
    // For an attribute: 2 when a parameter owns it, any other value an object.
    std::uint16_t ownerKind = 0;
};

struct CApiValue
{
    CApiAddress address;
    std::uint16_t number = 0;
    std::uint16_t capacity = 256;
    char* text = buffer;
    char buffer[256] = {};

    CApiValue() = default;
    CApiValue(const CApiValue&) = delete; // text points into this record
    CApiValue& operator=(const CApiValue&) = delete;
};

// One version-2 node the program knows of; the texts and the array it comes
// in become the library's, which hands them back to FreeMemory.
struct CApiNodeInfo
{
    std::uint16_t dhcp = 0;
    char* mac = nullptr;
    std::uint32_t address = 0; // network byte order
    std::uint16_t port = 0;
    std::uint32_t mask = 0; // network byte order
    std::uint32_t gateway = 0; // network byte order
    char* classname = nullptr;
    char* name = nullptr;
    std::uint16_t node = 0;
};

#pragma pack(pop)

static_assert(sizeof(CApiAddress) == 8, "CApiAddress is 8 bytes");
static_assert(offsetof(CApiAddress, device) == 0 && offsetof(CApiAddress, virtualDevice) == 2
        && offsetof(CApiAddress, reserved) == 3 && offsetof(CApiAddress, object) == 4,
    "CApiAddress layout");
static_assert(sizeof(CApiItemRef) == 18, "CApiItemRef is 18 bytes");
static_assert(offsetof(CApiItemRef, parameterId) == 8 && offsetof(CApiItemRef, attributeId) == 10
        && offsetof(CApiItemRef, kind) == 12 && offsetof(CApiItemRef, sensor) == 14
        && offsetof(CApiItemRef, logic) == 15 && offsetof(CApiItemRef, ownerKind) == 16,
    "CApiItemRef layout");
static_assert(offsetof(CApiValue, number) == 8 && offsetof(CApiValue, capacity) == 10 && offsetof(CApiValue, text) == 12
        && sizeof(char*) == 8 && offsetof(CApiValue, buffer) == 20 && sizeof(CApiValue) == 276,
    "CApiValue layout");

static_assert(offsetof(CApiNodeInfo, mac) == 2 && offsetof(CApiNodeInfo, address) == 10
        && offsetof(CApiNodeInfo, port) == 14 && offsetof(CApiNodeInfo, mask) == 16
        && offsetof(CApiNodeInfo, gateway) == 20 && offsetof(CApiNodeInfo, classname) == 24
        && offsetof(CApiNodeInfo, name) == 32 && offsetof(CApiNodeInfo, node) == 40 && sizeof(CApiNodeInfo) == 42,
    "CApiNodeInfo layout");

// The program's callbacks; a null entry is a callback not provided.
struct CVexlink3DLLCallbacks
{
    void (*SetItemValue)(const CApiItemRef* item, const char* value) = nullptr;
    char* (*GetItemValue)(const CApiItemRef* item) = nullptr;
    void (*FreeMemory)(void* memory) = nullptr;
    std::uint8_t (*ApproveItemChange)(const CApiItemRef* item, const char* name, const char* value) = nullptr;
    void (*ItemValueChanged)(const CApiItemRef* item, const char* oldValue, const char* newValue) = nullptr;
    void (*ItemAdded)(const CApiItemRef* item) = nullptr;
    void (*ItemRemoved)(const CApiItemRef* item) = nullptr;
    void (*ItemDestroyed)(const CApiItemRef* item) = nullptr;
    void (*Log)(const char* text) = nullptr;
    void (*GetParameterName)(CApiValue* value) = nullptr;
    void (*ListVersion2Nodes)(std::uint32_t* count, CApiNodeInfo** nodes) = nullptr;
};

} // namespace Vexlink3
