/*
 * Holds one typed value and routes every change to it through a shared sequence of right check,
 * enable check, owner validation, clamping, storing and notification. Sets given as display units,
 * positions, steps or text are first turned into a raw value by the control law and then end in
 * store; checked reads go through readChecked. The range in force comes from the definition until
 * a per-instance override exists, after which the override supplies minimum, maximum, default and
 * labels. Stream reading is the exception: it writes the value directly, with no clamping and no
 * notification.
 */
#include "statevariables/SV.h"

#include "objects/VexObject.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"
#include "values/VexStreamFields.h"

#include <cmath>

namespace TQ2 {

// The definition is kept by reference and consulted for owner, law and range throughout, so it
// must outlive the state variable.
template <typename T>
SV<T>::SV(ISVDefinition<T>& definition, std::uint16_t svId)
    : SVBase(svId, definition.getInstanceFlags())
    , m_value(definition.getDefault())
    , m_definition(definition)
{ }

template <typename T> VexString SV<T>::getName() const
{
    // A name set on the instance wins; otherwise the definition supplies one for this id, so the
    // text is not stored here.
    return hasOwnName() ? SVBase::getName() : m_definition.getInstanceName(m_id);
}

template <typename T> std::uint32_t SV<T>::getFlags() const
{
    std::uint32_t flags = m_definition.getFlags();
    // The owner edits the local copy in place, so the result can differ from the definition's
    // flags and is worked out afresh on each call.
    getOwner()->adjustSvFlags(const_cast<SV*>(this), flags);
    return flags;
}

namespace {

// Kept out of line so the set and read paths stay small enough to inline.
[[noreturn]] __attribute__((noinline, cold)) void throwCannotSet()
{
    throw SecurityException("user cannot set sv");
}

[[noreturn]] __attribute__((noinline, cold)) void throwCannotRead()
{
    throw SecurityException("user cannot read sv");
}

} // namespace

template <typename T> void SV<T>::setValue(const T& value, const GlobalAddress& requester, bool notify)
{
    // Law and range are fetched once and passed along, so the whole set works against one
    // snapshot, even if the owner's validation alters the range meanwhile.
    const SVLawRange<T> current = lawAndRange();
    store(m_definition.getOwner(), value, current, requester, notify);
}

template <typename T>
__attribute__((noinline)) void SV<T>::askOwner(VexObject* owner, T& candidate, const GlobalAddress& requester)
{
    // The owner (and a lock of another requester) may replace the value.
    FastVexValue<T> wrapped(candidate);
    // The owner sees a generic value wrapper, not the typed candidate, so its replacement has to
    // be copied back out afterwards.
    owner->validateSVChange(this, wrapped, requester);
    candidate = wrapped.template get<T>();
}

template <typename T>
inline void SV<T>::store(
    VexObject* owner, const T& value, const SVLawRange<T>& current, const GlobalAddress& requester, bool notify)
{
    // Rights come before the enable check, so a requester without write right gets the exception
    // even when the state variable is disabled.
    if (!owner->hasSvRights(requester, m_id, writeRight))
        throwCannotSet();
    const bool enableCheck = owner->isEnableCheckOn();
    // A disabled state variable drops the set quietly: no exception, no change and no
    // notification. With the owner's enable check off, the flag is ignored.
    if (enableCheck && (m_instanceFlags & SVInstanceEnabled) == 0)
        return;
    T clamped = value;
    // Only announced sets consult the owner. Silent sets, such as initValue, and sensors go
    // straight to clamping.
    if (notify && enableCheck && !isSensor())
        askOwner(owner, clamped, requester);
    // Clamping follows the owner's validation, so a replacement value from the owner is held to
    // the range as well.
    clampWith(current, clamped);
    // The comparison must precede the assignment. Setting 5 over a stored 5 still calls
    // onSVChange, with changed false, so the owner hears of repeated sets too.
    const bool changed = !(clamped == m_value);
    m_value = clamped;
    if (notify)
        owner->onSVChange(this, changed, requester);
}

template <typename T> void SV<T>::validateValue(T& candidate, const GlobalAddress& requester)
{
    VexObject* owner = getOwner();
    // Lacking read right or being disabled leaves the candidate as it came, without an exception.
    // The stored value is not touched by this method at all.
    if (!owner->hasSvRights(requester, m_id, readRight))
        return;
    if (owner->isEnableCheckOn() && !isEnabled())
        return;
    FastVexValue<T> wrapped(candidate);
    clampValue(wrapped.template get<T>());
    if (owner->isEnableCheckOn())
        owner->validateSVChange(this, wrapped, requester);
    candidate = wrapped.template get<T>();
}

template <typename T> inline T SV<T>::readChecked(VexObject* owner, const GlobalAddress& requester, bool read) const
{
    if (!owner->hasSvRights(requester, m_id, readRight))
        throwCannotRead();
    // The owner is told before m_value is returned, so if it refreshes the value from inside
    // onSVRead, the caller receives the fresh one. Passing read as false skips this.
    if (read)
        owner->onSVRead(m_id, const_cast<SV*>(this));
    return m_value;
}

template <typename T> T SV<T>::getValue(const GlobalAddress& requester, bool read) const
{
    return readChecked(m_definition.getOwner(), requester, read);
}

template <typename T> bool SV<T>::clampValue(T& value) const
{
    return clampWith(lawAndRange(), value);
}

template <typename T> inline bool SV<T>::clampWith(const SVLawRange<T>& current, T& value) const
{
    const bool useMin = (m_instanceFlags & SVInstanceUseMinOut) != 0;
    const bool useMax = (m_instanceFlags & SVInstanceUseMaxOut) != 0;
    // Clamp and validate run as separate statements because validate must run on the already
    // clamped value even when clamp reported a change; joining the calls with || would skip it.
    const bool clamped = current.law->clamp(current.min, current.max, useMin, useMax, value);
    const bool validated = current.law->validate(current.min, current.max, useMin, useMax, value);
    return clamped || validated;
}

template <typename T> void SV<T>::revalidate(const GlobalAddress& requester)
{
    // Works on a copy so that a value already within limits causes no set and no notification.
    // With a clamping law, a stored 8 under a new maximum of 5 becomes 5 in the copy and is then
    // set and announced.
    T copy = m_value;
    if (clampValue(copy))
        setValue(copy, requester, true);
}

template <typename T> SVOverride<T>& SV<T>::getOrCreateOverride()
{
    // Once an override exists, lawAndRange takes both ends from it, even if only one was changed.
    // That is why it is built from the definition rather than left blank.
    if (!m_override)
        m_override = std::make_unique<SVOverride<T>>(m_definition);
    return *m_override;
}

template <typename T> void SV<T>::setMin(const T& value)
{
    // The new limit must be stored before revalidate, which clamps against the range then in
    // force. The follow-up set runs as the state variable's own requester.
    getOrCreateOverride().m_min = value;
    revalidate(ownRequester());
}

template <typename T> void SV<T>::setMax(const T& value)
{
    getOrCreateOverride().m_max = value;
    revalidate(ownRequester());
}

template <typename T> void SV<T>::setDefault(const T& value)
{
    // Changes what getDefault and isDefault answer; the current value stays as it is, so nothing
    // needs revalidating.
    getOrCreateOverride().m_default = value;
}

template <typename T> T SV<T>::getLowest() const
{
    const ControlLaw<T>& law = getControlLaw();
    // The law's out value takes precedence over the minimum whenever the law has one, whatever the
    // instance's use-min-out flag says.
    return law.hasMinOut() ? law.getMinOutValue() : getMin();
}

template <typename T> T SV<T>::getHighest() const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.hasMaxOut() ? law.getMaxOutValue() : getMax();
}

