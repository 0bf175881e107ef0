/*
 * Binds a proxy to a state variable by path and name, and routes values between that variable, the
 * loudspeaker and the scene. Binding stores a device and an address, and reads look the variable
 * up from these. Positions and typed texts are first brought to the variable's resolution, dropped
 * when they change nothing, then passed to applyValueText, which either sends them or writes them
 * locally. Reports from the device come back through onSVChanged, which signals only a changed
 * text. Comparing texts works because they are formatted alike in both directions, so heldText and
 * textOf must keep using the same format.
 */
#include "core/ProtocolLibrary.h"

#include "DeviceSV.h"

#include "SVLookup.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VexObject.h"
#include "scripting/Console.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"
#include "values/VexValue.h"

#include <cmath>
#include <optional>
#include <utility>

namespace Vorp {

namespace {

// Precision 6, the law's own format with its units, trailing zeros dropped.
const TQ2::ControlLawStringFormat valueFormat(6, 0x30001);

// The text of value at the variable's own resolution (its law's steps, 1 Hz
// at 175 Hz), as the local variable stores it: the loudspeaker holds no
// finer value, and the text sent must be the one the local variable stores,
// or the unit and the system differ.
TQ2::VexString heldText(TQ2::SVBase& sv, TQ2::VexValue value)
{
    // Adjusts the by-value parameter, so the caller's value stays as it was.
    sv.validateVexValue(value, TQ2::internalRequester);
    return sv.getTextOf(value, valueFormat);
}

} // namespace

DeviceSV::DeviceSV(QObject* parent)
    : QObject(parent)
{ }

DeviceSV::DeviceSV(const std::string& path, const QString& name, bool writeable, QObject* parent)
    : QObject(parent)
    , m_writeable(writeable)
    , m_path(path)
    , m_qmlPath(QString::fromStdString(path))
    , m_protocolPath(svPathToVexlinkPath(path.c_str()).toStdString())
    , m_name(name)
    , m_svName(name.toStdString())
{ }

// All spellings of the path and name are replaced together, so the protocol path always belongs to
// the framework path.
void DeviceSV::initPath(const char* path, const char* name)
{
    if (!m_path.empty() && !m_name.isEmpty())
        return;
    m_path = path;
    m_qmlPath = QString::fromStdString(m_path);
    m_protocolPath = svPathToVexlinkPath(path).toStdString();
    m_name = QString::fromUtf8(name);
    m_svName = name;
}

void DeviceSV::setDevice(TQ2::Device* device, bool keepValue)
{
    // Lives until the end of this method, because the overloads below resolve through a pointer to
    // it. A null device opens no console and simply unbinds.
    std::optional<TQ2::Console> console;
    if (device != nullptr)
        console.emplace(&device->getInterface(), false);
    setDevice(device, keepValue, console ? &*console : nullptr);
}

void DeviceSV::setDevice(TQ2::Device* device, bool keepValue, TQ2::Console* console)
{
    TQ2::VexObject* object = device != nullptr && console != nullptr
        ? SVLookup::findObject(*console, SVLookup::objectPath(m_path))
        : nullptr;
    setDevice(device, keepValue, console, object);
}

void DeviceSV::setDevice(TQ2::Device* device, bool keepValue, TQ2::Console* console, TQ2::VexObject* object)
{
    // The old value must be read before m_device changes, since boundSV finds the variable through
    // the current device and address.
    const bool keep = keepValue && m_hasPosition && boundSV() != nullptr;
    const TQ2::VexString kept = keep ? valueText() : TQ2::VexString();
    m_device = device;
    // The exact spelling first: the other spellings are found by lowering
    // every name of the object.
    m_resolved = device != nullptr && console != nullptr && object != nullptr
        && (object->hasSV(m_svName, TQ2::internalRequester, true)
            || object->hasSV(m_svName, TQ2::internalRequester, false));
    std::optional<TQ2::LocalSVAddress> address;
    if (m_resolved) {
        address = SVLookup::findSvAddress(*console, m_path);
        // The console spells names exactly; the object also knows them in
        // another case.
        if (!address)
            address = TQ2::LocalSVAddress(
                object->getLocalAddress(), object->getSVId(m_svName, TQ2::internalRequester, false));
    }
    // An unresolved proxy gets a default address, so nothing of the previous binding remains.
    m_address = address.value_or(TQ2::LocalSVAddress());
    // boundSV needs the device, the resolved flag and the address, so this check comes after all
    // three are set.
    if (const TQ2::SVBase* sv = boundSV(); sv != nullptr && m_writeable)
        m_writeable = sv->isEnabled();
    // Last, because holdText writes through the new binding and respects the writeability just
    // settled.
    if (keep)
        holdText(kept);
}

void DeviceSV::holdText(const TQ2::VexString& text)
{
    TQ2::SVBase* sv = boundSV();
    // A disabled or read-only variable keeps the new device's value, and an equal text is not
    // written again.
    if (!m_writeable || sv == nullptr || !sv->isEnabled() || text == textOf(sv))
        return;
    sv->setText(text, TQ2::internalRequester, true);
}

// Unlike setDevice this carries no value over and does not check svId; if the node lacks that
// variable, boundSV returns null afterwards.
void DeviceSV::bindFound(TQ2::Device* device, TQ2::VexObject* object, std::uint16_t svId)
{
    m_device = device;
    m_resolved = true;
    m_address = TQ2::LocalSVAddress(object->getLocalAddress(), svId);
    if (const TQ2::SVBase* sv = boundSV(); sv != nullptr && m_writeable)
        m_writeable = sv->isEnabled();
}

TQ2::SVBase* DeviceSV::svAtAddress() const
{
    if (m_device == nullptr)
        return nullptr;
    // The variable is looked up on each call and no pointer to it is kept, so one that has left
    // the node gives null here.
    TQ2::Node& node = m_device->getNode();
    return node.hasSV(m_address, TQ2::internalRequester) ? node.getSV(m_address, TQ2::internalRequester) : nullptr;
}

TQ2::SVBase* DeviceSV::boundSV() const
{
    return m_resolved ? svAtAddress() : nullptr;
}

// candidate must not be null, since it is dereferenced as soon as the proxy is bound; onSVChanged
// checks this first.
TQ2::SVBase* DeviceSV::boundSV(TQ2::SVBase* candidate) const
{
    // The variable a change came from is the bound one when it sits at the
    // bound address of the bound device: no lookup through the node then.
    if (m_resolved && m_device != nullptr && candidate->getOwner()->findDevice() == m_device
        && candidate->getAddress() == m_address)
        return candidate;
    return boundSV();
}

TQ2::VexString DeviceSV::valueText() const
{
    return textOf(boundSV());
}

// Takes the variable as an argument so that callers which already have it avoid a second lookup
// through the node.
TQ2::VexString DeviceSV::textOf(const TQ2::SVBase* bound) const
{
    if (m_path.empty() || bound == nullptr)
        return {};
    return bound->getText(TQ2::internalRequester, valueFormat, true);
}

QString DeviceSV::valueString() const
{
    return QString::fromStdString(valueText());
}

double DeviceSV::value() const
{
    if (m_path.empty())
        return 0.0;
    const TQ2::SVBase* sv = boundSV();
    return sv != nullptr ? sv->getPosition(TQ2::internalRequester, true) : 0.0;
}

double DeviceSV::displayValue() const
{
    if (m_path.empty())
        return 0.0;
    const TQ2::SVBase* sv = boundSV();
    return sv != nullptr ? sv->getDisplayValue(TQ2::internalRequester, true) : 0.0;
}

double DeviceSV::defaultValue() const
{
    // Goes by the stored address alone, without asking m_resolved as value() does.
    const TQ2::SVBase* sv = svAtAddress();
    return sv != nullptr ? sv->getPositionOf(sv->getAttribute(6)) : 0.0;
}

bool DeviceSV::isDefault() const
{
    const TQ2::SVBase* sv = svAtAddress();
    return sv != nullptr && sv->isDefault();
}

void DeviceSV::setValueByBool(bool on)
{
    setValue(on ? 1.0 : 0.0);
}

void DeviceSV::setValue(double position)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // dropped as well.
    if (!(position >= 0.0 && position <= 1.0) || !m_writeable)
        return;
    if (TQ2::SVBase* sv = boundSV()) {
        if (!sv->isEnabled())
            return;
        // Calls the two-argument overload directly: the text is already at the variable's
        // resolution and need not be converted again.
        setValueText(heldText(*sv, sv->positionToVexValue(position)), sv);
        return;
    }
    // Without a variable there is no law to convert with, so the position is rounded to a whole
    // number: 0.3 becomes 0, 0.5 becomes 1.
    TQ2::VexValue unbound(TQ2::VexValueType::ULong64);
    unbound.setFromDouble(std::round(position));
    setValueText(unbound.toString(), nullptr);
}

