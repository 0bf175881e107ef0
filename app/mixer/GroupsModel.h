#pragma once

#include "MixerChModel.h"

namespace Vorp {

// A mixer group as a strip of its own, switching the group's mute and solo
// on the mixer's "s." paths. Registered for the scene, which does not use
// it: the application's groups are ViewGroupModel.
class GroupsModel : public MixerChModel
{
    Q_OBJECT
    Q_PROPERTY(int grpnum READ grpnum CONSTANT)

public:
    explicit GroupsModel(MixerModel* parent = nullptr, int grpnum = 0);

    int grpnum() const { return m_grpnum; }

    // Nothing of the strip is kept.
    QVariant toVariant() const override { return QVariantMap(); }
    void fromVariant(const QVariant&) override { }

public slots:
    // Sent on the group's path, then stored.
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false) override;
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false) override;

private:
    void sendGroupFlag(const char* name, bool value) const;

    int m_grpnum = 0;
};

} // namespace Vorp
