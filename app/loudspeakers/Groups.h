#pragma once

#include "GroupModel.h"

#include <QtCore/QObject>

namespace Vorp {

// A holder of six groups (system, mains left and right, subwoofers left and
// right, monitors) for a screen that wants them as one object.
class Groups : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Vorp::GroupModel* mainsLeftGroupModel READ mainsLeftGroupModel NOTIFY mainsLeftGrpModelChanged)
    Q_PROPERTY(Vorp::GroupModel* mainsRightGroupModel READ mainsRightGroupModel NOTIFY mainsRightGrpModelChanged)
    Q_PROPERTY(Vorp::GroupModel* subsLeftGroupModel READ subsLeftGroupModel NOTIFY subsLeftGrpModelChanged)
    Q_PROPERTY(Vorp::GroupModel* subsRightGroupModel READ subsRightGroupModel NOTIFY subsRightGrpModelChanged)
    Q_PROPERTY(Vorp::GroupModel* monsGroupModel READ monsGroupModel NOTIFY monsGrpModelChanged)

public:
    // The groups' parent; the holder itself has none.
    explicit Groups(SpeakersModeModel* parent);

public slots:
    Vorp::GroupModel* systemGroupModel() { return &m_system; }
    Vorp::GroupModel* mainsLeftGroupModel() { return &m_mainsLeft; }
    Vorp::GroupModel* mainsRightGroupModel() { return &m_mainsRight; }
    Vorp::GroupModel* subsLeftGroupModel() { return &m_subsLeft; }
    Vorp::GroupModel* subsRightGroupModel() { return &m_subsRight; }
    Vorp::GroupModel* monsGroupModel() { return &m_monitors; }

signals:
    void mainsLeftGrpModelChanged();
    void mainsRightGrpModelChanged();
    void subsLeftGrpModelChanged();
    void subsRightGrpModelChanged();
    void monsGrpModelChanged();

private:
    GroupModel m_system;
    GroupModel m_mainsLeft;
    GroupModel m_mainsRight;
    GroupModel m_subsLeft;
    GroupModel m_subsRight;
    GroupModel m_monitors;
};

} // namespace Vorp