template <typename T> void SV<T>::setDisplayValue(double display, const GlobalAddress& requester, bool notify)
{
    setValue(getControlLaw().fromDisplay(display), requester, notify);
}

template <typename T> void SV<T>::addDisplayValue(double amount, const GlobalAddress& requester, bool notify)
{
    if constexpr (isText) {
        // A text or block has no number to add to: it stays as it is.
        setValue(T(m_value), requester, notify);
    } else {
        // Reading the current value needs read right as well as the write right checked later. The
        // notify argument doubles as the read flag, so a silent add does not trigger onSVRead.
        const double current = getDisplayValue(requester, notify);
        // The sum is formed in display units and only then converted: a display value of 3 plus an
        // amount of 2 stores whatever raw value the law gives for 5.
        setValue(getControlLaw().fromDisplay(current + amount), requester, notify);
    }
}

template <typename T> double SV<T>::getDisplayValue(const GlobalAddress& requester, bool read) const
{
    return getControlLaw().toDisplay(getValue(requester, read));
}

template <typename T> void SV<T>::setPosition(double position, const GlobalAddress& requester, bool notify)
{
    const SVLawRange<T> current = lawAndRange();
    // The law also receives the present value, next to the range; positionToVexValue passes the
    // default in that place.
    const T target = current.law->denormalise(position, current.min, current.max, m_value);
    store(m_definition.getOwner(), target, current, requester, notify);
}

