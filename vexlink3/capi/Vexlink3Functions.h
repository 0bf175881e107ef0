#pragma once

#include "capi/CApiRecords.h"

#include <cstdint>

namespace Vexlink3 {
class CVexlink3DLL;
}

// The library for a program without objects: the device side, its tree
// built and read by item references, values kept by the program through its
// callbacks. Texts returned here are freed with Vexlink3FreeText; null means
// not found. Item functions on an object not started as a device return null
// or do nothing.
extern "C" {

Vexlink3::CVexlink3DLL* Vexlink3Create(const Vexlink3::CVexlink3DLLCallbacks* callbacks);
void Vexlink3Delete(Vexlink3::CVexlink3DLL* library);
void Vexlink3AddNetwork(Vexlink3::CVexlink3DLL* library, std::uint32_t address, std::uint16_t port, std::uint32_t mask);
bool Vexlink3Start(Vexlink3::CVexlink3DLL* library);

char* Vexlink3GetPath(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item);
char* Vexlink3GetName(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item);
char* Vexlink3GetClassName(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item);
char* Vexlink3GetValueText(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item, std::int32_t format);
bool Vexlink3SetValueText(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item, const char* text,
    std::int32_t format, std::uint16_t notify);

void Vexlink3AddItem(Vexlink3::CVexlink3DLL* library, const Vexlink3::CApiItemRef* item, const char* valueText,
    std::int32_t unused, std::uint16_t localValue);
void Vexlink3AddDevice(Vexlink3::CVexlink3DLL* library, std::uint16_t device, const char* className, const char* name);
void Vexlink3AddObjectPath(
    Vexlink3::CVexlink3DLL* library, std::uint16_t device, std::uint8_t virtualDevice, std::uint32_t object);
void Vexlink3FreeText(char* text);
}
