/*
 * Builds the contents of an object from a tree of members and later resolves names, ids and
 * streamed values against the same tree. A build binds the object, numbers the definitions and
 * walks the members, which call back into the build and add operations here. Operations with a
 * begin flag come in pairs: the opening call records what is under construction, nested members
 * add to it, and the closing call finishes it. Streamed SVs and attributes refer to their
 * definitions by number, so the tree must be numbered before they are written or read.
 */
#include "definitions/VexObjectStructure.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/AttributeValueDefinition.h"
#include "definitions/BindingDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DefinitionBase.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/OutputDefinition.h"
#include "definitions/SVDefinition.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "objects/Attribute.h"
#include "objects/ClassRegistries.h"
#include "objects/DALayout.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"
#include "values/VexStreamFields.h"

#include <memory>

namespace TQ2 {

namespace {

// Object ids travel in 24 bits of an address.
constexpr std::uint32_t highestObjectId = 0xFFFFFF;
// These two codes must match what getKind returns for the SV and attribute definitions, because
// the casts in readSv and readAttribute rely on them.
constexpr std::uint32_t svDefinitionKind = 3;
constexpr std::uint32_t attributeDefinitionKind = 17;

} // namespace

VexObjectStructure::VexObjectStructure()
    : m_layout(std::make_unique<DALayout>())
{ }

VexObjectStructure::~VexObjectStructure() = default;

// Beyond the root, expressions see the object being built.
ScriptVariableContext* VexObjectStructure::getParentContext()
{
    return getBoundObject();
}

// The copy is made through the stream form, so only what writeToStream writes is carried over;
// build flags and the layout in progress start fresh. The caller owns the result.
VexObjectStructure* VexObjectStructure::clone() const
{
    // Writing does not change the tree; the stream form is only non-const
    // because every member kind writes through one virtual operation.
    VexMemoryStream stream;
    const_cast<VexObjectStructure*>(this)->writeToStream(stream);
    // Held by a smart pointer until the read has succeeded, so a throw does not leak the copy.
    auto copy = std::make_unique<VexObjectStructure>();
    copy->readFromStream(stream);
    return copy.release();
}

VexObjectStructureBase* VexObjectStructure::cloneInterface() const
{
    return clone();
}

// Clears the flags and collected data of a build. The current SV id, attribute id and port name
// may stay, since they are used only after an opening call has set them again.
void VexObjectStructure::resetBuildState()
{
    m_buildingSv = false;
    m_buildingAttribute = false;
    m_buildingChildObject = false;
    m_buildingDeviceAbstraction = false;
    m_inInputPort = false;
    m_inOutputPort = false;
    m_currentDaId = 0;
    m_enumTexts.clear();
    m_madeChildren.clear();
}

// Entry point of a build. With settings, values and DA properties come from them; with an existing
// map, DAs found there are reused instead of being made by the factory.
void VexObjectStructure::instantiate(VexObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress&,
    VexObjectSettings* settings, std::map<LocalDAAddress, DeviceAbstraction*>* existing)
{
    bindTo(object);
    m_factory = factory;
    // Numbering starts at 1 because the definition index treats 0 as not numbered.
    std::uint32_t counter = 1;
    assignIds(object, counter);
    m_settings = settings;
    m_existing = existing;
    // A build that failed before left its flags where it stopped.
    resetBuildState();
    // The settings and the device's DAs are only lent for this build.
    struct Forget
    {
        VexObjectStructure& structure;
        // Runs on every way out, a throw included, so the borrowed pointers do not outlast the
        // call.
        ~Forget()
        {
            structure.m_settings = nullptr;
            structure.m_existing = nullptr;
            structure.m_madeChildren.clear();
        }
    } forget { *this };
    MemberInfo info;
    try {
        instantiate(*this, 0, 0, 0, 0, info, true);
    } catch (TQ2Exception& e) {
        // Children add their own source location to a failure; this adds the location of the whole
        // structure after them.
        e.appendMessage(getSourceLocation());
        throw;
    }
}

// Leaves out untouched when name lookup is off. Otherwise the name is not stored with the SV but
// composed from what findSVById puts into info.
void VexObjectStructure::getSvName(std::uint16_t svId, VexString& out)
{
    if (!m_nameLookup)
        return;
    MemberInfo info;
    findSVById(svId, info);
    info.composeName(out);
}

// A name counts only if the tree knows it and the object really holds the SV, as a member's
// condition may have kept it from being built. Otherwise this throws BadSVException.
std::uint16_t VexObjectStructure::getSvIdByName(const VexString& name)
{
    std::uint32_t svId = 0;
    if (m_nameLookup && findSVByName(name, svId)
        && getParentPO()->hasSV(static_cast<std::uint16_t>(svId), internalRequester))
        return static_cast<std::uint16_t>(svId);
    throw BadSVException(name);
}

// Asks the tree alone; unlike getSvIdByName it does not check that the object holds the SV.
bool VexObjectStructure::hasSvName(const VexString& name)
{
    std::uint32_t svId = 0;
    return m_nameLookup && findSVByName(name, svId);
}

// Writes definition number, SV id and then the SV's own data. readSv depends on this order, as it
// needs the first two to create the SV before its data can be read.
void VexObjectStructure::writeSv(VexStream& stream, SVBase* sv)
{
    VexStreamFields fields(stream);
    fields.writeULong(sv->getDefinition().getId());
    fields.writeUWord(sv->getId());
    sv->writeToStream(fields);
}

SVBase* VexObjectStructure::readSv(VexStream& stream)
{
    VexStreamFields fields(stream);
    const std::uint32_t definitionId = fields.readULong();
    const std::uint16_t svId = fields.readUWord();
    // The number is resolved in this tree, so the tree must be numbered as it was when the stream
    // was written.
    DefinitionBase* found = findDefinition(definitionId);
    // Kind 3 is only ever a state-variable definition.
    if (found == nullptr || found->getKind() != svDefinitionKind)
        throw TQ2Exception("Serialization error : SV definition not found.");
    return static_cast<SVDefinitionBase*>(found)->readSV(svId, fields);
}

// The leading byte tells the two forms apart: 0 is followed by a full record of an attribute
// without a definition, 1 by definition number, attribute id and the attribute's own data.
void VexObjectStructure::writeAttribute(VexStream& stream, AttributeBase* attribute)
{
    const IAttributeDefinition* definition = attribute->getDefinition();
    if (definition == nullptr) {
        stream.writeUByte(0);
        writeAttributeRecord(stream, *attribute);
        return;
    }
    stream.writeUByte(1);
    stream.writeULong(definition->getId());
    stream.writeUWord(attribute->getId());
    attribute->writeToStream(stream);
}

AttributeBase* VexObjectStructure::readAttribute(VexStream& stream)
{
    if (stream.readUByte() == 0)
        return readAttributeRecord(stream);
    const std::uint32_t definitionId = stream.readULong();
    DefinitionBase* found = findDefinition(definitionId);
    if (found == nullptr || found->getKind() != attributeDefinitionKind)
        throw TQ2Exception("Serialization error : Attribute definition not found.");
    // The kind check above is what makes this cast valid.
    auto* definition = static_cast<AttributeDefinitionBase*>(found);
    // Streams before version 9 carry no attribute id of their own here.
    const std::uint16_t attributeId
        = static_cast<unsigned>(stream.getProperty(0)) < 9 ? definition->getAttributeId() : stream.readUWord();
    // Owned here until its data is read, so a failing read frees it.
    std::unique_ptr<AttributeBase> attribute(definition->createAttribute(attributeId, VexString()));
    attribute->readFromStream(stream);
    return attribute.release();
}

void VexObjectStructure::writeStructure(VexStream& stream)
{
    writeToStream(stream);
}

// Restores the tree and makes it ready for readSv and readAttribute, which need the definition
// numbers. It numbers from 1 just as instantiate does, so that both give the same tree the same
// numbers.
void VexObjectStructure::readStructure(VexStream& stream, VexObject* object)
{
    readFromStream(stream);
    bindTo(object);
    std::uint32_t counter = 1;
    assignIds(object, counter);
    m_settings = nullptr;
}

// The object is asked first, so an id it does not hold is refused without a walk, even if a member
// would describe it. The first child that claims the id fills info. An object must be bound.
bool VexObjectStructure::findSVById(std::uint16_t svId, MemberInfo& info)
{
    if (!getParentPO()->hasSV(svId, internalRequester))
        return false;
    for (const auto& child : getMembers())
        if (child->findSVById(svId, info))
            return true;
    return false;
}

// Searches the children in order and takes the first match, without asking the bound object;
// getSvIdByName adds that check.
bool VexObjectStructure::findSVByName(const VexString& name, std::uint32_t& svId)
{
    for (const auto& child : getMembers())
        if (child->findSVByName(name, svId))
            return true;
    return false;
}

// The walk over the class's own members, reached from the public instantiate with zero offsets.
// The offsets are a local copy because expansion members change them for the siblings that follow.
// The numbering is left at its default, as the class itself is not a repetition.
void VexObjectStructure::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool)
{
    InstanceOffsets offsets { svIdOffset, daIdOffset, xOffset, yOffset };
    expandChildren(builder, offsets, InstanceOffsets {}, info);
}

