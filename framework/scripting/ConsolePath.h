#pragma once

#include "scripting/AllSvsPathElement.h"
#include "scripting/AtPathElement.h"
#include "scripting/AtsPathElement.h"
#include "scripting/DaPathElement.h"
#include "scripting/DasPathElement.h"
#include "scripting/DevicesPathElement.h"
#include "scripting/ObjectPathElement.h"
#include "scripting/ParamPathElement.h"
#include "scripting/SvAttribValuePathElement.h"
#include "scripting/SvAttribsPathElement.h"
#include "scripting/SvEnumsPathElement.h"
#include "scripting/SvPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "scripting/SvsPathElement.h"
#include "scripting/VDPathElement.h"
#include "scripting/VdsPathElement.h"
#include "values/DAParameterIndex.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace TQ2 {

class Console;

// A resolved console path: a stack of elements from the root to the named
// thing. Every kind but the object has one element per path, held in the
// path and re-assigned on each push; objects nest and have one element per
// depth, the usual depths held in the path too, so a path and its
// resolution allocate nothing but long names.
class ConsolePath
{
public:
    ConsolePath() = default;
    ~ConsolePath();
    ConsolePath(const ConsolePath&) = delete;
    ConsolePath& operator=(const ConsolePath&) = delete;

    void setConsole(Console* console) { m_console = console; }
    Console* getConsole() const { return m_console; }

    std::size_t size() const { return m_size; }
    // std::out_of_range past the top.
    ConsolePathElement* at(std::size_t index) const
    {
        if (index >= m_size)
            outOfRange();
        return element(index);
    }
    // Null on an empty stack.
    ConsolePathElement* top() const { return m_size == 0 ? nullptr : element(m_size - 1); }
    void clear()
    {
        m_size = 0;
        forget();
    }
    void pop()
    {
        --m_size;
        forget();
    }
    void truncate(std::size_t length)
    {
        if (length < m_size)
            m_size = length;
        forget();
    }

    // Which of its remembered resolutions a console made this path from;
    // every change of the path forgets it.
    struct Resolution
    {
        const Console* console = nullptr;
        std::size_t slot = 0;
        std::uint64_t serial = 0;
    };
    const Resolution& getResolution() const { return m_resolution; }
    void setResolution(const Resolution& resolution) { m_resolution = resolution; }
    void forget() { m_resolution.console = nullptr; }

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
    static constexpr std::size_t heldDepth = 8;
    static constexpr std::size_t heldObjects = 4;

    // Room for an element that is made on its first push.
    template <typename Kind> struct Held
    {
        Kind* get() { return std::launder(reinterpret_cast<Kind*>(bytes)); }
        alignas(Kind) unsigned char bytes[sizeof(Kind)];
    };
    template <typename Kind> Kind& made(Held<Kind>& held, unsigned bit);
    template <typename Kind> void unmake(Held<Kind>& held, unsigned bit);

    void pushParamOfKind(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
        const DAParameterIndex& index, const VexString& name, int kind);
    void push(ConsolePathElement* element);
    [[noreturn]] static void outOfRange();
    ConsolePathElement* element(std::size_t index) const
    {
        return index < heldDepth ? m_held[index] : m_deeper[index - heldDepth];
    }

    // The stack: the usual depth in the path, deeper elements beside it.
    std::array<ConsolePathElement*, heldDepth> m_held;
    std::size_t m_size = 0;
    Resolution m_resolution;
    // One bit for each element below that is made.
    std::uint32_t m_made = 0;
    Console* m_console = nullptr;
    std::vector<ConsolePathElement*> m_deeper;
    // Made on their first push; a fresh path touches only what it holds.
    Held<DevicesPathElement> m_devices;
    Held<VdsPathElement> m_vds;
    Held<VDPathElement> m_vd;
    Held<SvsPathElement> m_svs;
    Held<DasPathElement> m_das;
    Held<DaPathElement> m_da;
    Held<ParamPathElement> m_params[3];
    Held<AllSvsPathElement> m_allSvs;
    Held<AtsPathElement> m_ats;
    Held<AtPathElement> m_at;
    Held<SvPathElement> m_sv;
    Held<SvValuePathElement> m_svValue;
    Held<SvAttribsPathElement> m_svAttribs;
    Held<SvAttribValuePathElement> m_svAttribValue;
    Held<SvEnumsPathElement> m_svEnums;
    Held<ObjectPathElement> m_objects[heldObjects];
    std::vector<std::unique_ptr<ObjectPathElement>> m_deeperObjects;
};

} // namespace TQ2