template <typename T> void SV<T>::addPosition(double amount, const GlobalAddress& requester, bool notify)
{
    const double position = getPosition(requester, notify);
    // Law and range are fetched after the read, so they reflect anything the owner changed while
    // handling onSVRead.
    const SVLawRange<T> current = lawAndRange();
    const T target = current.law->denormalise(position + amount, current.min, current.max, m_value);
    store(m_definition.getOwner(), target, current, requester, notify);
}

template <typename T> double SV<T>::getPosition(const GlobalAddress& requester, bool read) const
{
    const SVLawRange<T> current = lawAndRange();
    return current.law->normalise(readChecked(m_definition.getOwner(), requester, read), current.min, current.max);
}

template <typename T> void SV<T>::step(int steps, const GlobalAddress& requester, bool notify)
{
    T copy = m_value;
    // Text and block types skip the law's stepping but still go through setValue, so rights are
    // checked and the owner is notified as for other sets.
    if constexpr (!isText)
        getControlLaw().step(steps, getMin(), getMax(), useMinOut(), useMaxOut(), copy);
    setValue(copy, requester, notify);
}

template <typename T> void SV<T>::validateVexValue(VexValue& candidate, const GlobalAddress& requester)
{
    try {
        validateValue(candidate.get<T>(), requester);
    } catch (const VexValueTypeException&) {
        throw BadSVTypeException(m_id);
    }
}

template <typename T> void SV<T>::setVexValue(const VexValue& value, const GlobalAddress& requester, bool notify)
{
    try {
        const auto type = value.getType();
        // The state variable's own type is tested first and set raw. Units count as a display
        // value, and percent as a position, so 50 percent becomes 0.5. Anything else is turned
        // into text and takes the setText route, where labels are tried before parsing.
        if (type == ValueTypeTraits<T>::code)
            setValue(value.get<T>(), requester, notify);
        else if (type == VexValueType::Units)
            setDisplayValue(value.get<VexUnits>().value, requester, notify);
        else if (type == VexValueType::Percent)
            setPosition(value.get<VexPercent>().value / 100.0, requester, notify);
        else
            setText(value.toString(), requester, notify);
    } catch (const VexValueTypeException&) {
        // Callers see the id of the state variable that refused the type instead of the bare value
        // error.
        throw BadSVTypeException(m_id);
    }
}

template <typename T> const VexString* SV<T>::labelAt(const std::vector<VexString>& labels, double number)
{
    // The cast below drops the fraction. With three labels, 2.9 selects index 2, -0.5 selects
    // index 0, and 3.0 selects nothing. The condition is written so that NaN fails it, which keeps
    // NaN away from the cast.
    if (!(number > -1.0 && number < static_cast<double>(labels.size())))
        return nullptr;
    return &labels[static_cast<std::size_t>(number)];
}

template <typename T> int SV<T>::labelIndex(const std::vector<VexString>& labels, const VexString& text)
{
    // The first match wins, so with labels Off, On, On the text On gives 1 and index 2 cannot be
    // reached by text.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == text)
            return static_cast<int>(i);
    return -1;
}

template <typename T> void SV<T>::setText(const VexString& text, const GlobalAddress& requester, bool notify)
{
    const std::vector<VexString>& labels = getEnumLabels();
    if (labelsApply(labels)) {
        const int index = labelIndex(labels, text);
        if (index >= 0) {
            // The index is used as a display value, not as a raw one, matching getText, which
            // looks labels up by display value. A label is preferred over parsing: a label reading
            // 5 at index 0 sets display value 0.
            setDisplayValue(index, requester, notify);
            return;
        }
    }
    setValue(getControlLaw().parse(text), requester, notify);
}