// The index is ordered by definition number, so new numbers make it stale; findDefinition builds
// it again on next use.
void VexObjectStructure::assignIds(VexObject* owner, std::uint32_t& counter)
{
    StructureMember::assignIds(owner, counter);
    m_definitions.clear();
}

namespace {

// Enters each numbered definition below member at the position of its number. Numbers of 0x10000
// and above are left out, which bounds the size of the vector; findDefinition reaches them through
// its slower search.
void indexDefinitions(const StructureMember& member, std::vector<DefinitionBase*>& index)
{
    for (const auto& child : member.getMembers()) {
        if (auto* definition = dynamic_cast<DefinitionBase*>(child.get())) {
            const std::uint32_t id = definition->getId();
            if (id != 0 && id < 0x10000) {
                // Number 7 in an index of size 3 grows it to 8, with the new slots null until
                // their definitions turn up.
                if (index.size() <= id)
                    index.resize(id + 1, nullptr);
                // With a duplicate number, the definition met first in the walk keeps the slot.
                if (index[id] == nullptr)
                    index[id] = definition;
            }
        }
        // Descends into every child, since members that are no definitions themselves can contain
        // some.
        indexDefinitions(*child, index);
    }
}

} // namespace

// Looks in an index made on first use, then falls back to the base class's search of the tree.
DefinitionBase* VexObjectStructure::findDefinition(std::uint32_t definitionId)
{
    if (m_definitions.empty()) {
        // The null for number 0 also keeps the index from being empty, so a tree without
        // definitions is not walked again on each call.
        m_definitions.push_back(nullptr);
        indexDefinitions(*this, m_definitions);
    }
    // The number is compared once more in case the definition was renumbered after it was indexed.
    if (definitionId < m_definitions.size() && m_definitions[definitionId] != nullptr
        && m_definitions[definitionId]->getId() == definitionId)
        return m_definitions[definitionId];
    // Members added after the index was made, or not numbered yet.
    return StructureMember::findDefinition(definitionId);
}

