#pragma once

#include <QtCore/QObject>

namespace Vorp {

class SpeakersModeModel;

// One loudspeaker group of the system. Declared early with its type and size.
class GroupModel : public QObject
{
    Q_OBJECT

public:
    // The parent is the loudspeaker system model.
    explicit GroupModel(SpeakersModeModel* parent);
    ~GroupModel() override;

    // A QmlEnums::GroupTypes value.
    int group() const { return m_group; }
    void setGroup(int type) { m_group = type; }
    int maxDevices() const { return m_maxDevices; }
    void setMaxDevices(int count) { m_maxDevices = count; }

signals:
    // The group is being deleted.
    void deletingModel();

private:
    int m_group = 0;
    int m_maxDevices = 0;
};

} // namespace Vorp