template <typename T> void SV<T>::addText(const VexString& text, const GlobalAddress& requester, bool notify)
{
    if constexpr (isText) {
        setValue(T(m_value), requester, notify);
    } else {
        const ControlLaw<T>& law = getControlLaw();
        // The parsed text is a raw value, so it is converted to display units before being added
        // to the current display value.
        const double amount = law.toDisplay(law.parse(text));
        const double current = getDisplayValue(requester, notify);
        setDisplayValue(current + amount, requester, notify);
    }
}

template <typename T>
VexString SV<T>::getText(const GlobalAddress& requester, const ControlLawStringFormat& format, bool read) const
{
    const ControlLaw<T>& law = getControlLaw();
    // This read comes before the labels are considered, so a requester without read right gets the
    // exception whether or not labels apply. A display value that selects no label falls through
    // to the law's format.
    const T value = getValue(requester, read);
    const std::vector<VexString>& labels = getEnumLabels();
    if (labelsApply(labels)) {
        if (const VexString* label = labelAt(labels, getDisplayValue(requester, read)))
            return *label;
    }
    return law.format(value, getMin(), getMax(), useMinOut(), useMaxOut(), format);
}

template <typename T> bool SV<T>::isMinOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    if (!law.hasMinOut())
        return false;
    // Reads as the state variable's own requester with the read flag set, so this query also
    // triggers the owner's onSVRead.
    return law.getMinOutValue() == getValue(ownRequester(), true);
}

template <typename T> bool SV<T>::isMaxOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    if (!law.hasMaxOut())
        return false;
    return law.getMaxOutValue() == getValue(ownRequester(), true);
}

template <typename T> const std::vector<VexString>& SV<T>::getEnumLabels() const
{
    return m_override ? m_override->getEnumLabels() : m_definition.getEnumLabels();
}

template <typename T> void SV<T>::setEnumLabels(const std::vector<VexString>& labels)
{
    // Labels equal to the definition's do not create an override. Once one exists, labels are
    // stored in it even if equal, since getEnumLabels then looks only there.
    if (!m_override && labels == m_definition.getEnumLabels())
        return;
    getOrCreateOverride().m_enumLabels = labels;
}

template <typename T> double SV<T>::getPositionOf(const VexValue& value) const
{
    const ControlLaw<T>& law = getControlLaw();
    // A value of another type is answered with 0.0 rather than converted or refused. Neither the
    // stored value nor any rights are involved.
    if (value.getType() != static_cast<VexValueType>(law.getType()))
        return 0.0;
    return law.normalise(value.get<T>(), getMin(), getMax());
}

template <typename T> VexString SV<T>::getTextOf(const VexValue& value, const ControlLawStringFormat& format) const
{
    const ControlLaw<T>& law = getControlLaw();
    if (value.getType() != static_cast<VexValueType>(law.getType()))
        return VexString();
    const std::vector<VexString>& labels = getEnumLabels();
    if (labelsApply(labels)) {
        // By the raw value, where getText looks up the display value.
        if (const VexString* label = labelAt(labels, value.toDouble()))
            return *label;
    }
    return law.formatValue(value, getMin(), getMax(), useMinOut(), useMaxOut(), format);
}

template <typename T> double SV<T>::getDisplayValueOf(const VexValue& value) const
{
    const ControlLaw<T>& law = getControlLaw();
    if (value.getType() != static_cast<VexValueType>(law.getType()))
        return 0.0;
    return law.toDisplay(value);
}

template <typename T> VexValue SV<T>::positionToVexValue(double position) const
{
    // A pure conversion: nothing is stored, clamped here or announced. The default stands in where
    // setPosition passes the current value.
    return VexValue(getControlLaw().denormalise(position, getMin(), getMax(), getDefault()));
}

template <typename T> VexValue SV<T>::displayToVexValue(double display) const
{
    return VexValue(getControlLaw().fromDisplay(display));
}

