#include "GroupsModel.h"

#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"

namespace Vorp {

GroupsModel::GroupsModel(MixerModel* parent, int grpnum)
    : MixerChModel(parent)
    , m_grpnum(grpnum)
{ }

void GroupsModel::sendGroupFlag(const char* name, bool value) const
{
    if (MixerConnect* link = MixerConnect::instance())
        link->appendCommand(MixerLine::setdFlag("s." + QByteArray::number(m_grpnum) + name, value));
}

void GroupsModel::setMute(bool mute, bool, bool)
{
    if (mute == this->mute())
        return;
    sendGroupFlag(".mute", mute);
    // Stored as a report that is not recorded: a group strip has no device
    // file, and its row number may be an input's.
    MixerChModel::setMute(mute, true, true);
}

void GroupsModel::setSolo(bool solo, bool, bool)
{
    if (solo == this->solo())
        return;
    sendGroupFlag(".solo", solo);
    MixerChModel::setSolo(solo, true, true);
}

} // namespace Vorp