void DeviceSV::setValueString(const QString& text)
{
    setValueText(text.toStdString());
}

void DeviceSV::setValueText(const TQ2::VexString& text)
{
    TQ2::SVBase* sv = boundSV();
    // A number typed finer than its variable holds ("188.05Hz") goes out as
    // the variable holds it ("188Hz"), as a position does.
    if (m_hasPosition && sv != nullptr && sv->isEnabled()) {
        setValueText(heldText(*sv, sv->textToVexValue(text)), sv);
        return;
    }
    // Text variables, and numbers whose variable is absent or disabled, pass on exactly as given.
    setValueText(text, sv);
}

void DeviceSV::setValueText(const TQ2::VexString& text, const TQ2::SVBase* bound)
{
    if (!m_writeable || m_path.empty())
        return;
    // Without a bound variable the current text counts as empty, so only an empty text stops here.
    if (text == textOf(bound))
        return;
    applyValueText(text);
}

// Checks neither writeability nor whether the text differs; the setValueText overloads do that
// before calling it.
void DeviceSV::applyValueText(const TQ2::VexString& text)
{
    ServiceLocator* locator = ServiceLocator::instance();
    // Sending needs permission from the mode model, a command interface and a valid connection for
    // this device. If one is absent, control falls through to the local write below.
    if (deviceValueAllowed() && locator != nullptr) {
        Vexlink3::IVexlinkCommandResponse* commands = locator->commandResponse();
        const Vexlink3::ConnectionHandle connection = locator->connectionHandle(m_device);
        if (commands != nullptr && connection.IsValid()) {
            // The local variable is not touched on this route; a later change of it inside the
            // device is reported through onSVChanged.
            commands->SendSet(connection, m_protocolPath, text, nullptr);
            markModelDirty();
            return;
        }
    }
    TQ2::SVBase* sv = svAtAddress();
    // With no enabled variable the text is dropped, and neither the signal nor the changed mark
    // follows.
    if (sv == nullptr || !sv->isEnabled())
        return;
    sv->setText(text, TQ2::internalRequester, true);
    // While device values are not allowed, onSVChanged stays silent, so this signal is what tells
    // listeners of the local write.
    emit offlineValueChanged();
    markModelDirty();
}