void VexObjectStructure::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    // Follows the members; readFromStream must take it from the same place.
    stream.writeUByte(m_nameLookup ? 1 : 0);
}

void VexObjectStructure::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    m_nameLookup = stream.readUByte() != 0;
    // The index has to be made from the members just read.
    m_definitions.clear();
}

// The opening call creates the SV, adds it to the object and makes it the target of nested
// members. The closing call applies the collected enum texts and then the value from the settings,
// so the value comes after everything the nested members changed.
void VexObjectStructure::buildSv(bool begin, std::uint16_t svId, const VexString& fullName, const VexString& alias,
    SVDefinitionBase* definition, MemberInfo& info)
{
    VexObject* object = getParentPO();
    if (begin) {
        m_buildingSv = true;
        m_enumTexts.clear();
        std::unique_ptr<SVBase> made;
        // With name lookup on, the SV gets no name or alias, because getSvName derives the name
        // from the tree. Otherwise both are stored.
        if (m_nameLookup) {
            made.reset(definition->createSV(svId));
            object->addSv(made.get());
        } else {
            made.reset(definition->createSV(svId, fullName, alias));
            object->addSv(made.get(), fullName);
        }
        // Released only after addSv has succeeded; a throw before that frees the SV.
        SVBase* sv = made.release();
        if (!m_nameLookup && !alias.empty())
            object->addSvAlias(sv, alias);
        // An SV built between the two calls of a port also becomes part of that port.
        if (m_inInputPort)
            object->getInputPort(m_currentPortName).addSv(svId, sv->getClassId());
        if (m_inOutputPort)
            object->getOutputPort(m_currentPortName).addSv(svId, sv->getClassId());
        // Channel, band, slot and loop go to group numbers 1 to 4, in this order.
        sv->setGroupNumber1(info.getChannelNumber());
        sv->setGroupNumber2(info.getBandNumber());
        sv->setGroupNumber3(info.getSlotNumber());
        sv->setGroupNumber4(info.getLoopNumber());
        m_currentSvId = svId;
        return;
    }
    m_buildingSv = false;
    SVBase* sv = object->getSV(m_currentSvId, internalRequester);
    // Without collected texts the SV keeps the labels its definition gives
    // it: setting an empty list would hide them.
    if (!m_enumTexts.empty()) {
        // A definition that already has labels keeps them, while the SV gets the collected texts
        // in either case.
        if (!definition->hasOwnEnumLabels())
            definition->setEnumLabels(m_enumTexts);
        sv->setEnumLabels(m_enumTexts);
        m_enumTexts.clear();
    }
    VexValue value;
    // The settings are asked by id first and by full name only if the id has no value there.
    // Without a hit the SV keeps the value it was created with.
    if (m_settings != nullptr && (m_settings->getSvValue(svId, value) || m_settings->getSvValue(fullName, value)))
        sv->setVexValue(value, internalRequester, true);
}

