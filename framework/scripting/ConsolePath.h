#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TQ2 {

class AllSvsPathElement;
class AtPathElement;
class AtsPathElement;
class Console;
class ConsolePathElement;
class DaPathElement;
class DasPathElement;
class DevicesPathElement;
class ObjectPathElement;
class ParamPathElement;
class SvAttribValuePathElement;
class SvAttribsPathElement;
class SvEnumsPathElement;
class SvPathElement;
class SvValuePathElement;
class SvsPathElement;
class VDPathElement;
class VdsPathElement;

// A resolved console path: a stack of elements from the root to the named
// thing. Every kind but the object has one element per path, re-assigned
// on each push; objects nest and come from a pool with one per depth, so
// resolving again allocates nothing but names.
class ConsolePath
{
public:
    ConsolePath();
    ~ConsolePath();
    ConsolePath(const ConsolePath&) = delete;
    ConsolePath& operator=(const ConsolePath&) = delete;

    void setConsole(Console* console) { m_console = console; }
    Console* getConsole() const { return m_console; }

    std::size_t size() const { return m_stack.size(); }
    ConsolePathElement* at(std::size_t index) const { return m_stack.at(index); }
    // Null on an empty stack.
    ConsolePathElement* top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    void clear() { m_stack.clear(); }
    void pop() { m_stack.pop_back(); }
    void truncate(std::size_t length)
    {
        if (length < m_stack.size())
            m_stack.resize(length);
    }

    void pushDevicesRoot();
    void pushDeviceRoot(std::uint32_t deviceId);
    void pushDevice(std::uint32_t deviceId, const VexString& name);
    void pushVD(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name);
    void pushObject(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name);
    void pushSvs(std::uint32_t deviceId, const LocalObjectAddress& address);
    void pushDas(std::uint32_t deviceId, const LocalObjectAddress& address);
    void pushDa(std::uint32_t deviceId, const LocalDAAddress& address, const VexString& name);
    void pushParam(
        std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId, const VexString& name);
    void pushParamKind1(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
        const DAParameterIndex& index, const VexString& name);
    void pushParamKind2(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
        const DAParameterIndex& index, const VexString& name);
    void pushAllSvs(std::uint32_t deviceId, const LocalObjectAddress& address);
    void pushAts(std::uint32_t deviceId, const LocalObjectAddress& address);
    void pushAt(std::uint32_t deviceId, const LocalAttributeAddress& address);
    void pushSv(std::uint32_t deviceId, const LocalSVAddress& address, const VexString& name);
    void pushSvValue(std::uint32_t deviceId, const LocalSVAddress& address, int viewCode);
    void pushSvAttribs(std::uint32_t deviceId, const LocalSVAddress& address);
    void pushSvAttribValue(std::uint32_t deviceId, const LocalSVAddress& address, const VexString& attributeName);
    void pushSvEnums(std::uint32_t deviceId, const LocalSVAddress& address);

private:
    void pushParamOfKind(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
        const DAParameterIndex& index, const VexString& name, int kind);

    std::vector<ConsolePathElement*> m_stack;
    std::unique_ptr<DevicesPathElement> m_devices;
    std::unique_ptr<VdsPathElement> m_vds;
    std::unique_ptr<VDPathElement> m_vd;
    std::unique_ptr<SvsPathElement> m_svs;
    std::unique_ptr<DasPathElement> m_das;
    std::unique_ptr<DaPathElement> m_da;
    std::unique_ptr<ParamPathElement> m_params[3];
    std::unique_ptr<AllSvsPathElement> m_allSvs;
    std::unique_ptr<AtsPathElement> m_ats;
    std::unique_ptr<AtPathElement> m_at;
    std::unique_ptr<SvPathElement> m_sv;
    std::unique_ptr<SvValuePathElement> m_svValue;
    std::unique_ptr<SvAttribsPathElement> m_svAttribs;
    std::unique_ptr<SvAttribValuePathElement> m_svAttribValue;
    std::unique_ptr<SvEnumsPathElement> m_svEnums;
    std::vector<std::unique_ptr<ObjectPathElement>> m_objects;
    Console* m_console = nullptr;
};

} // namespace TQ2
