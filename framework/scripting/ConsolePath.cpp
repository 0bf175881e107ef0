#include "scripting/ConsolePath.h"

#include "scripting/AllSvsPathElement.h"
#include "scripting/AtPathElement.h"
#include "scripting/AtsPathElement.h"
#include "scripting/DaPathElement.h"
#include "scripting/DasPathElement.h"
#include "scripting/DevicesPathElement.h"
#include "scripting/ParamPathElement.h"
#include "scripting/SvAttribValuePathElement.h"
#include "scripting/SvAttribsPathElement.h"
#include "scripting/SvEnumsPathElement.h"
#include "scripting/SvPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "scripting/SvsPathElement.h"
#include "scripting/VDPathElement.h"
#include "scripting/VdsPathElement.h"

namespace TQ2 {

namespace {

// Prototypes are made on their first push: a fresh path allocates only the
// kinds it holds.
template <typename Kind> Kind& made(std::unique_ptr<Kind>& slot)
{
    if (!slot)
        slot = std::make_unique<Kind>();
    return *slot;
}

} // namespace

// Room for the usual depth (root, VD, a few objects, SVs, SV, view), so a
// fresh path grows its stack once.
ConsolePath::ConsolePath()
{
    m_stack.reserve(8);
}

ConsolePath::~ConsolePath() = default;

void ConsolePath::pushDevicesRoot()
{
    made(m_devices).setContext(nullptr, m_console, 0);
    m_stack.push_back(m_devices.get());
}

void ConsolePath::pushDeviceRoot(std::uint32_t deviceId)
{
    static const VexString rootName = "OB";
    made(m_vds).assign(rootName, nullptr, m_console, deviceId);
    m_stack.push_back(m_vds.get());
}

void ConsolePath::pushDevice(std::uint32_t deviceId, const VexString& name)
{
    made(m_vds).assign(name, &made(m_devices), m_console, deviceId);
    m_stack.push_back(m_vds.get());
}

void ConsolePath::pushVD(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    made(m_vd).assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_vd.get());
}

void ConsolePath::pushObject(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    const std::size_t depth = m_stack.size() - 1;
    if (m_objects.size() <= depth)
        m_objects.resize(depth + 1);
    ObjectPathElement* element = &made(m_objects[depth]);
    element->assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(element);
}

void ConsolePath::pushSvs(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_svs).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svs.get());
}

void ConsolePath::pushDas(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_das).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_das.get());
}

void ConsolePath::pushDa(std::uint32_t deviceId, const LocalDAAddress& address, const VexString& name)
{
    made(m_da).assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_da.get());
}

void ConsolePath::pushParamOfKind(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& index, const VexString& name, int kind)
{
    ParamPathElement* element = &made(m_params[kind]);
    element->assign(address, parameterId, index, name, kind, top(), m_console, deviceId);
    m_stack.push_back(element);
}

void ConsolePath::pushParam(
    std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId, const VexString& name)
{
    pushParamOfKind(deviceId, address, parameterId, DAParameterIndex(0, 0), name, 0);
}

void ConsolePath::pushParamKind1(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& index, const VexString& name)
{
    pushParamOfKind(deviceId, address, parameterId, index, name, 1);
}

void ConsolePath::pushParamKind2(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& index, const VexString& name)
{
    pushParamOfKind(deviceId, address, parameterId, index, name, 2);
}

void ConsolePath::pushAllSvs(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_allSvs).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_allSvs.get());
}

void ConsolePath::pushAts(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_ats).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_ats.get());
}

void ConsolePath::pushAt(std::uint32_t deviceId, const LocalAttributeAddress& address)
{
    made(m_at).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_at.get());
}

void ConsolePath::pushSv(std::uint32_t deviceId, const LocalSVAddress& address, const VexString& name)
{
    made(m_sv).assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_sv.get());
}

void ConsolePath::pushSvValue(std::uint32_t deviceId, const LocalSVAddress& address, int viewCode)
{
    made(m_svValue).assign(address, viewCode, top(), m_console, deviceId);
    m_stack.push_back(m_svValue.get());
}

void ConsolePath::pushSvAttribs(std::uint32_t deviceId, const LocalSVAddress& address)
{
    made(m_svAttribs).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svAttribs.get());
}

void ConsolePath::pushSvAttribValue(
    std::uint32_t deviceId, const LocalSVAddress& address, const VexString& attributeName)
{
    made(m_svAttribValue).assign(address, attributeName, top(), m_console, deviceId);
    m_stack.push_back(m_svAttribValue.get());
}

void ConsolePath::pushSvEnums(std::uint32_t deviceId, const LocalSVAddress& address)
{
    made(m_svEnums).assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svEnums.get());
}

} // namespace TQ2
