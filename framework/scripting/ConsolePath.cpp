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

ConsolePath::ConsolePath()
    : m_devices(std::make_unique<DevicesPathElement>())
    , m_vds(std::make_unique<VdsPathElement>())
    , m_vd(std::make_unique<VDPathElement>())
    , m_svs(std::make_unique<SvsPathElement>())
    , m_das(std::make_unique<DasPathElement>())
    , m_da(std::make_unique<DaPathElement>())
    , m_params { std::make_unique<ParamPathElement>(), std::make_unique<ParamPathElement>(),
        std::make_unique<ParamPathElement>() }
    , m_allSvs(std::make_unique<AllSvsPathElement>())
    , m_ats(std::make_unique<AtsPathElement>())
    , m_at(std::make_unique<AtPathElement>())
    , m_sv(std::make_unique<SvPathElement>())
    , m_svValue(std::make_unique<SvValuePathElement>())
    , m_svAttribs(std::make_unique<SvAttribsPathElement>())
    , m_svAttribValue(std::make_unique<SvAttribValuePathElement>())
    , m_svEnums(std::make_unique<SvEnumsPathElement>())
{ }

ConsolePath::~ConsolePath() = default;

void ConsolePath::pushDevicesRoot()
{
    m_devices->setContext(nullptr, m_console, 0);
    m_stack.push_back(m_devices.get());
}

void ConsolePath::pushDeviceRoot(std::uint32_t deviceId)
{
    m_vds->assign("OB", nullptr, m_console, deviceId);
    m_stack.push_back(m_vds.get());
}

void ConsolePath::pushDevice(std::uint32_t deviceId, const VexString& name)
{
    m_vds->assign(name, m_devices.get(), m_console, deviceId);
    m_stack.push_back(m_vds.get());
}

void ConsolePath::pushVD(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    m_vd->assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_vd.get());
}

void ConsolePath::pushObject(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    const std::size_t depth = m_stack.size() - 1;
    while (m_objects.size() <= depth)
        m_objects.push_back(std::make_unique<ObjectPathElement>());
    ObjectPathElement* element = m_objects[depth].get();
    element->assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(element);
}

void ConsolePath::pushSvs(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    m_svs->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svs.get());
}

void ConsolePath::pushDas(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    m_das->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_das.get());
}

void ConsolePath::pushDa(std::uint32_t deviceId, const LocalDAAddress& address, const VexString& name)
{
    m_da->assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_da.get());
}

void ConsolePath::pushParamOfKind(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& index, const VexString& name, int kind)
{
    ParamPathElement* element = m_params[kind].get();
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
    m_allSvs->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_allSvs.get());
}

void ConsolePath::pushAts(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    m_ats->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_ats.get());
}

void ConsolePath::pushAt(std::uint32_t deviceId, const LocalAttributeAddress& address)
{
    m_at->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_at.get());
}

void ConsolePath::pushSv(std::uint32_t deviceId, const LocalSVAddress& address, const VexString& name)
{
    m_sv->assign(address, name, top(), m_console, deviceId);
    m_stack.push_back(m_sv.get());
}

void ConsolePath::pushSvValue(std::uint32_t deviceId, const LocalSVAddress& address, int viewCode)
{
    m_svValue->assign(address, viewCode, top(), m_console, deviceId);
    m_stack.push_back(m_svValue.get());
}

void ConsolePath::pushSvAttribs(std::uint32_t deviceId, const LocalSVAddress& address)
{
    m_svAttribs->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svAttribs.get());
}

void ConsolePath::pushSvAttribValue(
    std::uint32_t deviceId, const LocalSVAddress& address, const VexString& attributeName)
{
    m_svAttribValue->assign(address, attributeName, top(), m_console, deviceId);
    m_stack.push_back(m_svAttribValue.get());
}

void ConsolePath::pushSvEnums(std::uint32_t deviceId, const LocalSVAddress& address)
{
    m_svEnums->assign(address, top(), m_console, deviceId);
    m_stack.push_back(m_svEnums.get());
}

} // namespace TQ2