// Searches from the object towards the top, so the nearest DA of that name wins. Returns null when
// no object on the way has it.
DeviceAbstraction* VexObjectStructure::findDeviceAbstractionOutwards(VexObject* object, const VexString& name)
{
    while (true) {
        if (object->hasDeviceAbstraction(name))
            return object->getDeviceAbstraction(name);
        // The top is an object without a parent or one that is its own parent; without the second
        // test the loop would never end there.
        if (!object->hasParentPO() || object->getParentPO() == object)
            return nullptr;
        object = object->getParentPO();
    }
}

// DAs are matched by the object's local address together with the DA id, not by name. Null means
// that a new one has to be made.
DeviceAbstraction* VexObjectStructure::findExisting(VexObject* object, std::uint32_t daId) const
{
    if (m_existing == nullptr)
        return nullptr;
    const auto it = m_existing->find(LocalDAAddress(object->getLocalAddress(), daId));
    return it == m_existing->end() ? nullptr : it->second;
}

// A DA comes from one of three places, tried in this order: a shared one named by the "ref"
// property, one from the existing map, or a new one from the factory.
void VexObjectStructure::buildDeviceAbstraction(
    bool begin, std::uint32_t daId, const VexString& name, DeviceAbstractionDefinition* definition)
{
    VexObject* object = getParentPO();
    // Static so that properties can refer to it when there are no settings.
    static const VexObjectSettings::PropertyMap noProperties;
    const VexObjectSettings::PropertyMap& properties
        = m_settings != nullptr ? m_settings->getDAProperties(name) : noProperties;
    const auto ref = properties.find("ref");
    if (ref != properties.end()) {
        // A shared DA belongs to the object that lends it: the end call
        // leaves its dimensions alone.
        if (begin)
            if (DeviceAbstraction* shared = findDeviceAbstractionOutwards(object, ref->second.toString()))
                object->addDeviceAbstraction(daId, name, shared, false);
        return;
    }
    if (!begin) {
        // Done in the closing call, when the nested members have already applied their parameter
        // values.
        object->getDeviceAbstraction(daId)->updateDimensions();
        m_buildingDeviceAbstraction = false;
        m_currentDaId = 0;
        return;
    }
    // A reused DA keeps its identity but takes the parent, name and properties of this build. It
    // is added with false, since it is not handed over to the object.
    if (DeviceAbstraction* da = findExisting(object, daId)) {
        da->setParentPO(object);
        da->setName(name);
        da->setProperties(properties);
        object->addDeviceAbstraction(daId, name, da, false);
    } else if (m_factory != nullptr) {
        // A type id of 0 means the definition names its type by text instead.
        std::unique_ptr<DeviceAbstraction> da(definition->getTypeId() != 0
                ? m_factory->createDeviceAbstraction(
                    definition->getTypeId(), daId, name, definition, object, properties)
                : m_factory->createDeviceAbstractionByName(
                    definition->getTypeName(), daId, name, definition, object, properties));
        da->setParentPO(object);
        da->setProperties(properties);
        object->addDeviceAbstraction(daId, name, da.get(), true);
        // Added with true, the DA now belongs to the object; until here a throw would have freed
        // it.
        da.release();
    }
    // From here to the closing call, setProperty sends properties to this DA.
    m_buildingDeviceAbstraction = true;
    m_currentDaId = daId;
}

