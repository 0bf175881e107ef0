/*
 * Builds a path by re-assigning elements stored in the path and stacking pointers to them. A push
 * method makes its element on first use, fills in its context, links it to a parent and hands it
 * to push, which grows the stack. Popping only lowers the size: elements stay made for reuse, so a
 * pointer kept from earlier may describe another thing after the next push. Elements take the
 * console at their push, so setConsole must come first. m_made tells the destructor which raw
 * storage holds an object.
 */
#include "scripting/ConsolePath.h"

#include <stdexcept>

namespace TQ2 {

namespace {

// The bit of each element in the mask of those made; parameters of the
// three kinds and objects of the held depths follow their first bit.
enum MadeBit : unsigned
{
    DevicesBit,
    VdsBit,
    VdBit,
    SvsBit,
    DasBit,
    DaBit,
    ParamsBit,
    AllSvsBit = ParamsBit + 3,
    AtsBit,
    AtBit,
    SvBit,
    SvValueBit,
    SvAttribsBit,
    SvAttribValueBit,
    SvEnumsBit,
    ObjectsBit
};

} // namespace

// Constructs the element in place on first use and returns that same object afterwards, still
// holding its last assignment. The bit is set after the constructor returns, so one that throws
// leaves nothing for the destructor to undo.
template <typename Kind> Kind& ConsolePath::made(Held<Kind>& held, unsigned bit)
{
    if ((m_made & (1u << bit)) == 0) {
        new (held.bytes) Kind;
        m_made |= 1u << bit;
    }
    return *held.get();
}

template <typename Kind> void ConsolePath::unmake(Held<Kind>& held, unsigned bit)
{
    // Named, so no call goes through the table: the room holds exactly a Kind.
    if ((m_made & (1u << bit)) != 0)
        held.get()->Kind::~Kind();
}

ConsolePath::~ConsolePath()
{
    // ObjectsBit comes to 17, so with four held objects the highest bit used is 20.
    static_assert(ObjectsBit + heldObjects <= 32, "every element has its bit");
    // Only the elements made are visited.
    for (std::uint32_t made = m_made; made != 0; made &= made - 1) {
        // __builtin_ctz is undefined for zero, which the loop condition excludes. A mask of 0b101
        // gives bit 0, is cut to 0b100, then gives bit 2.
        const unsigned bit = static_cast<unsigned>(__builtin_ctz(made));
        switch (bit) {
        case DevicesBit:
            unmake(m_devices, bit);
            break;
        case VdsBit:
            unmake(m_vds, bit);
            break;
        case VdBit:
            unmake(m_vd, bit);
            break;
        case SvsBit:
            unmake(m_svs, bit);
            break;
        case DasBit:
            unmake(m_das, bit);
            break;
        case DaBit:
            unmake(m_da, bit);
            break;
        case AllSvsBit:
            unmake(m_allSvs, bit);
            break;
        case AtsBit:
            unmake(m_ats, bit);
            break;
        case AtBit:
            unmake(m_at, bit);
            break;
        case SvBit:
            unmake(m_sv, bit);
            break;
        case SvValueBit:
            unmake(m_svValue, bit);
            break;
        case SvAttribsBit:
            unmake(m_svAttribs, bit);
            break;
        case SvAttribValueBit:
            unmake(m_svAttribValue, bit);
            break;
        case SvEnumsBit:
            unmake(m_svEnums, bit);
            break;
        default:
            // Only parameters and objects reach here: bit 7 is m_params[1] and bit 19 is
            // m_objects[2]. A new single element needs its own case, or its bit would be taken for
            // one of these.
            if (bit < AllSvsBit)
                unmake(m_params[bit - ParamsBit], bit);
            else
                unmake(m_objects[bit - ObjectsBit], bit);
            break;
        }
    }
}

void ConsolePath::outOfRange()
{
    throw std::out_of_range("ConsolePath::at");
}

void ConsolePath::push(ConsolePathElement* element)
{
    if (m_size < heldDepth) {
        m_held[m_size] = element;
    } else if (m_size - heldDepth < m_deeper.size()) {
        // m_deeper keeps its length when the path shrinks, so a slot left by a pop is overwritten.
        // After nine pushes and one pop, m_size is 8 and the next element goes to m_deeper[0].
        m_deeper[m_size - heldDepth] = element;
    } else {
        m_deeper.push_back(element);
    }
    ++m_size;
    forget();
}

void ConsolePath::pushDevicesRoot()
{
    made(m_devices, DevicesBit).setContext(nullptr, m_console, 0);
    push(m_devices.get());
}

void ConsolePath::pushDeviceRoot(std::uint32_t deviceId)
{
    made(m_vds, VdsBit).assignRoot(m_console, deviceId);
    push(m_vds.get());
}

void ConsolePath::pushDevice(std::uint32_t deviceId, const VexString& name)
{
    // The parent is the devices element itself, not top(), so it is made here even if it was never
    // pushed.
    made(m_vds, VdsBit).assign(name, &made(m_devices, DevicesBit), m_console, deviceId);
    push(m_vds.get());
}

void ConsolePath::pushVD(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    made(m_vd, VdBit).assign(address, name, top(), m_console, deviceId);
    push(m_vd.get());
}

void ConsolePath::pushObject(std::uint32_t deviceId, const LocalObjectAddress& address, const VexString& name)
{
    // The stack must not be empty, or the subtraction wraps. An object pushed as the sixth element
    // sees m_size 5 and gets depth 4, the first to use m_deeperObjects.
    const std::size_t depth = m_size - 1;
    ObjectPathElement* element = nullptr;
    if (depth < heldObjects) {
        element = &made(m_objects[depth], ObjectsBit + static_cast<unsigned>(depth));
    } else {
        // Growing the vector moves only the unique_ptrs; the elements stay put, so stack entries
        // and parent links to them remain valid. Skipped slots stay null until their depth is
        // used.
        if (m_deeperObjects.size() <= depth - heldObjects)
            m_deeperObjects.resize(depth - heldObjects + 1);
        std::unique_ptr<ObjectPathElement>& slot = m_deeperObjects[depth - heldObjects];
        if (!slot)
            slot = std::make_unique<ObjectPathElement>();
        element = slot.get();
    }
    element->ObjectPathElement::assign(address, name, top(), m_console, deviceId);
    push(element);
}

void ConsolePath::pushSvs(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_svs, SvsBit).assign(address, top(), m_console, deviceId);
    push(m_svs.get());
}