void DeviceSV::onSVChanged(TQ2::SVBase* sv, bool changed)
{
    if (!deviceValueAllowed() || !changed)
        return;
    // A report without a variable falls back to the ordinary lookup.
    const TQ2::SVBase* bound = sv != nullptr ? boundSV(sv) : boundSV();
    if (bound == nullptr)
        return;
    TQ2::VexString text = textOf(bound);
    // A change too small to alter the formatted text raises no signal.
    if (text == m_deviceText)
        return;
    // Stored before the signals, so that a slot leading back here finds the text unchanged and the
    // signals do not repeat.
    m_deviceText = std::move(text);
    emit valueFromDeviceChanged();
    emit valueChanged();
}

// False does two things: applyValueText writes locally instead of sending, and onSVChanged ignores
// reports.
bool DeviceSV::deviceValueAllowed() const
{
    try {
        return SpeakersModeModel::instance()->allowsDeviceValue(m_qmlPath);
    } catch (const SpeakersModeModel::NoSingletonInstance&) {
        // Only before the loudspeaker models exist or after they have gone.
        return false;
    }
}

void DeviceSV::markModelDirty() const
{
    ServiceLocator* locator = ServiceLocator::instance();
    if (locator != nullptr && locator->applicationState() != nullptr)
        locator->applicationState()->setModelDirty();
}

DoubleDeviceSV::DoubleDeviceSV(QObject* parent)
    : DeviceSV(parent)
{ }

DoubleDeviceSV::DoubleDeviceSV(
    const std::string& path, const QString& name, bool writeable, TQ2::Device* device, QObject* parent)
    : DeviceSV(path, name, writeable, parent)
{
    // A new proxy has no earlier binding, so there is no value to keep; a null device leaves it
    // unbound.
    setDevice(device, false);
}

BoolDeviceSV::BoolDeviceSV(QObject* parent)
    : DoubleDeviceSV(parent)
{ }

// Assignment is a write to the variable, with the same checks and routing as setValueByBool; the
// proxy's binding is unaffected.
BoolDeviceSV& BoolDeviceSV::operator=(bool on)
{
    setValueByBool(on);
    return *this;
}

RealDeviceSV::RealDeviceSV(QObject* parent)
    : DoubleDeviceSV(parent)
{ }

RealDeviceSV& RealDeviceSV::operator=(double position)
{
    setValue(position);
    return *this;
}

FloatDeviceSV::FloatDeviceSV(QObject* parent)
    : DoubleDeviceSV(parent)
{ }

FloatDeviceSV& FloatDeviceSV::operator=(float position)
{
    // Widening to double is exact, and the inequality operator narrows value() back to float, so
    // both sides are compared in the same precision.
    setValue(static_cast<double>(position));
    return *this;
}

StringDeviceSV::StringDeviceSV(QObject* parent)
    : DeviceSV(parent)
{
    // Keeps setDevice from carrying the text to another device and setValueText from converting it
    // as a number.
    m_hasPosition = false;
}

StringDeviceSV::StringDeviceSV(
    const std::string& path, const QString& name, bool writeable, TQ2::Device* device, QObject* parent)
    : DeviceSV(path, name, writeable, parent)
{
    // The base constructor leaves this true, so each constructor of this class has to clear it.
    m_hasPosition = false;
    setDevice(device, false);
}

StringDeviceSV& StringDeviceSV::operator=(const QString& text)
{
    setValueString(text);
    return *this;
}

} // namespace Vorp