// Makes a DA of this object or one further out available under another name and id, without
// passing ownership. If there is none of that name, nothing is added.
void VexObjectStructure::bindDeviceAbstractionReference(
    std::uint32_t daId, const VexString& name, const VexString& referencedName, DAReferenceDefinition*)
{
    VexObject* object = getParentPO();
    if (DeviceAbstraction* shared = findDeviceAbstractionOutwards(object, referencedName))
        object->addDeviceAbstraction(daId, name, shared, false);
}

// Returns the first unused id above the object's own. With object id 5 and ids 6 and 7 taken, the
// result is 8. The search does not wrap round to lower ids.
std::uint32_t VexObjectStructure::nextFreeObjectId(VexObject* object)
{
    // The virtual device at the top indexes its whole tree; an object not
    // yet in one knows only its own children.
    VexObject* index = object;
    while (index->hasParentPO() && index->getParentPO() != index)
        index = index->getParentPO();
    // The loop can also stop at an object with no parent, which is not such a device; then only
    // the object's own children are checked.
    if (!index->hasParentPO())
        index = object;
    std::uint32_t id = object->getId();
    do {
        // Tested before counting up, so 0xFFFFFF can still be given out, but nothing above it.
        if (id >= highestObjectId)
            throw TQ2Exception("Object id out of range");
        ++id;
    } while (index->hasChild(id, internalRequester));
    return id;
}

// The work happens in the closing call, after the nested members have run; the opening call only
// sets the flag.
void VexObjectStructure::buildChildObject(bool begin, const VexString& name, VexObjectDefinition* definition)
{
    m_buildingChildObject = begin;
    if (begin)
        return;
    VexObject* object = getParentPO();
    // A rebuild keeps the object's children and rebuilds them itself.
    if (object->hasChild(name, internalRequester, true)) {
        VexObject* present = object->getChild(name, internalRequester, true);
        // A child is kept only if it was there before this build and has the class the definition
        // asks for. One made earlier in this build under the same name does not count as kept.
        if (m_madeChildren.count(present) == 0 && present->getClassId() == definition->getClassId())
            return;
    }
    const std::uint32_t id = nextFreeObjectId(object);
    std::unique_ptr<VexObject> child(createProcessingObject(id, definition->getClassId(), name, true));
    object->addChild(child.get());
    // The object owns the child once addChild has succeeded, so the smart pointer must let go.
    VexObject* added = child.release();
    m_madeChildren.insert(added);
    // Starts with empty settings, not those of this build. The child is already in m_madeChildren
    // and owned by the object, so a throw here does not leak it.
    added->initialise(VexObjectSettings());
}

void VexObjectStructure::addParameterValue(
    std::uint32_t daId, const DAParameterIndex& index, DAParameterValueDefinitionBase* definition)
{
    DeviceAbstraction* da = getParentPO()->getDeviceAbstraction(daId);
    // The definition knows its parameter by name; the id is looked up on the DA itself, which must
    // therefore have been built before.
    definition->applyToParameter(*da, da->getParameterId(definition->getParameterName()), index);
}

void VexObjectStructure::addBinding(
    std::uint16_t svId, std::uint32_t daId, const DAParameterIndex& index, BindingDefinition* definition)
{
    getParentPO()->bind(svId, daId, definition->getParameterName(), definition->getScript(), definition->isRawCopy(),
        definition->isOnChange(), index);
}

// Adds the port at the opening call and remembers its name, by which buildSv and setProperty find
// it again. The closing call only ends that state.
void VexObjectStructure::buildInputPort(bool begin, const VexString& name, InputDefinition* definition)
{
    m_inInputPort = begin;
    if (!begin)
        return;
    m_currentPortName = name;
    getParentPO()->addInputPort(VexObjectPort(name, definition->getPortType(), definition));
}

void VexObjectStructure::buildOutputPort(bool begin, const VexString& name, OutputDefinition* definition)
{
    m_inOutputPort = begin;
    if (!begin)
        return;
    // Shares the name field with input ports, so a port must be closed before another one is
    // opened.
    m_currentPortName = name;
    getParentPO()->addOutputPort(VexObjectPort(name, definition->getPortType(), definition));
}

// One working layout serves all layout definitions: the opening call replaces it with an empty one
// of the wanted type, the add operations fill it, and the closing call gives it to the object.
void VexObjectStructure::buildLayout(bool begin, LayoutDefinition* definition)
{
    if (begin)
        *m_layout = DALayout(definition->getLayoutType());
    else
        getParentPO()->addLayout(*m_layout);
}

