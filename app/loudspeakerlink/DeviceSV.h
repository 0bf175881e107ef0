#pragma once

#include "values/LocalSVAddress.h"
#include "values/VexString.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <string>

namespace TQ2 {
class Console;
class Device;
class SVBase;
class VexObject;
} // namespace TQ2

namespace Vorp {

// One state variable of a loudspeaker, named by its framework path
// ("\\Node\Output Gain\SV\Channel_1_Gain"), normalised 0 to 1 for the scene.
// The one place that decides whether a change goes to the loudspeaker as a
// "Set" message (online) or into the local framework device (offline).
// Changes inside the device reach it through SVLookup's observers.
class DeviceSV : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString valueString READ valueString NOTIFY valueChanged)
    Q_PROPERTY(bool isWriteable READ isWriteable CONSTANT)

public:
    explicit DeviceSV(QObject* parent = nullptr);
    DeviceSV(const std::string& path, const QString& name, bool writeable, QObject* parent);

    QString name() const { return m_name; }
    QString path() const { return m_qmlPath; }
    const std::string& svPath() const { return m_path; }
    bool isWriteable() const { return m_writeable; }
    void setWriteable(bool writeable) { m_writeable = writeable; }
    TQ2::Device* device() const { return m_device; }
    const TQ2::LocalSVAddress& address() const { return m_address; }

    // Sets both when either is still empty; a proxy that has both keeps them.
    void initPath(const char* path, const char* name);

    // Binds to device (null unbinds). With keepValue a bound number's value
    // is written into the new device afterwards, as holdText does; a text
    // (what the unit reports of itself) is the new device's. Binding can
    // take writeability away (a disabled variable), never give it.
    void setDevice(TQ2::Device* device, bool keepValue);
    // The same, resolving through a console already open on device.
    void setDevice(TQ2::Device* device, bool keepValue, TQ2::Console* console);
    // The same with the variable's object already found through the console
    // (null when it is not there).
    void setDevice(TQ2::Device* device, bool keepValue, TQ2::Console* console, TQ2::VexObject* object);
    // Binds to the variable svId of object, a processing object of device
    // whose path the proxy names: nothing to resolve.
    void bindFound(TQ2::Device* device, TQ2::VexObject* object, std::uint16_t svId);

    // Writes text into the bound variable of the local device only: no
    // unit hears of it and the system is not marked changed, since the
    // value stays what it was (a value kept across a rebinding).
    void holdText(const TQ2::VexString& text);

    // Null unless bound and the node still has the variable.
    TQ2::SVBase* boundSV() const;
    bool isResolved() const { return boundSV() != nullptr; }

    // The bound variable's display text; empty without one.
    TQ2::VexString valueText() const;
    QString valueString() const;
    // The bound variable's position 0..1; 0 without one.
    double value() const;
    // The bound variable's value in its own unit (dB, Hz…); 0 without one.
    double displayValue() const;
    bool boolValue() const { return value() > 0.5; }
    // The position of the variable's default value; 0 without one.
    double defaultValue() const;
    bool isDefault() const;

    void setValueString(const QString& text);
    // Stops when the text equals the current one, else applyValueText. A
    // number's text is taken at the variable's resolution first.
    void setValueText(const TQ2::VexString& text);
    // Online: a "Set" to the loudspeaker, confirmed only by its answer.
    // Offline: the local variable is written.
    void applyValueText(const TQ2::VexString& text);

    // The observer's report of a change of the variable inside the device.
    void onSVChanged(TQ2::SVBase* sv, bool changed);

public slots:
    void setValueByBool(bool on);
    // Values outside 0..1 are dropped.
    void setValue(double position);

signals:
    // The model, the equaliser and QML: the device changed the value's text.
    void valueFromDeviceChanged();
    // QML and the models: the value's text changed on the device side.
    void valueChanged();
    // The models: the proxy wrote a value into the local device.
    void offlineValueChanged();

protected:
    // A text (a LanBus source the unit hears, its Wi-Fi provisioning) is the
    // unit's own: a position written in its place would wipe it.
    bool m_hasPosition = true;

private:
    bool deviceValueAllowed() const;
    // The variable at the stored address, bound or not to a resolved proxy.
    TQ2::SVBase* svAtAddress() const;
    // boundSV, found without a lookup when candidate is the bound variable.
    TQ2::SVBase* boundSV(TQ2::SVBase* candidate) const;
    // bound's display text; empty without a path or a variable.
    TQ2::VexString textOf(const TQ2::SVBase* bound) const;
    // setValueText with the bound variable already looked up.
    void setValueText(const TQ2::VexString& text, const TQ2::SVBase* bound);
    void markModelDirty() const;

    bool m_writeable = true;
    std::string m_path;
    QString m_qmlPath;
    // m_path as the loudspeaker's protocol spells it ("Node/Peq/B_3_Gain").
    std::string m_protocolPath;
    QString m_name;
    // m_name as the framework spells it, for the lookups of every binding.
    TQ2::VexString m_svName;
    TQ2::Device* m_device = nullptr;
    TQ2::LocalSVAddress m_address;
    bool m_resolved = false;
    // The text last reported by the device.
    TQ2::VexString m_deviceText;
};

// A proxy of a numeric variable; binds at once when made with a device.
class DoubleDeviceSV : public DeviceSV
{
    Q_OBJECT

public:
    explicit DoubleDeviceSV(QObject* parent = nullptr);
    DoubleDeviceSV(const std::string& path, const QString& name, bool writeable, TQ2::Device* device, QObject* parent);
};

// The proxy types a model declares its properties over
// (Q_PROPERTY(T x MEMBER proxy NOTIFY xChanged)): reading converts the
// proxy, writing compares by exact inequality and assigns only a new value.
class BoolDeviceSV : public DoubleDeviceSV
{
    Q_OBJECT

public:
    explicit BoolDeviceSV(QObject* parent = nullptr);
    BoolDeviceSV& operator=(bool on);
    operator bool() const { return boolValue(); }
    friend bool operator!=(const BoolDeviceSV& proxy, bool on) { return proxy.boolValue() != on; }
};

class RealDeviceSV : public DoubleDeviceSV
{
    Q_OBJECT

public:
    explicit RealDeviceSV(QObject* parent = nullptr);
    RealDeviceSV& operator=(double position);
    operator double() const { return value(); }
    // Unequal also when either is not a number.
    friend bool operator!=(const RealDeviceSV& proxy, double position) { return proxy.value() != position; }
};

class FloatDeviceSV : public DoubleDeviceSV
{
    Q_OBJECT

public:
    explicit FloatDeviceSV(QObject* parent = nullptr);
    FloatDeviceSV& operator=(float position);
    operator float() const { return static_cast<float>(value()); }
    friend bool operator!=(const FloatDeviceSV& proxy, float position)
    {
        return static_cast<float>(proxy.value()) != position;
    }
};

class StringDeviceSV : public DeviceSV
{
    Q_OBJECT

public:
    explicit StringDeviceSV(QObject* parent = nullptr);
    StringDeviceSV(const std::string& path, const QString& name, bool writeable, TQ2::Device* device, QObject* parent);
    StringDeviceSV& operator=(const QString& text);
    operator QString() const { return valueString(); }
    friend bool operator!=(const StringDeviceSV& proxy, const QString& text) { return proxy.valueString() != text; }
};

} // namespace Vorp
