#pragma once

#include "MixerChModel.h"

#include <QtCore/QJsonObject>

namespace Vorp {

// The stereo line input: one strip for the mixer's two legs "l.0" and "l.1".
// Every line it sends goes to both legs, the lines of either leg land here,
// and its pan is a balance over the two legs. Of the channel store it keeps
// only the name, as every strip does.
class LineInChannel : public MixerChModel
{
    Q_OBJECT

public:
    // Makes the two legs a stereo pair on the mixer.
    explicit LineInChannel(MixerModel* parent);

    using MixerChModel::setAuxSendGain;

public slots:
    // A pan from the mixer is one leg's: the balance ignores it.
    void setPan(double pan, bool fromDevice = false, bool fromCache = false) override;
    void setAuxSendGain(double value, bool fromDevice = false, bool fromCache = false) override;

    // The system's line-input record.
    QJsonObject toJsonObject() const;
    // Every value is sent again and the saved preset shown; an empty record
    // changes nothing.
    void fromJsonObject(const QJsonObject& json);
    // Either leg's report of an EQ, de-esser or dynamics value, which the
    // strip's presets follow. The strip's number is the first effect
    // return's too, so its reports come here rather than by number.
    void followMixer(const QString& param, const QString& value);

protected:
    QByteArray channelPath(const QByteArray& suffix) const override;
    void sendLine(const QByteArray& line) const override;
    void recordProperty(const QString& key, const QVariant& value, bool fromCache) const override;
};

} // namespace Vorp
