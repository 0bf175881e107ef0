#pragma once

#include "mixerlink/MixerValueTable.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vorp {

class MixerModel;
class PresetFx;

// The effect running in one of the mixer's four effect slots, as the channel
// strip's effect panel edits it: the slot, the effect type and its display
// name, the effect's parameters (in the subclass of the type) and the slot's
// effect preset. The mixer model makes one per type the mixer reports for a
// slot and replaces it on the next report.
class FxModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int type READ type WRITE setType)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(Vorp::PresetFx* presetFx READ presetFx WRITE setPresetFx NOTIFY presetFxChanged)
    // The parameters, by property name, that hold a value the mixer reported
    // or the user set. A new slot model holds none until the mixer reports
    // them (or answers its recall): until then its zeros are no settings,
    // and the panel shows none.
    Q_PROPERTY(QStringList knownValues READ knownValues NOTIFY knownValuesChanged)
    // The effect's parameters, by property name, in the order of its
    // settings' rows; none for QML's own model.
    Q_PROPERTY(QStringList parameters READ parameters CONSTANT)

public:
    // With its own effect preset, sending through the mixer model's link.
    FxModel(MixerModel* mixer, MixerEffect effect);
    // QML's: no mixer model, no preset; it cannot send.
    explicit FxModel(QObject* parent = nullptr);

    int index() const { return m_index; }
    int type() const { return m_type; }
    QString name() const { return m_name; }
    PresetFx* presetFx() const { return m_presetFx; }
    QStringList knownValues() const { return m_knownValues; }
    QStringList parameters() const;

    // A parameter the mixer reported for the slot, as a report; false for a
    // name the effect does not have.
    bool applyParameter(const QString& name, double value);
    // Whether any effect type has a parameter of that name: the mixer model
    // keeps the last report of those only, whatever names a mixer sends.
    static bool isParameterName(const QString& name);

public slots:
    // Announces every call.
    void setIndex(int index);
    // For an effect type, recalls the type's default preset; announces nothing.
    void setType(int type);
    // The same, but the preset only names the default: the effect's
    // parameters stay the mixer's.
    void followType(int type);
    void setName(const QString& name);
    void setPresetFx(Vorp::PresetFx* presetFx);

signals:
    void indexChanged(int index);
    void nameChanged(const QString& name);
    void presetFxChanged(Vorp::PresetFx* presetFx);
    void knownValuesChanged();

protected:
    // The parameter setter's steps: the property's value known from now on,
    // nothing more when equal (Qt's fuzzy comparison, or within tolerance
    // when one is given), the property's line to the slot unless fromDevice
    // (EffectParameters), then stored. False when the value is no change.
    bool takeParameter(
        double& field, double value, bool fromDevice, int slot, const char* property, double tolerance = 0);
    // The same for a whole number, compared exactly.
    bool takeParameter(int& field, int value, bool fromDevice, int slot, const char* property);

private:
    // Records that the property holds a value; a value equal to the initial
    // zero counts too.
    void markKnown(const char* property);

    void send(const QByteArray& line) const;
    // Stores the type, and for an effect with a preset the preset's type;
    // the type's default preset name, null for no effect.
    const char* takeType(int type);

    MixerModel* m_mixer = nullptr;
    MixerEffect m_effect = MixerEffect::None;
    int m_index = -1;
    int m_type = MixerValueTable::initialIndex("fxType");
    QString m_name;
    PresetFx* m_presetFx = nullptr;
    QStringList m_knownValues;
};

} // namespace Vorp