void ConsolePath::pushDas(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_das, DasBit).assign(address, top(), m_console, deviceId);
    push(m_das.get());
}

void ConsolePath::pushDa(std::uint32_t deviceId, const LocalDAAddress& address, const VexString& name)
{
    made(m_da, DaBit).assign(address, name, top(), m_console, deviceId);
    push(m_da.get());
}

void ConsolePath::pushParamOfKind(std::uint32_t deviceId, const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& index, const VexString& name, int kind)
{
    // kind must be 0, 1 or 2, as it picks both room and bit unchecked. Parameters of different
    // kinds have separate elements and can stand on one path together.
    ParamPathElement* element = &made(m_params[kind], ParamsBit + static_cast<unsigned>(kind));
    element->assign(address, parameterId, index, name, kind, top(), m_console, deviceId);
    push(element);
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
    made(m_allSvs, AllSvsBit).assign(address, top(), m_console, deviceId);
    push(m_allSvs.get());
}

void ConsolePath::pushAts(std::uint32_t deviceId, const LocalObjectAddress& address)
{
    made(m_ats, AtsBit).assign(address, top(), m_console, deviceId);
    push(m_ats.get());
}

void ConsolePath::pushAt(std::uint32_t deviceId, const LocalAttributeAddress& address)
{
    made(m_at, AtBit).assign(address, top(), m_console, deviceId);
    push(m_at.get());
}

// There is one SV element per path: pushing a second while the first is still stacked would
// rewrite the first entry too, as both would point to one object. Pop or truncate first.
void ConsolePath::pushSv(std::uint32_t deviceId, const LocalSVAddress& address, const VexString& name)
{
    made(m_sv, SvBit).assign(address, name, top(), m_console, deviceId);
    push(m_sv.get());
}

void ConsolePath::pushSvValue(std::uint32_t deviceId, const LocalSVAddress& address, int viewCode)
{
    made(m_svValue, SvValueBit).assign(address, viewCode, top(), m_console, deviceId);
    push(m_svValue.get());
}

void ConsolePath::pushSvAttribs(std::uint32_t deviceId, const LocalSVAddress& address)
{
    made(m_svAttribs, SvAttribsBit).assign(address, top(), m_console, deviceId);
    push(m_svAttribs.get());
}

void ConsolePath::pushSvAttribValue(
    std::uint32_t deviceId, const LocalSVAddress& address, const VexString& attributeName)
{
    made(m_svAttribValue, SvAttribValueBit).assign(address, attributeName, top(), m_console, deviceId);
    push(m_svAttribValue.get());
}

void ConsolePath::pushSvEnums(std::uint32_t deviceId, const LocalSVAddress& address)
{
    made(m_svEnums, SvEnumsBit).assign(address, top(), m_console, deviceId);
    push(m_svEnums.get());
}

} // namespace TQ2
