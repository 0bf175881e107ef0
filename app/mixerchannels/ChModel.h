#pragma once

#include "CompressorModel.h"
#include "equaliser/EqModel.h"

#include <QtCore/QObject>

namespace Vorp {

class MixerModel;

// The base of every mixer channel model. Declared early: the selection flag
// and the channel's equaliser and dynamics models.
class ChModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel CONSTANT)
    Q_PROPERTY(Vorp::CompressorModel* dynModel READ dynModel CONSTANT)

public:
    // The mixer model is the channel's parent.
    explicit ChModel(MixerModel* mixer);

    bool selected() const { return m_selected; }
    EqModel* eqModel() const { return m_eqModel; }
    CompressorModel* dynModel() const { return m_dynModel; }
    MixerModel* mixerModel() const { return m_mixerModel; }

public slots:
    // Announces every call, changed or not.
    virtual void setSelected(bool selected);

signals:
    void selectedChanged();

private:
    MixerModel* m_mixerModel;
    CompressorModel* m_dynModel;
    EqModel* m_eqModel;
    bool m_selected = false;
};

} // namespace Vorp
