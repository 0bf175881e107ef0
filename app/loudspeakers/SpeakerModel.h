#pragma once

#include "equaliser/EqModel.h"

#include <QtCore/QObject>

namespace TQ2 {
class Device;
}

namespace Vorp {

class ApplicationState;

// One loudspeaker: discovered (bound to a framework device) or planned.
// Declared early with its device binding, its equaliser and the signals the
// locator wires.
class SpeakerModel : public QObject
{
    Q_OBJECT

public:
    // The parent is the loudspeaker system model.
    SpeakerModel(QObject* parent, ApplicationState* appState);

    // The bound framework device; null for a planned loudspeaker.
    TQ2::Device* device() const { return m_device; }
    // Not owned.
    void setDevice(TQ2::Device* device, bool keepValues);
    EqModel* eqModel() const { return m_eqModel; }

    // Unbinds, announces deletingModel and deletes the model later.
    void dispose();

signals:
    void SpeakerModelChanged();
    void deletingModel(Vorp::SpeakerModel* devModel);

private:
    EqModel* m_eqModel;
    TQ2::Device* m_device = nullptr;
    ApplicationState* m_appState;
};

} // namespace Vorp