template <typename T> VexValue SV<T>::textToVexValue(const VexString& text) const
{
    const std::vector<VexString>& labels = getEnumLabels();
    if (labelsApply(labels)) {
        // Follows the same order as setText, label first and parsing second, so both read a given
        // text alike.
        const int index = labelIndex(labels, text);
        if (index >= 0)
            return displayToVexValue(index);
    }
    return VexValue(getControlLaw().parse(text));
}

template <typename T> VexValue SV<T>::getAttribute(std::uint16_t attributeId) const
{
    switch (attributeId) {
    case SVAttributeMin:
        return VexValue(getMin());
    case SVAttributeMax:
        return VexValue(getMax());
    case SVAttributeDefault:
        return VexValue(getDefault());
    default:
        return getCommonAttribute(attributeId);
    }
}

template <typename T>
void SV<T>::setAttribute(std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester)
{
    if (attributeId != SVAttributeMin && attributeId != SVAttributeMax && attributeId != SVAttributeDefault) {
        setCommonAttribute(attributeId, value, requester);
        return;
    }
    // A mismatched type is ignored before rights are checked, so it raises no exception and the
    // owner hears nothing.
    if (value.getType() != ValueTypeTraits<T>::code)
        return;
    // setMin, setMax and setDefault take no requester, so the caller's right has to be checked
    // here, before anything changes.
    VexObject* owner = checkWriteRight(requester);
    const T& typed = value.get<T>();
    if (attributeId == SVAttributeMin)
        setMin(typed);
    else if (attributeId == SVAttributeMax)
        setMax(typed);
    else
        setDefault(typed);
    owner->onSVAttributeChange(this, attributeId, requester);
}

template <typename T> void SV<T>::writeToStream(VexStream& stream) const
{
    VexStreamFields fields(stream);
    SV::writeToStream(fields);
}

template <typename T> void SV<T>::writeToStream(VexStreamFields& fields) const
{
    // The order is base fields, value, a presence byte, then the override if there is one.
    // readFromStream relies on exactly this order.
    writeBaseToStream(fields);
    fields << m_value;
    fields.writeUByte(m_override ? 1 : 0);
    if (m_override)
        m_override->writeToStream(fields);
}

template <typename T> void SV<T>::readFromStream(VexStream& stream)
{
    VexStreamFields fields(stream);
    SV::readFromStream(fields);
}

template <typename T> void SV<T>::readFromStream(VexStreamFields& fields)
{
    const int version = fields.stream().getProperty(0);
    readBaseFromStream(fields, version);
    fields >> m_value;
    // Streams up to version 9 carry no presence byte; the version test comes first so that no byte
    // is consumed from them.
    if (version > 9 && fields.readUByte() != 0)
        getOrCreateOverride().readFromStream(fields);
}

template <typename T> SV<T>* SV<T>::readNew(ISVDefinition<T>& definition, std::uint16_t svId, VexStreamFields& fields)
{
    // The unique_ptr frees the object if the right check or the reading throws. On success
    // ownership passes to the caller through release.
    auto sv = std::make_unique<SV>(definition, svId);
    if (!definition.getOwner()->hasSvRights(ownRequester(), svId, writeRight))
        throwCannotSet();
    sv->SV::readFromStream(fields);
    return sv.release();
}

template <typename T> void SV<T>::writeValue(VexStream& stream) const
{
    VexValue(getValue(ownRequester(), true)).write(stream);
}

template <typename T> void SV<T>::readValue(VexStream& stream, const GlobalAddress& requester)
{
    VexValue value;
    value.read(stream);
    // Takes the typed value directly, without the units, percent and text routes of setVexValue.
    setValue(value.get<T>(), requester, true);
}

template <typename T> std::uint32_t SV<T>::getMemorySize() const
{
    // Counts the object, the name's text with one extra byte, and the override's fixed size;
    // storage held inside the value or the override's labels is not followed.
    std::size_t size = sizeof(*this);
    if (m_name)
        size += m_name->size() + 1;
    if (m_override)
        size += sizeof(SVOverride<T>);
    return static_cast<std::uint32_t>(size);
}

// The member bodies live in this source file and the header declares the instances extern, so each
// value type must be instantiated here or its users fail to link.
#define TQ2_SV_INSTANCE(T) template class SV<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_SV_INSTANCE)
#undef TQ2_SV_INSTANCE

} // namespace TQ2