void VexObjectStructure::addFromInput(const VexString& name, FromInputDefinition* member)
{
    // A port has no parameter index, so its elements use (0, 0); the DA elements below pass on
    // their own.
    m_layout->addElement(name, member, DAParameterIndex(0, 0));
}

void VexObjectStructure::addToOutput(const VexString& name, ToOutputDefinition* member)
{
    m_layout->addElement(name, member, DAParameterIndex(0, 0));
}

void VexObjectStructure::addLayoutDA(const VexString& name, LayoutDADefinition* member, const DAParameterIndex& index)
{
    m_layout->addElement(name, member, index);
}

void VexObjectStructure::addToDA(const VexString& name, ToDADefinition* member, const DAParameterIndex& index)
{
    m_layout->addElement(name, member, index);
}

void VexObjectStructure::addFromDA(const VexString& name, FromDADefinition* member, const DAParameterIndex& index)
{
    m_layout->addElement(name, member, index);
}

void VexObjectStructure::addEnumValue(const VexString& text, EnumDefinition*)
{
    // Collected in call order for the SV or attribute under construction, whose closing call uses
    // and clears the list.
    m_enumTexts.push_back(text);
}

// The opening call creates the attribute and adds it to the object, and the closing call sets its
// labels. In between, setProperty can reach it through m_currentAttributeId.
void VexObjectStructure::buildAttribute(
    bool begin, std::uint16_t attributeId, const VexString& name, AttributeDefinitionBase* definition)
{
    VexObject* object = getParentPO();
    if (begin) {
        m_enumTexts.clear();
        m_buildingAttribute = true;
        AttributeBase* attribute = definition->createAttribute(attributeId, name);
        m_currentAttributeId = attributeId;
        if (m_settings != nullptr) {
            // Takes the attribute over, also when it is refused.
            object->addAttributeFromSettings(attribute, *m_settings);
        } else {
            // Without settings, the attribute stays owned here until addAttribute has succeeded.
            std::unique_ptr<AttributeBase> owned(attribute);
            object->addAttribute(attribute);
            owned.release();
        }
        return;
    }
    m_buildingAttribute = false;
    // Unlike for an SV, the list is set even when no texts were collected.
    object->getAttribute(attributeId)->setEnumLabels(m_enumTexts);
    m_enumTexts.clear();
}

namespace {

// An attribute of the SV being built, changed through its VexValue; a name
// the SV does not have changes nothing.
template <typename Change>
void changeSvAttribute(VexObject* object, std::uint16_t svId, const VexString& attributeName, Change change)
{
    // Only an unknown SV or attribute is ignored. Any other exception, such as one from converting
    // the value, leaves this function and ends the build.
    try {
        SVBase* sv = object->getSV(svId, internalRequester);
        VexValue value = sv->getAttributeByName(attributeName);
        change(value);
        sv->setAttributeByName(attributeName, value, internalRequester);
    } catch (const BadSVException&) {
    } catch (const BadAttributeException&) { }
}

} // namespace

void VexObjectStructure::setSvAttribute(double value, AttributeValueDefinition* definition)
{
    // Has a target only between the two calls of buildSv, so outside them the value is dropped.
    if (!m_buildingSv)
        return;
    changeSvAttribute(getParentPO(), m_currentSvId, definition->getAttributeName(),
        [value](VexValue& attribute) { attribute.setFromDouble(value); });
}

// Same as setSvAttribute, but the value is given as text and read by setFromString.
void VexObjectStructure::setSvAttributeText(const VexString& text, AttributeValueDefinition* definition)
{
    if (!m_buildingSv)
        return;
    changeSvAttribute(getParentPO(), m_currentSvId, definition->getAttributeName(),
        [&text](VexValue& attribute) { attribute.setFromString(text); });
}

// The flags are tested in a fixed order and the first one set decides the target. An SV under
// construction is not among them: a property met inside an SV goes to the port around it, or to
// the object if there is no port.
void VexObjectStructure::setProperty(const VexString& name, const VexValue& value, StructureMember*)
{
    VexObject* object = getParentPO();
    if (m_buildingDeviceAbstraction)
        object->getDeviceAbstraction(m_currentDaId)->setProperty(name, value);
    else if (m_inInputPort)
        object->getInputPort(m_currentPortName).setProperty(name, value);
    else if (m_inOutputPort)
        object->getOutputPort(m_currentPortName).setProperty(name, value);
    else if (m_buildingAttribute)
        object->getAttribute(m_currentAttributeId)->setProperty(name, value);
    else
        object->setProperty(name, value);
}

} // namespace TQ2
